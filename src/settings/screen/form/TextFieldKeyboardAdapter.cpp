/*
 * Wires the keyboard and editing notifications to a KeyboardLift that moves the form's top
 * constraint. create() builds the background tap and leaves it off, and startAdapter() subscribes.
 * Will-show turns the tap on, and will-change-frame records the keyboard height and lifts.
 * Begin-editing measures the new field and lifts again while the keyboard shows. Will-hide gives
 * the constraint back and turns the tap off.
 */
#include "settings/screen/form/TextFieldKeyboardAdapter.h"

#include <utility>

#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIView.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

std::shared_ptr<TextFieldKeyboardAdapter> TextFieldKeyboardAdapter::create() {
  // Built with new because the constructor is private, which make_shared cannot reach.
  auto adapter = std::shared_ptr<TextFieldKeyboardAdapter>(new TextFieldKeyboardAdapter());
  adapter->backgroundRecognizer_ = UITapGestureRecognizer::create();
  // The tap calls back into this adapter. It stays disabled until a keyboard is about to show, so
  // taps on the background do nothing otherwise.
  addScreenAction(*adapter->backgroundRecognizer_, adapter, &TextFieldKeyboardAdapter::backgroundOnTouched);
  adapter->backgroundRecognizer_->setEnabled(false);
  return adapter;
}

TextFieldKeyboardAdapter::~TextFieldKeyboardAdapter() { stopAdapter(); }

void TextFieldKeyboardAdapter::registerActions() {
  nameScreenActions("TextFieldKeyboardAdapter",
                    screenAction("backgroundOnTouched:", &TextFieldKeyboardAdapter::backgroundOnTouched));
}

void TextFieldKeyboardAdapter::startAdapter() {
  // Removing first keeps a repeated start from registering each observer twice.
  stopAdapter();
  auto center = NotificationCenter::defaultCenter();
  auto self = sharedFromThisAs<TextFieldKeyboardAdapter>();
  center->addObserver(self, &TextFieldKeyboardAdapter::keyboardWillChangeFrame, UIKeyboardWillChangeFrameNotification);
  center->addObserver(self, &TextFieldKeyboardAdapter::keyboardWillHide, UIKeyboardWillHideNotification);
  center->addObserver(self, &TextFieldKeyboardAdapter::keyboardWillShow, UIKeyboardWillShowNotification);
  center->addObserver(self, &TextFieldKeyboardAdapter::textFieldDidBeginEditing,
                      UITextFieldTextDidBeginEditingNotification);
}

void TextFieldKeyboardAdapter::stopAdapter() {
  // Removes every observation made under this adapter's address in one call, so it can also run
  // when nothing was added, as it does from the destructor.
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
}

void TextFieldKeyboardAdapter::addTextField(const std::shared_ptr<UITextField>& field) {
  // A null field is ignored; the set keeps one entry per field, so adding the same field twice
  // changes nothing.
  if (field) textFields_.insert(field);
}

void TextFieldKeyboardAdapter::foldKeyboard() {
  for (const auto& field : textFields_) field->resignFirstResponder();
}

void TextFieldKeyboardAdapter::backgroundOnTouched(UIGestureRecognizer&) { foldKeyboard(); }

void TextFieldKeyboardAdapter::textFieldDidBeginEditing(const Notification& notification) {
  std::shared_ptr<UITextField> field;
  for (const auto& registered : textFields_) {
    // Matches the notification's sender by address. A field that was never added leaves `field`
    // null, and the notification is ignored.
    if (static_cast<const void*>(registered.get()) == notification.sender) field = registered;
  }
  if (!field) return;
  lift_.measure(*field);
  // The lift is applied here only while the keyboard already shows. If editing begins before
  // will-show, the measure is kept and will-change-frame applies it.
  if (isKeyboardShowing_ && lift_.isNeedAdjust()) lift_.update(topConstraint_.get());
}

void TextFieldKeyboardAdapter::keyboardWillShow(const Notification&) {
  isKeyboardShowing_ = true;
  // The background tap works only from here until will-hide.
  backgroundRecognizer_->setEnabled(true);
}

void TextFieldKeyboardAdapter::keyboardWillChangeFrame(const Notification& notification) {
  // The height is stored even when no lift is needed, so a later begin-editing can lift with it.
  lift_.keyboardHeight = KeyboardLift::endHeight(notification);
  if (!lift_.isNeedAdjust()) return;
  lift_.update(topConstraint_.get());
  KeyboardLift::animateLayout(notification, parentView_);
}

void TextFieldKeyboardAdapter::keyboardWillHide(const Notification& notification) {
  lift_.restore(topConstraint_.get());
  KeyboardLift::animateLayout(notification, parentView_);
  backgroundRecognizer_->setEnabled(false);
  isKeyboardShowing_ = false;
}

}  // namespace kelvo
