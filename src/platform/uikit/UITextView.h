// A multi-line, scrollable text input (or a read-only text when not
// editable). Typing goes through insertText / deleteBackward: each change
// asks the delegate's shouldChangeTextInRange (textView(view, range, text))
// first, then replaces the selection and calls textViewDidChange and posts
// UITextViewTextDidChangeNotification; "\n" is text here. Becoming and
// resigning first responder call the should/did begin and end delegate
// methods, post the begin and end notifications and bring the keyboard up
// or down. Setting the text from code notifies nobody; a new text from code
// shows from its top unless the view is being edited, and a new text, font
// or inset leaves no offset past the content. Ranges are in UTF-16 units;
// text given in any way holds each ill-formed UTF-8 sequence as one U+FFFD
// (editableText), and an edit's range is taken inside the text. Its text
// sits inside textContainerInset (8, 0, 8, 0) with 5 points of line
// fragment padding on each side. Its content size is the text's
// height with those insets, at the view's width; typing, inserting and
// moving the selection scroll the content so that the caret's line is
// wholly in sight (the first line with the inset above it), and a change of
// size keeps the offset inside the content (and the caret in sight while
// editing).
// Held by std::shared_ptr; the delegate is weak. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSParagraphStyle.h"
#include "platform/uikit/NSRange.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIKeyInput.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class UITextView;

inline constexpr const char* UITextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* UITextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

class UITextViewDelegate {
 public:
  virtual ~UITextViewDelegate() = default;
  virtual bool textViewShouldBeginEditing(UITextView& /*view*/) { return true; }
  virtual bool textViewShouldEndEditing(UITextView& /*view*/) { return true; }
  virtual void textViewDidBeginEditing(UITextView& /*view*/) {}
  virtual void textViewDidEndEditing(UITextView& /*view*/) {}
  // shouldChangeTextInRange:replacementText:.
  virtual bool textView(UITextView& /*view*/, NSRange /*range*/, const std::string& /*text*/) { return true; }
  virtual void textViewDidChange(UITextView& /*view*/) {}
  virtual void textViewDidChangeSelection(UITextView& /*view*/) {}
};

class UITextView : public UIScrollView, public UIKeyInput {
 public:
  static std::shared_ptr<UITextView> create(CGRect frame = CGRectZero) { return make<UITextView>(frame); }

  // The text accessors are virtual: a subclass that keeps other text in the
  // view (a placeholder) answers for it wherever it is held as a text view.
  virtual const std::string& text() const { return text_; }
  // Drops attributed text; puts the caret at the end; notifies nobody.
  virtual void setText(const std::string& text);
  const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
  void setAttributedText(std::optional<NSAttributedString> text);
  // The system font at 12 points by default.
  const UIFont& font() const { return font_; }
  void setFont(const UIFont& font);
  UIColor textColor() const { return textColor_; }
  virtual void setTextColor(UIColor color) { textColor_ = color; }
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
  bool isEditable() const { return editable_; }
  // Making it not editable ends editing.
  void setEditable(bool editable);
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  UIEdgeInsets textContainerInset() const { return inset_; }
  void setTextContainerInset(UIEdgeInsets inset);
  UIKeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }
  UIReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(UIReturnKeyType type) { returnKeyType_ = type; }

  std::shared_ptr<UITextViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UITextViewDelegate>& delegate) { delegate_ = delegate; }
  // The scrolling's own delegate stays the scroll view's.
  using UIScrollView::setDelegate;

  bool isEditing() const { return editing_; }
  virtual NSRange selectedRange() const { return selection_; }
  // The selection as a text range: its start and length in UTF-16 units.
  virtual NSRange selectedTextRange() const { return selection_; }
  // Clamped to the text; tells textViewDidChangeSelection.
  void setSelectedRange(NSRange range);
  const std::optional<NSRange>& markedTextRange() const { return marked_; }
  void setMarkedText(const std::string& text);
  void unmarkText() { marked_.reset(); }
  // The last range asked to be scrolled into view (for inspection).
  const std::optional<NSRange>& lastScrolledRangeForTesting() const { return scrolledRange_; }
  // Scrolls the content as little as brings the line where the range ends
  // into sight (a range longer than the view shows its end, where the
  // caret usually stands).
  void scrollRangeToVisible(NSRange range);
  // The caret's rectangle before the character at `position` (UTF-16 units,
  // clamped to the text), in the view's content coordinates, from the text
  // laid out as drawn: 2 points wide, one line high. After a final line
  // feed it stands at the start of the empty line below.
  CGRect caretRectForPosition(std::size_t position) const;
  // The text laid out as it is drawn, at the view's width inside the
  // container inset and the line fragment padding: its lines from the top
  // of the text (the first at textLayoutOrigin()), each with its text and
  // its characters' boxes. Laid out when first asked for after a change of
  // the text, its attributes, the font, the inset or the width, and kept
  // until the next such change: the content size, the caret, scrolling and
  // drawing all read this one layout. The reference holds until then.
  const TextLayout& textLayout() const;
  // Where textLayout()'s first line starts, in content coordinates.
  CGPoint textLayoutOrigin() const;
  // The position (UTF-16 units) nearest to `point` of the view's content:
  // the character boundary nearest to it on textLayout()'s line at its
  // height, the text's end below the last line (TextPosition.h).
  std::size_t closestPositionToPoint(CGPoint point) const;

  bool canBecomeFirstResponder() const override { return editable_ && isUserInteractionEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  bool hasText() const override { return !text_.empty(); }
  void insertText(const std::string& text) override;
  void deleteBackward() override;

  // The width given (or the text's, when none) and the text's height at
  // that width plus the insets.
  CGSize sizeThatFits(CGSize size) const override;
  std::string inspectionText() const override { return text_; }
  // A new size re-measures the content and keeps the offset inside it.
  void layoutSubviews() override;

  // A tap inside makes it first responder (when it is not) and puts the
  // caret at the closest position to where the finger lifted. While
  // editable, that tap is the view's own: an ancestor's single tap (one
  // that folds the keyboard, say) does not recognise on it or cancel it.
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;
  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

  static constexpr CGFloat kLineFragmentPadding = 5;

 protected:
  bool scrollsAboveKeyboard() const override { return false; }

 public:

  // Draws the text wrapped by word inside the container inset and the line
  // padding, from the top of the content (the content offset scrolls it);
  // attributed text in its attributes. No caret.
  void drawRect(CGRect rect) override;

 private:
  // `marks`: the new text is marked (being composed).
  bool edit(NSRange range, const std::string& text, bool marks = false);
  // The width the text wraps at (<= 0: no wrapping).
  CGFloat textWidth() const;
  // The text's height with the insets, from `layout`.
  CGFloat fittingHeight(const TextLayout& layout) const;
  // After a change of the text or its look: drops the kept layout,
  // measures the content and redraws.
  void relayout();
  // Relayout after a change from code. `newText`: the text itself was set,
  // and shows from its top unless it is being edited; otherwise the offset
  // stays inside the content.
  void textChanged(bool newText);
  // The content size from the text at the view's width.
  void updateContentSize();
  // Moves the offset back inside the content, if it is past it.
  void keepOffsetInsideContent();
  // Scrolls as little as shows the line of the caret before `position`
  // whole, then keeps the offset inside the content.
  void scrollToCaret(std::size_t position);

  std::string text_;
  std::optional<NSAttributedString> attributedText_;
  UIFont font_ = UIFont::systemFontOfSize(12);
  UIColor textColor_ = UIColor::blackColor();
  NSTextAlignment alignment_ = NSTextAlignment::Natural;
  bool editable_ = true;
  bool selectable_ = true;
  UIEdgeInsets inset_{8, 0, 8, 0};
  UIKeyboardType keyboardType_ = UIKeyboardType::Default;
  UIReturnKeyType returnKeyType_ = UIReturnKeyType::Default;
  std::weak_ptr<UITextViewDelegate> delegate_;
  bool editing_ = false;
  NSRange selection_ = NSMakeRange(0, 0);
  std::optional<NSRange> marked_;
  std::optional<NSRange> scrolledRange_;
  // The size of the last layout; none yet, so the first one, at any size
  // (even zero), measures.
  CGSize laidOutSize_{-1, -1};
  // The layout at textWidth(), kept until the text or its look changes.
  struct KeptLayout {
    CGFloat width = 0;
    TextLayout layout;
  };
  mutable std::unique_ptr<KeptLayout> layout_;
};

}  // namespace kelvo
