#include "platform/uikit/UIKeyboard.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSValue.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {

std::shared_ptr<UIKeyboard> UIKeyboard::shared() {
  static const std::shared_ptr<UIKeyboard> keyboard = std::make_shared<UIKeyboard>();
  return keyboard;
}

CGRect UIKeyboard::shownFrame() const {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  return CGRectMake(0, screen.size.height - height_, screen.size.width, height_);
}

CGRect UIKeyboard::hiddenFrame() const {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  return CGRectMake(0, screen.size.height, screen.size.width, height_);
}

CGRect UIKeyboard::frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

void UIKeyboard::post(const char* will, const char* did, CGRect begin, CGRect end) {
  Value info{{UIKeyboardFrameBeginUserInfoKey, valueWithCGRect(begin)},
             {UIKeyboardFrameEndUserInfoKey, valueWithCGRect(end)},
             {UIKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
             {UIKeyboardAnimationCurveUserInfoKey, kAnimationCurve}};
  auto center = NotificationCenter::defaultCenter();
  center->post(UIKeyboardWillChangeFrameNotification, nullptr, info);
  if (will) center->post(will, nullptr, info);
  RunLoop::main().postAfter(kAnimationDuration, [info, did] {
    auto c = NotificationCenter::defaultCenter();
    c->post(UIKeyboardDidChangeFrameNotification, nullptr, info);
    if (did) c->post(did, nullptr, info);
  });
}

void UIKeyboard::show() {
  if (visible_) return;
  visible_ = true;
  post(UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, hiddenFrame(), shownFrame());
}

void UIKeyboard::hide() {
  if (!visible_ || inHandoff()) return;
  visible_ = false;
  post(UIKeyboardWillHideNotification, UIKeyboardDidHideNotification, shownFrame(), hiddenFrame());
}

void UIKeyboard::setHeight(CGFloat height) {
  if (height <= 0 || height == height_) return;
  const CGRect begin = shownFrame();
  height_ = height;
  if (visible_) post(nullptr, nullptr, begin, shownFrame());
}

}  // namespace kelvo
