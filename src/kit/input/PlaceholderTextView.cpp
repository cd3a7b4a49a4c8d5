#include "kit/input/PlaceholderTextView.h"

namespace kelvo {
namespace {

const std::string kEmpty;

}  // namespace

PlaceholderTextView::~PlaceholderTextView() { NotificationCenter::defaultCenter()->removeObserver(this); }

void PlaceholderTextView::initWithFrame(CGRect frame) {
  UITextView::initWithFrame(frame);
  awakeFromNib();
}

void PlaceholderTextView::awakeFromNib() {
  auto center = NotificationCenter::defaultCenter();
  std::weak_ptr<PlaceholderTextView> weak = sharedFromThisAs<PlaceholderTextView>();
  center->addObserver(this, UITextViewTextDidBeginEditingNotification, this, [weak](const Notification& n) {
    if (auto self = weak.lock()) self->beginEditing(n);
  });
  center->addObserver(this, UITextViewTextDidEndEditingNotification, this, [weak](const Notification& n) {
    if (auto self = weak.lock()) self->endEditing(n);
  });
  isShowingPlaceholder_ = false;
  realTextColor_ = UITextView::textColor();
  placeholderColor_ = UIColor::lightGrayColor();
}

const std::string& PlaceholderTextView::text() const {
  return isShowingPlaceholder_ ? kEmpty : UITextView::text();
}

void PlaceholderTextView::setText(const std::string& text) {
  if (!text.empty() || isFirstResponder()) {
    UITextView::setText(text);
    isShowingPlaceholder_ = false;
  } else {
    UITextView::setText(placeholder_);
    isShowingPlaceholder_ = true;
  }
  UITextView::setTextColor(isShowingPlaceholder_ ? placeholderColor_ : realTextColor_);
}

void PlaceholderTextView::setTextColor(UIColor color) {
  realTextColor_ = color;
  if (!isShowingPlaceholder_) UITextView::setTextColor(color);
}

void PlaceholderTextView::setPlaceholder(const std::string& placeholder) {
  placeholder_ = placeholder;
  if (isShowingPlaceholder_ && !isFirstResponder()) {
    UITextView::setText(placeholder_);
    UITextView::setTextColor(placeholderColor_);
  }
  // A view being edited keeps its caret in an empty text, not in the placeholder.
  if (!isFirstResponder()) endEditing(Notification{});
}

void PlaceholderTextView::setPlaceholderColor(UIColor color) {
  placeholderColor_ = color;
  if (isShowingPlaceholder_) UITextView::setTextColor(color);
}

NSRange PlaceholderTextView::selectedRange() const {
  return isShowingPlaceholder_ ? NSMakeRange(0, 0) : UITextView::selectedRange();
}

NSRange PlaceholderTextView::selectedTextRange() const {
  return isShowingPlaceholder_ ? NSMakeRange(0, 0) : UITextView::selectedTextRange();
}

void PlaceholderTextView::beginEditing(const Notification&) {
  if (!isShowingPlaceholder_) return;
  isShowingPlaceholder_ = false;
  UITextView::setText("");
  UITextView::setTextColor(realTextColor_);
}

void PlaceholderTextView::endEditing(const Notification&) {
  if (text().empty()) showPlaceholder();
}

void PlaceholderTextView::showPlaceholder() {
  UITextView::setText(placeholder_);
  isShowingPlaceholder_ = true;
  UITextView::setTextColor(placeholderColor_);
}

}  // namespace kelvo
