// Keeps the text field being edited in a form above the keyboard: the form
// hangs from a top spacing constraint, which is lowered by the part of the
// keyboard that would cover the edited field and given back when the
// keyboard goes; a tap on the form's background folds the keyboard. Only
// registered fields count. A plain object a form places in its interface
// and holds; it observes from startAdapter until stopAdapter or its
// release. Main thread.
#pragma once

#include <memory>
#include <set>

#include "kit/input/KeyboardLift.h"
#include "platform/foundation/KVCObject.h"
#include "platform/uikit/Geometry.h"

namespace kelvo {

class NSLayoutConstraint;
class UIGestureRecognizer;
class UITapGestureRecognizer;
class UITextField;
class UIView;
struct Notification;

class TextFieldKeyboardAdapter : public KVCObject {
 public:
  // Created empty; the background recogniser starts disabled.
  static std::shared_ptr<TextFieldKeyboardAdapter> create();
  ~TextFieldKeyboardAdapter() override;
  // Names the background tap for the method hooks
  // ("TextFieldKeyboardAdapter"), so an analytics rule can watch it.
  static void registerActions();

  // Observes the keyboard's will-change-frame, will-hide and will-show
  // notifications and the begin-editing notification of every field.
  void startAdapter();
  void stopAdapter();
  void addTextField(const std::shared_ptr<UITextField>& field);
  // Every registered field resigns the keyboard.
  void foldKeyboard();
  void backgroundOnTouched(UIGestureRecognizer& recognizer);

  // Outlets, retained.
  const std::shared_ptr<NSLayoutConstraint>& topVerticalSpaceConstraint() const { return topConstraint_; }
  void setTopVerticalSpaceConstraint(std::shared_ptr<NSLayoutConstraint> constraint) {
    topConstraint_ = std::move(constraint);
  }
  const std::shared_ptr<UIView>& parentView() const { return parentView_; }
  void setParentView(std::shared_ptr<UIView> view) { parentView_ = std::move(view); }
  // The owner adds it to the form's background view.
  const std::shared_ptr<UITapGestureRecognizer>& backgroundRecognizer() const { return backgroundRecognizer_; }

  bool isKeyboardShowing() const { return isKeyboardShowing_; }
  CGFloat currentKeyboardHeight() const { return lift_.keyboardHeight; }
  // Points the form is lifted now; 0 at rest.
  CGFloat topVerticalSpaceConstanceUp() const { return lift_.lift; }
  CGFloat responderTextViewButtomHeight() const { return lift_.roomBelow; }

 private:
  TextFieldKeyboardAdapter() = default;
  void textFieldDidBeginEditing(const Notification& notification);
  void keyboardWillShow(const Notification& notification);
  void keyboardWillChangeFrame(const Notification& notification);
  void keyboardWillHide(const Notification& notification);

  std::shared_ptr<NSLayoutConstraint> topConstraint_;
  std::shared_ptr<UIView> parentView_;
  std::shared_ptr<UITapGestureRecognizer> backgroundRecognizer_;
  std::set<std::shared_ptr<UITextField>> textFields_;
  bool isKeyboardShowing_ = false;
  KeyboardLift lift_;
};

}  // namespace kelvo
