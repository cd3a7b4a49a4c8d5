// The viewfinder's focus square: white and pulsing while the camera
// focuses, green when it has focused (then fading away 0.7 s later), red
// when a snap was refused because the camera was still focusing. Main
// thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class Timer;

class KXStillImageFocusView : public UIView {
 public:
  enum State : int { Focusing = 1, Focused = 2, Failed = 3 };
  static constexpr double kHideDelay = 0.7;
  static constexpr CGFloat kSide = 75;

  static std::shared_ptr<KXStillImageFocusView> create(CGRect frame = CGRectZero) {
    return make<KXStillImageFocusView>(frame);
  }
  ~KXStillImageFocusView() override;

  int state() const { return state_; }
  void setState(int state);
  // Stops the hide timer (the owner going away).
  void stopTimer();

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  int state_ = 0;
  std::shared_ptr<Timer> hideTimer_;
};

}  // namespace kelvo
