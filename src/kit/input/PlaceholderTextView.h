// A text view that shows a grey placeholder while it is empty and not being
// edited. The placeholder is held as the view's own text, so read the text
// through this class: text() is empty and the selection is at the start
// while the placeholder shows. Made from an interface file or in code;
// both run the same set-up (awakeFromNib). Held by std::shared_ptr; main
// thread.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UITextView.h"

namespace kelvo {

class PlaceholderTextView : public UITextView {
 public:
  static std::shared_ptr<PlaceholderTextView> create(CGRect frame = CGRectZero) {
    return make<PlaceholderTextView>(frame);
  }
  ~PlaceholderTextView() override;

  // The real text; empty while the placeholder shows.
  const std::string& text() const override;
  // Non-empty text, or any text while being edited, is real text; otherwise
  // the placeholder shows.
  void setText(const std::string& text) override;
  // The colour of real text; applied at once unless the placeholder shows.
  void setTextColor(UIColor color) override;
  UIColor realTextColor() const { return realTextColor_; }

  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& placeholder);
  UIColor placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(UIColor color);
  bool isShowingPlaceholder() const { return isShowingPlaceholder_; }

  // (0, 0) while the placeholder shows.
  NSRange selectedRange() const override;
  // An empty range at the start while the placeholder shows.
  NSRange selectedTextRange() const override;
  // No text while the placeholder shows.
  bool hasText() const override { return !text().empty(); }

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  void awakeFromNib();
  void beginEditing(const Notification& notification);
  void endEditing(const Notification& notification);
  void showPlaceholder();

  std::string placeholder_;
  UIColor placeholderColor_ = UIColor::lightGrayColor();
  UIColor realTextColor_ = UIColor::blackColor();
  bool isShowingPlaceholder_ = false;
};

}  // namespace kelvo
