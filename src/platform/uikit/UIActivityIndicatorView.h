// The spinning activity indicator: 20 x 20 points (37 x 37 for the large
// style). With hidesWhenStopped (the default) it is hidden whenever it is
// not animating. Held by std::shared_ptr; main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

enum class UIActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

class UIActivityIndicatorView : public UIView {
 public:
  static std::shared_ptr<UIActivityIndicatorView> create(
      UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::White);

  UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
  void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style);
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool on);
  const std::optional<UIColor>& color() const { return color_; }
  void setColor(std::optional<UIColor> color) { color_ = color; }

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  // Twelve spokes round the centre, fading clockwise from the top one, in
  // the colour (white for the white styles, grey for the grey one).
  void drawRect(CGRect rect) override;

  CGSize sizeThatFits(CGSize size) const override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  UIActivityIndicatorViewStyle style_ = UIActivityIndicatorViewStyle::White;
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
  std::optional<UIColor> color_;
};

}  // namespace kelvo
