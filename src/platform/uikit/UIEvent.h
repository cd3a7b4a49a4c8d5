// One touch event: every touch currently on the screen, each with its phase
// for this event. Borrowed by the touch handlers for the call. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/UIResponder.h"

namespace kelvo {

class UIGestureRecognizer;
class UIView;

enum class UIEventType { Touches, Motion, RemoteControl };

class UIEvent {
 public:
  UIEvent(UIEventType type, double timestamp, UITouchSet touches)
      : type_(type), timestamp_(timestamp), touches_(std::move(touches)) {}

  UIEventType type() const { return type_; }
  double timestamp() const { return timestamp_; }
  const UITouchSet& allTouches() const { return touches_; }
  // The touches that went down in `view`.
  UITouchSet touchesForView(const std::shared_ptr<UIView>& view) const;
  UITouchSet touchesForGestureRecognizer(const UIGestureRecognizer& recognizer) const;

 private:
  UIEventType type_;
  double timestamp_;
  UITouchSet touches_;
};

}  // namespace kelvo
