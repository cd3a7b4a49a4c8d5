// The base of everything that takes part in event handling: views, view
// controllers, the application. Touches a responder does not handle go up the
// responder chain (`nextResponder`); one responder at a time is the first
// responder (the text input that holds the keyboard).
// Held by std::shared_ptr like every UIKit object; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class UIEvent;
class UITouch;

// The touches of one call, in the order they were sent. The platform passes a
// set; `front()` is what the client calls "any object".
using UITouchSet = std::vector<std::shared_ptr<UITouch>>;

class UIResponder : public KVCObject {
 public:
  UIResponder();
  ~UIResponder() override;

  // The next responder up the chain: a view's owning view controller, else
  // its superview; null at the top.
  virtual std::shared_ptr<UIResponder> nextResponder() const;

  // First responder. becomeFirstResponder asks the current first responder
  // to resign first; it fails (returns false) when this responder cannot
  // become first responder or the current one refuses to resign.
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;
  // The process's first responder; null when none.
  static std::shared_ptr<UIResponder> currentFirstResponder();

  // Touch handling. The default passes the call to the next responder, as
  // the platform does; an override that handles touches does not call up.
  // `event` is borrowed for the call; it may be null for synthesized calls.
  virtual void touchesBegan(const UITouchSet& touches, UIEvent* event);
  virtual void touchesMoved(const UITouchSet& touches, UIEvent* event);
  virtual void touchesEnded(const UITouchSet& touches, UIEvent* event);
  virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event);

 protected:
  // Called after the first-responder status changed (already recorded).
  virtual void didBecomeFirstResponder() {}
  virtual void didResignFirstResponder() {}
};

}  // namespace kelvo
