// A progress bar, 2 points high. Progress is clamped to 0...1.
// Held by std::shared_ptr; main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

enum class UIProgressViewStyle { Default, Bar };

class UIProgressView : public UIView {
 public:
  static std::shared_ptr<UIProgressView> create(UIProgressViewStyle style = UIProgressViewStyle::Default);

  UIProgressViewStyle progressViewStyle() const { return style_; }
  void setProgressViewStyle(UIProgressViewStyle style) { style_ = style; }
  double progress() const { return progress_; }
  // The track (light grey by default) with the progress part from the left
  // in the progress tint (the tint colour by default).
  void drawRect(CGRect rect) override;
  void setProgress(double progress, bool animated = false);
  const std::optional<UIColor>& progressTintColor() const { return progressTint_; }
  void setProgressTintColor(std::optional<UIColor> color) { progressTint_ = color; }
  const std::optional<UIColor>& trackTintColor() const { return trackTint_; }
  void setTrackTintColor(std::optional<UIColor> color) { trackTint_ = color; }

  CGSize sizeThatFits(CGSize size) const override { return {size.width, 2}; }

 private:
  UIProgressViewStyle style_ = UIProgressViewStyle::Default;
  double progress_ = 0;
  std::optional<UIColor> progressTint_;
  std::optional<UIColor> trackTint_;
};

}  // namespace kelvo
