// Shows an image (or its highlighted image, or a sequence of animation
// images on the run loop's clock). Sized to its image by sizeToFit. Does not
// take touches by default. Held by std::shared_ptr; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIImage;

class UIImageView : public UIView {
 public:
  static std::shared_ptr<UIImageView> create(CGRect frame = CGRectZero) { return make<UIImageView>(frame); }
  // Framed at (0, 0) with the image's size.
  static std::shared_ptr<UIImageView> createWithImage(std::shared_ptr<UIImage> image,
                                                      std::shared_ptr<UIImage> highlightedImage = nullptr);
  ~UIImageView() override;

  const std::shared_ptr<UIImage>& image() const { return image_; }
  virtual void setImage(std::shared_ptr<UIImage> image);
  const std::shared_ptr<UIImage>& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(std::shared_ptr<UIImage> image);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);

  const std::vector<std::shared_ptr<UIImage>>& animationImages() const { return animationImages_; }
  void setAnimationImages(std::vector<std::shared_ptr<UIImage>> images);
  // Seconds for one pass; 0 means 1/30 s per image.
  double animationDuration() const;
  void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
  // 0 means forever.
  int animationRepeatCount() const { return animationRepeatCount_; }
  void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; }
  // Runs the animation images from the first; a finite animation stops by
  // itself after duration x repeat count. No images: nothing happens.
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

  // What the view shows now: the current animation image while animating,
  // else the highlighted image when highlighted and set, else the image.
  std::shared_ptr<UIImage> displayedImage() const;

  CGSize sizeThatFits(CGSize size) const override;
  CGSize intrinsicContentSize() const override;

  // Draws displayedImage() placed in the bounds by the content mode (scaled
  // to fill, aspect fit, aspect fill, or at its size at the centre, an edge
  // or a corner); not clipped unless clipsToBounds is set.
  void drawRect(CGRect rect) override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<UIImage> image_;
  std::shared_ptr<UIImage> highlightedImage_;
  bool highlighted_ = false;
  std::vector<std::shared_ptr<UIImage>> animationImages_;
  double animationDuration_ = 0;
  int animationRepeatCount_ = 0;
  bool animating_ = false;
  double animationStart_ = 0;
  std::uint64_t stopTimer_ = 0;
};

}  // namespace kelvo
