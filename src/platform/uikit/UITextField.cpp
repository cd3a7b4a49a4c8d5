#include "platform/uikit/UITextField.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {

void UITextField::initWithFrame(CGRect frame) {
  UIControl::initWithFrame(frame);
  setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
}

void UITextField::setText(const std::string& text) {
  text_ = text;
  const auto length = Text::utf16Length(text_);
  selection_ = NSMakeRange(length, 0);
  marked_.reset();
  setNeedsDisplay();
}

void UITextField::setLeftView(std::shared_ptr<UIView> view) {
  if (leftView_) leftView_->removeFromSuperview();
  leftView_ = std::move(view);
  if (leftView_) addSubview(leftView_);
}

void UITextField::setRightView(std::shared_ptr<UIView> view) {
  if (rightView_) rightView_->removeFromSuperview();
  rightView_ = std::move(view);
  if (rightView_) addSubview(rightView_);
}

void UITextField::setSelectedRange(NSRange range) {
  const auto length = Text::utf16Length(text_);
  const auto location = std::min(range.location, length);
  selection_ = NSMakeRange(location, std::min(range.length, length - location));
}

bool UITextField::canBecomeFirstResponder() const { return isEnabled() && isUserInteractionEnabled(); }

bool UITextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  auto keep = self();
  if (auto d = delegate_.lock(); d && !d->textFieldShouldBeginEditing(*this)) return false;
  auto keyboard = UIKeyboard::shared();
  keyboard->beginHandoff();
  const bool became = UIControl::becomeFirstResponder();
  keyboard->endHandoff();
  if (!became) return false;
  editing_ = true;
  if (clearsOnBeginEditing_) text_.clear();
  selection_ = NSMakeRange(Text::utf16Length(text_), 0);
  if (auto d = delegate_.lock()) d->textFieldDidBeginEditing(*this);
  NotificationCenter::defaultCenter()->post(UITextFieldTextDidBeginEditingNotification, this);
  sendActionsForControlEvents(UIControlEventEditingDidBegin);
  keyboard->show();
  return true;
}

bool UITextField::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  auto keep = self();
  if (auto d = delegate_.lock(); d && !d->textFieldShouldEndEditing(*this)) return false;
  if (!UIControl::resignFirstResponder()) return false;
  editing_ = false;
  marked_.reset();
  if (auto d = delegate_.lock()) d->textFieldDidEndEditing(*this);
  NotificationCenter::defaultCenter()->post(UITextFieldTextDidEndEditingNotification, this);
  sendActionsForControlEvents(UIControlEventEditingDidEnd);
  UIKeyboard::shared()->hide();
  return true;
}

bool UITextField::edit(NSRange range, const std::string& text) {
  auto keep = self();
  if (auto d = delegate_.lock(); d && !d->textField(*this, range, text)) return false;
  text_ = Text::substringToUtf16Index(text_, range.location) + text +
          Text::substringFromUtf16Index(text_, range.location + range.length);
  selection_ = NSMakeRange(range.location + Text::utf16Length(text), 0);
  setNeedsDisplay();
  NotificationCenter::defaultCenter()->post(UITextFieldTextDidChangeNotification, this);
  sendActionsForControlEvents(UIControlEventEditingChanged);
  return true;
}

void UITextField::insertText(const std::string& text) {
  if (text == "\n") {
    auto keep = self();
    const auto d = delegate_.lock();
    if (d && !d->textFieldShouldReturn(*this)) return;
    const bool listened = allControlEvents() & UIControlEventEditingDidEndOnExit;
    sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
    if (listened) resignFirstResponder();
    return;
  }
  const NSRange range = marked_ ? *marked_ : selection_;
  marked_.reset();
  edit(range, text);
}

void UITextField::setMarkedText(const std::string& text) {
  const NSRange range = marked_ ? *marked_ : selection_;
  if (edit(range, text)) marked_ = NSMakeRange(range.location, Text::utf16Length(text));
}

void UITextField::deleteBackward() {
  marked_.reset();
  const NSRange range = rangeForDeleteBackward(text_, selection_);
  if (range.length == 0) return;
  edit(range, "");
}

void UITextField::clearText() {
  auto keep = self();
  if (auto d = delegate_.lock(); d && !d->textFieldShouldClear(*this)) return;
  if (text_.empty()) return;
  text_.clear();
  selection_ = NSMakeRange(0, 0);
  marked_.reset();
  NotificationCenter::defaultCenter()->post(UITextFieldTextDidChangeNotification, this);
  sendActionsForControlEvents(UIControlEventEditingChanged);
}

CGSize UITextField::sizeThatFits(CGSize) const {
  const std::string& shown = text_.empty() ? placeholder_ : text_;
  const CGFloat width = TextMetrics::widthOfString(shown, font_);
  return {std::ceil(width - 1e-9), std::ceil(font_.lineHeight() - 1e-9)};
}

std::string UITextField::inspectionText() const {
  if (text_.empty()) return placeholder_;
  if (!secure_) return text_;
  std::string bullets;
  for (std::size_t i = 0, n = Text::utf16Length(text_); i < n; ++i) bullets += "\u2022";
  return bullets;
}

void UITextField::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  const bool inside = !touches.empty() && CGRectContainsPoint(bounds(), touches.front()->locationInView(self()));
  UIControl::touchesEnded(touches, event);
  if (inside && !isFirstResponder()) becomeFirstResponder();
}

}  // namespace kelvo
