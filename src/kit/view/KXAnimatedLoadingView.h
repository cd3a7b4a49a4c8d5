// A non-modal placeholder that plays the mascot's jumping animation with a
// caption while a web page or a list loads inside a screen. Held by the
// screen's view tree; main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIImageView;
class UILabel;

class KXAnimatedLoadingView : public UIView {
 public:
  static constexpr const char* kCaption = "Kelvito正在努力加载中...";
  // The only style with frames.
  static constexpr std::int64_t kJumpingStyle = 0;

  // The full screen width, 100 points high, in `style`.
  static std::shared_ptr<KXAnimatedLoadingView> initWithStyle(std::int64_t style);
  // Clear, with the picture, the caption and the jumping frames. The picture
  // and the caption are placed around the view's centre in its superview's
  // coordinates: callers place the view at their content's origin.
  static std::shared_ptr<KXAnimatedLoadingView> create(CGRect frame = CGRectZero) {
    return make<KXAnimatedLoadingView>(frame);
  }

  std::int64_t style() const { return style_; }
  // A new style rebuilds the frames; a style without frames keeps those
  // there are.
  void setStyle(std::int64_t style);

  // Shows the view and starts the frames; stops them and hides the view.
  void startAnimating();
  void stopAnimating();

  const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  void loadFrames();

  std::int64_t style_ = kJumpingStyle;
  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<UILabel> labelTitle_;
};

}  // namespace kelvo
