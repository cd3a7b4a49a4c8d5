#include "kit/input/KeyboardLift.h"

#include <algorithm>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/NSValue.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

// A keyboard notification's user info entry, or `fallback` when the
// notification carries none of that kind.
template <typename T>
T keyboardInfoValue(const Notification& notification, const char* key, T fallback) {
  const Value& info = notification.userInfo();
  if (!info.is_object()) return fallback;
  const auto found = info.find(key);
  if (found == info.end() || !found->is_number()) return fallback;
  return found->template get<T>();
}

}  // namespace

void KeyboardLift::measure(const UIView& field) {
  const auto window = UIApplication::sharedApplication()->keyWindow();
  const CGRect frame = field.convertRectToView(field.bounds(), window);
  const CGFloat screenHeight = UIScreen::mainScreen()->bounds().size.height;
  roomBelow = screenHeight - (frame.origin.y + field.frame().size.height) - lift;
}

void KeyboardLift::update(NSLayoutConstraint* constraint) {
  if (!constraint) return;
  const CGFloat up = std::max<CGFloat>(0, keyboardHeight - roomBelow);
  constraint->setConstant(constraint->constant() + lift - up);
  lift = up;
}

void KeyboardLift::restore(NSLayoutConstraint* constraint) {
  if (constraint) constraint->setConstant(constraint->constant() + lift);
  lift = 0;
  keyboardHeight = 0;
}

CGFloat KeyboardLift::endHeight(const Notification& notification) {
  const Value& info = notification.userInfo();
  if (!info.is_object() || !info.contains(UIKeyboardFrameEndUserInfoKey)) return 0;
  return CGRectValue(info[UIKeyboardFrameEndUserInfoKey]).size.height;
}

void KeyboardLift::animateLayout(const Notification& notification, const std::weak_ptr<UIView>& parent) {
  const double duration =
      keyboardInfoValue(notification, UIKeyboardAnimationDurationUserInfoKey, UIKeyboard::kAnimationDuration);
  const auto curve = static_cast<unsigned>(keyboardInfoValue(notification, UIKeyboardAnimationCurveUserInfoKey, 0));
  UIView::animateWithDuration(
      duration, 0, curve << 16,
      [parent] {
        if (auto view = parent.lock()) view->layoutIfNeeded();
      },
      nullptr);
}

}  // namespace kelvo
