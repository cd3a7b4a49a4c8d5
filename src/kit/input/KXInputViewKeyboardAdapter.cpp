#include "kit/input/KXInputViewKeyboardAdapter.h"

#include <algorithm>

#include "platform/foundation/Json.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/NSValue.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

// A keyboard notification's user info entry, or `fallback` when the
// notification carries none of that kind.
template <typename T>
T infoValue(const Notification& notification, const char* key, T fallback) {
  const Value& info = notification.userInfo();
  if (!info.is_object()) return fallback;
  const auto found = info.find(key);
  if (found == info.end() || !found->is_number()) return fallback;
  return found->template get<T>();
}

CGRect keyboardEndFrame(const Notification& notification) {
  const Value& info = notification.userInfo();
  if (!info.is_object() || !info.contains(UIKeyboardFrameEndUserInfoKey)) return CGRectZero;
  return CGRectValue(info[UIKeyboardFrameEndUserInfoKey]);
}

}  // namespace

std::shared_ptr<KXInputViewKeyboardAdapter> KXInputViewKeyboardAdapter::create() {
  auto adapter = std::shared_ptr<KXInputViewKeyboardAdapter>(new KXInputViewKeyboardAdapter());
  adapter->backgroundRecognizer_ = UITapGestureRecognizer::create();
  adapter->backgroundRecognizer_->addTarget(adapter, &KXInputViewKeyboardAdapter::backgroundOnTouched);
  adapter->backgroundRecognizer_->setEnabled(false);
  return adapter;
}

KXInputViewKeyboardAdapter::~KXInputViewKeyboardAdapter() { stopAdapter(); }

void KXInputViewKeyboardAdapter::startAdapter() {
  if (observing_) return;
  observing_ = true;
  auto center = NotificationCenter::defaultCenter();
  auto self = shared_from_this();
  center->addObserver(self, &KXInputViewKeyboardAdapter::keyboardWillChangeFrame,
                      UIKeyboardWillChangeFrameNotification);
  center->addObserver(self, &KXInputViewKeyboardAdapter::keyboardWillHide, UIKeyboardWillHideNotification);
  center->addObserver(self, &KXInputViewKeyboardAdapter::keyboardWillShow, UIKeyboardWillShowNotification);
}

void KXInputViewKeyboardAdapter::stopAdapter() {
  observing_ = false;
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
}

void KXInputViewKeyboardAdapter::addInputView(const std::shared_ptr<UIView>& view) {
  if (!std::dynamic_pointer_cast<UITextField>(view) && !std::dynamic_pointer_cast<UITextView>(view)) return;
  if (std::find(inputViews_.begin(), inputViews_.end(), view) == inputViews_.end()) inputViews_.push_back(view);
}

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

bool KXInputViewKeyboardAdapter::isNeedAdjust() const {
  return currentKeyboardHeight_ > responderTextViewButtomHeight_ || topVerticalSpaceConstanceUp_ != 0;
}

void KXInputViewKeyboardAdapter::updateConstraint() {
  if (!topConstraint_) return;
  const CGFloat up = std::max<CGFloat>(0, currentKeyboardHeight_ - responderTextViewButtomHeight_);
  topConstraint_->setConstant(topConstraint_->constant() + topVerticalSpaceConstanceUp_ - up);
  topVerticalSpaceConstanceUp_ = up;
}

void KXInputViewKeyboardAdapter::animateLayout(const Notification& notification) {
  const double duration = infoValue(notification, UIKeyboardAnimationDurationUserInfoKey, UIKeyboard::kAnimationDuration);
  const auto curve = static_cast<unsigned>(infoValue(notification, UIKeyboardAnimationCurveUserInfoKey, 0));
  std::weak_ptr<UIView> parent = parentView_;
  UIView::animateWithDuration(
      duration, 0, curve << 16,
      [parent] {
        if (auto view = parent.lock()) view->layoutIfNeeded();
      },
      nullptr);
}

void KXInputViewKeyboardAdapter::keyboardWillChangeFrame(const Notification& notification) {
  if (auto responder = getFirstResponder()) {
    const auto window = UIApplication::sharedApplication()->keyWindow();
    const CGRect frame = responder->convertRectToView(responder->bounds(), window);
    const CGFloat screenHeight = UIScreen::mainScreen()->bounds().size.height;
    responderTextViewButtomHeight_ =
        screenHeight - (frame.origin.y + responder->frame().size.height) - topVerticalSpaceConstanceUp_;
    if (isKeyboardShowing_ && isNeedAdjust()) updateConstraint();
  }
  currentKeyboardHeight_ = keyboardEndFrame(notification).size.height;
  if (isNeedAdjust()) {
    updateConstraint();
    animateLayout(notification);
  }
}

void KXInputViewKeyboardAdapter::keyboardWillHide(const Notification& notification) {
  if (topConstraint_) topConstraint_->setConstant(topConstraint_->constant() + topVerticalSpaceConstanceUp_);
  animateLayout(notification);
  topVerticalSpaceConstanceUp_ = 0;
  backgroundRecognizer_->setEnabled(false);
  currentKeyboardHeight_ = 0;
  isKeyboardShowing_ = false;
}

}  // namespace kelvo
