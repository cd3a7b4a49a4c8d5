// A round progress indicator: a faint full ring with the done part drawn
// over it clockwise from the top. Setting the progress with animation moves
// the shown value there over kAnimationDuration on the run loop's clock, in
// frames; without, at once. Held by its superview; main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class CircularProgressView : public UIView {
 public:
  static constexpr double kAnimationDuration = 0.2;
  static constexpr double kFrameInterval = 1.0 / 60;

  static std::shared_ptr<CircularProgressView> create(CGRect frame = CGRectZero) {
    return make<CircularProgressView>(frame);
  }
  ~CircularProgressView() override;

  // The value drawn now, 0 to 1.
  CGFloat progress() const { return progress_; }
  // The value an animation is heading for (the progress itself when none runs).
  CGFloat targetProgress() const { return target_; }
  // Clamped to 0...1; an undefined number counts as 0. A new value stops a
  // running animation where it stands and heads for the new one.
  void setProgress(CGFloat progress, bool animated = false);

  void setTrackTintColor(UIColor color) { trackTint_ = color; }
  void setProgressTintColor(UIColor color) { progressTint_ = color; }
  // The ring's thickness as a share of the radius.
  void setThicknessRatio(CGFloat ratio) { thicknessRatio_ = ratio; }

  void drawRect(CGRect rect) override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  void scheduleFrame();
  void stopAnimation();

  CGFloat progress_ = 0;
  CGFloat target_ = 0;
  CGFloat animationStart_ = 0;
  double animationElapsed_ = 0;
  std::uint64_t frameTimer_ = 0;
  UIColor trackTint_ = UIColor::colorWithWhite(1, 0.3);
  UIColor progressTint_ = UIColor::whiteColor();
  CGFloat thicknessRatio_ = 0.2;
};

}  // namespace kelvo
