/*
 * Drives the focus square's look from a state number. setState recolours the border, pulses the
 * bounds out to kPulseSide and back to kSide while focusing, and after focusing arms a one-shot
 * timer that fades the square out. Besides state_, that timer is the only state kept; stopTimer
 * cancels it.
 */
#include "capture/camera/KXStillImageFocusView.h"

#include <utility>

#include "platform/foundation/Timer.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"

namespace kelvo {

namespace {
constexpr double kPulseSeconds = 0.2;
constexpr CGFloat kPulseSide = 90;
}  // namespace

// The timer block holds only a weak pointer, but invalidating here also stops the timer from
// firing at all once the view is gone.
KXStillImageFocusView::~KXStillImageFocusView() { stopTimer(); }

void KXStillImageFocusView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // No fill, so only the rounded border shows over the preview.
  setBackgroundColor(std::nullopt);
  // Taps fall through to the preview underneath, which carries the tap-to-focus recognizer.
  setUserInteractionEnabled(false);
  layer()->setBorderWidth(1);
  layer()->setCornerRadius(6);
  layer()->setBorderColor(UIColor::whiteColor());
}

void KXStillImageFocusView::stopTimer() {
  // The member is cleared before invalidating, so a second call finds nothing and does nothing.
  if (auto timer = std::exchange(hideTimer_, nullptr)) timer->invalidate();
}

void KXStillImageFocusView::setState(int state) {
  switch (state) {
    case Focusing: {
      layer()->setBorderColor(UIColor::whiteColor());
      setAlpha(1);
      // Held weakly, so a pending animation block does not keep the view alive.
      std::weak_ptr<UIView> weak = sharedFromThisAs<UIView>();
      UIView::animateWithDuration(
          kPulseSeconds,
          [weak] {
            if (auto me = weak.lock()) me->setBounds(CGRectMake(0, 0, kPulseSide, kPulseSide));
          },
          [weak](bool) {
            UIView::animateWithDuration(kPulseSeconds, [weak] {
              if (auto me = weak.lock()) me->setBounds(CGRectMake(0, 0, kSide, kSide));
            });
          });
      // Any pending fade from an earlier Focused is cancelled, so it cannot hide a square that is
      // pulsing again.
      stopTimer();
      break;
    }
    case Focused: {
      layer()->setBorderColor(UIColor::colorWithRed(0.3176, 0.8078, 0.3529, 1));
      stopTimer();
      std::weak_ptr<UIView> weak = sharedFromThisAs<UIView>();
      // Passing false makes the timer fire once: 0.7 s after focusing, the square goes fully
      // transparent.
      hideTimer_ = Timer::scheduledTimer(kHideDelay, false, [weak](Timer&) {
        if (auto me = weak.lock()) me->setAlpha(0);
      });
      break;
    }
    case Failed:
      layer()->setBorderColor(UIColor::colorWithRed(0.7373, 0, 0, 1));
      break;
    default:
      break;
  }
  // Stored for every value, including ones that matched no case above.
  state_ = state;
}

}  // namespace kelvo
