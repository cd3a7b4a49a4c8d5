/*
 * Folds the keyboard on background taps, and shifts a top constraint so the input view being
 * edited stays clear of the keyboard. After create, startAdapter observes the keyboard's
 * will-show, will-change-frame and will-hide notifications. Show turns on the background tap
 * recognizer. A frame change measures the first responder among the registered input views and
 * updates the lift. Hide restores the constraint and turns the recognizer off. Both the tap filter
 * and the lifting see only views passed to addInputView. stopAdapter, which the destructor also
 * runs, removes the observers.
 */
#include "kit/input/KXInputViewKeyboardAdapter.h"

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIView.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

// Only the background folds the keyboard: a touch on one of the input views
// moves the editing there, and the form's buttons keep their touches.
class KXInputViewKeyboardAdapter::BackgroundTouches : public UIGestureRecognizerDelegate {
 public:
  explicit BackgroundTouches(const KXInputViewKeyboardAdapter& adapter) : adapter_(adapter) {}
  // inputViews_ is read on each touch, so views added later are covered too.
  bool gestureRecognizer(UIGestureRecognizer&, UITouch& touch) override {
    auto view = touch.view();
    // A touch with no view goes to the recognizer.
    if (!view) return true;
    for (const auto& input : adapter_.inputViews_) {
      // A touch inside a registered input view never reaches the recognizer.
      if (view->isDescendantOfView(input)) return false;
    }
    return true;
  }
  using UIGestureRecognizerDelegate::gestureRecognizer;

 private:
  const KXInputViewKeyboardAdapter& adapter_;
};

std::shared_ptr<KXInputViewKeyboardAdapter> KXInputViewKeyboardAdapter::create() {
  // Built with new because the constructor is not public. Shared ownership is needed because
  // startAdapter takes a shared pointer to this adapter.
  auto adapter = std::shared_ptr<KXInputViewKeyboardAdapter>(new KXInputViewKeyboardAdapter());
  adapter->backgroundRecognizer_ = UITapGestureRecognizer::create();
  addScreenAction(*adapter->backgroundRecognizer_, adapter, &KXInputViewKeyboardAdapter::backgroundOnTouched);
  // Stays off until the keyboard is about to show.
  adapter->backgroundRecognizer_->setEnabled(false);
  adapter->backgroundRecognizer_->setCancelsTouchesInView(false);
  adapter->backgroundTouches_ = std::make_shared<BackgroundTouches>(*adapter);
  adapter->backgroundRecognizer_->setDelegate(adapter->backgroundTouches_);
  return adapter;
}

KXInputViewKeyboardAdapter::~KXInputViewKeyboardAdapter() { stopAdapter(); }

void KXInputViewKeyboardAdapter::registerActions() {
  nameScreenActions("KXInputViewKeyboardAdapter",
                    screenAction("backgroundOnTouched:", &KXInputViewKeyboardAdapter::backgroundOnTouched));
}

void KXInputViewKeyboardAdapter::startAdapter() {
  // A repeated start returns here, so observers are never added twice.
  if (observing_) return;
  observing_ = true;
  auto center = NotificationCenter::defaultCenter();
  auto self = sharedFromThisAs<KXInputViewKeyboardAdapter>();
  center->addObserver(self, &KXInputViewKeyboardAdapter::keyboardWillChangeFrame,
                      UIKeyboardWillChangeFrameNotification);
  center->addObserver(self, &KXInputViewKeyboardAdapter::keyboardWillHide, UIKeyboardWillHideNotification);
  center->addObserver(self, &KXInputViewKeyboardAdapter::keyboardWillShow, UIKeyboardWillShowNotification);
}

void KXInputViewKeyboardAdapter::stopAdapter() {
  observing_ = false;
  // Removes every observation registered for this object.
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
}

void KXInputViewKeyboardAdapter::addInputView(const std::shared_ptr<UIView>& view) {
  // Views that are neither text fields nor text views are ignored, and so is a view added a second
  // time.
  if (!std::dynamic_pointer_cast<UITextField>(view) && !std::dynamic_pointer_cast<UITextView>(view)) return;
  if (std::find(inputViews_.begin(), inputViews_.end(), view) == inputViews_.end()) inputViews_.push_back(view);
}

// Returns the first registered view that is first responder, or null.
std::shared_ptr<UIView> KXInputViewKeyboardAdapter::getFirstResponder() const {
  for (const auto& view : inputViews_) {
    if (view->isFirstResponder()) return view;
  }
  return nullptr;
}

void KXInputViewKeyboardAdapter::foldKeyboard() {
  if (auto responder = getFirstResponder()) responder->resignFirstResponder();
}

void KXInputViewKeyboardAdapter::backgroundOnTouched(UIGestureRecognizer&) { foldKeyboard(); }

void KXInputViewKeyboardAdapter::keyboardWillShow(const Notification&) {
  isKeyboardShowing_ = true;
  backgroundRecognizer_->setEnabled(true);
}

void KXInputViewKeyboardAdapter::keyboardWillChangeFrame(const Notification& notification) {
  if (auto responder = getFirstResponder()) {
    // This first update uses the keyboardHeight from the previous notification. The new end height
    // then replaces it, and the update runs again with the animation.
    lift_.measure(*responder);
    if (isKeyboardShowing_ && lift_.isNeedAdjust()) lift_.update(topConstraint_.get());
  }
  lift_.keyboardHeight = KeyboardLift::endHeight(notification);
  if (lift_.isNeedAdjust()) {
    lift_.update(topConstraint_.get());
    KeyboardLift::animateLayout(notification, parentView_);
  }
}

void KXInputViewKeyboardAdapter::keyboardWillHide(const Notification& notification) {
  // The constraint is restored, and the layout is animated with the notification before the
  // recognizer is turned off.
  lift_.restore(topConstraint_.get());
  KeyboardLift::animateLayout(notification, parentView_);
  backgroundRecognizer_->setEnabled(false);
  isKeyboardShowing_ = false;
}

}  // namespace kelvo
