#include "platform/uikit/UIEvent.h"

#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

UITouchSet UIEvent::touchesForView(const std::shared_ptr<UIView>& view) const {
  UITouchSet result;
  for (const auto& touch : touches_) {
    if (touch->view() == view) result.push_back(touch);
  }
  return result;
}

UITouchSet UIEvent::touchesForGestureRecognizer(const UIGestureRecognizer& recognizer) const {
  UITouchSet result;
  for (const auto& touch : touches_) {
    for (const auto& weak : touch->gestureRecognizers()) {
      if (weak.lock().get() == &recognizer) {
        result.push_back(touch);
        break;
      }
    }
  }
  return result;
}

}  // namespace kelvo
