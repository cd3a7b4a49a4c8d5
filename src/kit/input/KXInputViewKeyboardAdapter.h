// Keeps the edited field of a form above the keyboard by changing one
// layout constraint (the form's top spacing): when the keyboard would cover
// the first responder among its input views, the form moves up by the
// part covered, and back down as the keyboard hides or a field that needs
// no room takes over. Usually made by a screen's interface file with its
// outlets set; the screen holds it. Observes the keyboard from startAdapter
// until stopAdapter or its release. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "kit/input/KeyboardLift.h"
#include "platform/foundation/KVCObject.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/Geometry.h"

namespace kelvo {

class NSLayoutConstraint;
class UIGestureRecognizer;
class UITapGestureRecognizer;
class UIView;

class KXInputViewKeyboardAdapter : public KVCObject {
 public:
  static std::shared_ptr<KXInputViewKeyboardAdapter> create();
  ~KXInputViewKeyboardAdapter() override;
  // Names the background tap for the method hooks
  // ("KXInputViewKeyboardAdapter"), so an analytics rule can watch it.
  static void registerActions();

  void startAdapter();
  void stopAdapter();

  // Text fields and text views only; other views are ignored.
  void addInputView(const std::shared_ptr<UIView>& view);
  const std::vector<std::shared_ptr<UIView>>& inputViews() const { return inputViews_; }
  // The first input view that is first responder resigns.
  void foldKeyboard();
  void backgroundOnTouched(UIGestureRecognizer& recognizer);
  std::shared_ptr<UIView> getFirstResponder() const;

  const std::shared_ptr<NSLayoutConstraint>& topVerticalSpaceConstraint() const { return topConstraint_; }
  void setTopVerticalSpaceConstraint(std::shared_ptr<NSLayoutConstraint> constraint) {
    topConstraint_ = std::move(constraint);
  }
  std::shared_ptr<UIView> parentView() const { return parentView_.lock(); }
  void setParentView(const std::shared_ptr<UIView>& view) { parentView_ = view; }
  // A tap on the form's background (not on an input view) folds the
  // keyboard; enabled only while
  // the keyboard shows. The owner adds it to the background view.
  const std::shared_ptr<UITapGestureRecognizer>& backgroundRecognizer() const { return backgroundRecognizer_; }

  bool isKeyboardShowing() const { return isKeyboardShowing_; }
  CGFloat currentKeyboardHeight() const { return lift_.keyboardHeight; }
  // Points the form is moved up now; 0 at rest.
  CGFloat topVerticalSpaceConstanceUp() const { return lift_.lift; }
  // Points between the edited field's bottom and the screen's bottom with
  // the form at rest.
  CGFloat responderTextViewButtomHeight() const { return lift_.roomBelow; }

 private:
  class BackgroundTouches;
  KXInputViewKeyboardAdapter() = default;
  void keyboardWillShow(const Notification& notification);
  void keyboardWillChangeFrame(const Notification& notification);
  void keyboardWillHide(const Notification& notification);

  std::vector<std::shared_ptr<UIView>> inputViews_;
  std::shared_ptr<NSLayoutConstraint> topConstraint_;
  std::weak_ptr<UIView> parentView_;
  std::shared_ptr<UITapGestureRecognizer> backgroundRecognizer_;
  std::shared_ptr<BackgroundTouches> backgroundTouches_;
  bool isKeyboardShowing_ = false;
  KeyboardLift lift_;
  bool observing_ = false;
};

}  // namespace kelvo
