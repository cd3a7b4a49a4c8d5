// A button: per-state title, title colour, title shadow colour, image and
// background image, shown through its title label and image view, laid out
// within the content edge insets (title and image insets shift them). A
// state without its own value falls back to the normal state's. Taps send
// TouchUpInside (see UIControl). Held by std::shared_ptr; main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"

namespace kelvo {

class UIImage;
class UIImageView;
class UILabel;

enum class UIButtonType { Custom = 0, System = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5 };

class UIButton : public UIControl {
 public:
  static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
  // A custom button.
  static std::shared_ptr<UIButton> create(CGRect frame = CGRectZero) { return make<UIButton>(frame); }

  UIButtonType buttonType() const { return type_; }

  void setTitle(std::optional<std::string> title, unsigned state);
  std::optional<std::string> titleForState(unsigned state) const;
  void setAttributedTitle(std::optional<NSAttributedString> title, unsigned state);
  std::optional<NSAttributedString> attributedTitleForState(unsigned state) const;
  void setTitleColor(std::optional<UIColor> color, unsigned state);
  // White for custom buttons and the tint colour for system ones when unset.
  UIColor titleColorForState(unsigned state) const;
  void setTitleShadowColor(std::optional<UIColor> color, unsigned state);
  std::optional<UIColor> titleShadowColorForState(unsigned state) const;
  void setImage(std::shared_ptr<UIImage> image, unsigned state);
  std::shared_ptr<UIImage> imageForState(unsigned state) const;
  void setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state);
  std::shared_ptr<UIImage> backgroundImageForState(unsigned state) const;

  // For the current state. currentTitle is empty when there is none.
  std::string currentTitle() const;
  UIColor currentTitleColor() const;
  std::shared_ptr<UIImage> currentImage() const;
  std::shared_ptr<UIImage> currentBackgroundImage() const;
  // The bundle picture the current state was given and the bundle lacks
  // (UIImage::missingNameOf), for the image or the background image.
  std::optional<std::string> currentMissingImageName(bool background) const;

  // Its font and the rest of its look can be set; its text and colour follow
  // the state.
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

  UIEdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
  void setContentEdgeInsets(UIEdgeInsets insets);
  UIEdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
  void setTitleEdgeInsets(UIEdgeInsets insets);
  UIEdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
  void setImageEdgeInsets(UIEdgeInsets insets);
  bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool on) { adjustsImageWhenHighlighted_ = on; }
  bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
  void setAdjustsImageWhenDisabled(bool on) { adjustsImageWhenDisabled_ = on; }
  bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
  void setShowsTouchWhenHighlighted(bool on) { showsTouchWhenHighlighted_ = on; }
  bool reversesTitleShadowWhenHighlighted() const { return reversesTitleShadow_; }
  void setReversesTitleShadowWhenHighlighted(bool on) { reversesTitleShadow_ = on; }

  // Where the title and the image go in `contentRect`. The image's box is
  // its size with each side cut to the content's, so it never exceeds the
  // content; its image view's content mode fits the picture into the box.
  CGRect contentRectForBounds(CGRect bounds) const;
  CGRect titleRectForContentRect(CGRect contentRect) const;
  CGRect imageRectForContentRect(CGRect contentRect) const;

  // Image and title side by side plus the content insets.
  CGSize sizeThatFits(CGSize size) const override;
  CGSize intrinsicContentSize() const override { return sizeThatFits(CGSizeZero); }
  void layoutSubviews() override;
  // Draws the current background image stretched over the bounds (its caps
  // kept); the image and title are drawn by the subviews above it.
  void drawRect(CGRect rect) override;

  std::string inspectionText() const override { return currentTitle(); }

 protected:
  void initWithFrame(CGRect frame) override;
  void stateDidChange() override;

 private:
  template <typename T>
  static std::optional<T> lookup(const std::map<unsigned, T>& values, unsigned state);
  // Puts the current state's title, colour and image into the subviews.
  void updateContent();
  CGSize titleSize() const;
  CGSize imageSize() const;
  CGSize fittedImageSize(CGRect content) const;
  CGRect placedRect(CGRect contentRect, CGSize size, CGFloat offsetX, UIEdgeInsets insets) const;

  UIButtonType type_ = UIButtonType::Custom;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UIImageView> imageView_;
  std::map<unsigned, std::string> titles_;
  std::map<unsigned, NSAttributedString> attributedTitles_;
  std::map<unsigned, UIColor> titleColors_;
  std::map<unsigned, UIColor> titleShadowColors_;
  std::map<unsigned, std::shared_ptr<UIImage>> images_;
  std::map<unsigned, std::shared_ptr<UIImage>> backgroundImages_;
  std::map<unsigned, std::string> missingImages_;
  std::map<unsigned, std::string> missingBackgroundImages_;
  UIEdgeInsets contentEdgeInsets_;
  UIEdgeInsets titleEdgeInsets_;
  UIEdgeInsets imageEdgeInsets_;
  bool adjustsImageWhenHighlighted_ = true;
  bool adjustsImageWhenDisabled_ = true;
  bool showsTouchWhenHighlighted_ = false;
  bool reversesTitleShadow_ = false;
};

}  // namespace kelvo
