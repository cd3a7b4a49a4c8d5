// A one-line text input. Typing goes through insertText / deleteBackward
// (the keyboard, the event simulator, the host): each change asks the
// delegate's shouldChangeCharactersInRange first, then replaces the
// selection, posts UITextFieldTextDidChangeNotification and sends
// EditingChanged. Becoming first responder (a tap, or code) asks
// textFieldShouldBeginEditing, then calls textFieldDidBeginEditing, posts
// UITextFieldTextDidBeginEditingNotification, sends EditingDidBegin and
// brings up the keyboard; resigning mirrors it with the end calls. The
// return key asks textFieldShouldReturn and then sends
// EditingDidEndOnExit (resigning when someone listens to it). Setting the
// text from code notifies nobody. While editing, text wider than the field
// scrolls across so the caret stays in sight a few points from either edge
// (typing past the right edge shifts the text left; moving the caret back
// scrolls only once it would leave the field); when editing ends the text
// draws from its start again, its tail cut with "…". Drawing, the caret's
// rectangle and where a tap puts the caret all read that one scroll.
// Ranges are in UTF-16 units; text given in
// any way holds each ill-formed UTF-8 sequence as one U+FFFD
// (editableText), and an edit's range is taken inside the text.
// Held by std::shared_ptr; the delegate is weak. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/NSParagraphStyle.h"
#include "platform/uikit/NSRange.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIKeyInput.h"

namespace kelvo {

class UITextField;

inline constexpr const char* UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

enum class UITextBorderStyle { None, Line, Bezel, RoundedRect };
enum class UITextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class UIKeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad,
                            EmailAddress, DecimalPad, Twitter, WebSearch };
enum class UIReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

class UITextFieldDelegate {
 public:
  virtual ~UITextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(UITextField& /*field*/) { return true; }
  virtual void textFieldDidBeginEditing(UITextField& /*field*/) {}
  virtual bool textFieldShouldEndEditing(UITextField& /*field*/) { return true; }
  virtual void textFieldDidEndEditing(UITextField& /*field*/) {}
  // shouldChangeCharactersInRange:replacementString:.
  virtual bool textField(UITextField& /*field*/, NSRange /*range*/, const std::string& /*replacement*/) {
    return true;
  }
  virtual bool textFieldShouldClear(UITextField& /*field*/) { return true; }
  virtual bool textFieldShouldReturn(UITextField& /*field*/) { return true; }
};

class UITextField : public UIControl, public UIKeyInput {
 public:
  static std::shared_ptr<UITextField> create(CGRect frame = CGRectZero) { return make<UITextField>(frame); }

  const std::string& text() const { return text_; }
  // Puts the caret at the end; no delegate call, notification or action.
  void setText(const std::string& text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& placeholder) { placeholder_ = placeholder; }
  // The system font at 17 points by default.
  const UIFont& font() const { return font_; }
  void setFont(const UIFont& font) { font_ = font; }
  UIColor textColor() const { return textColor_; }
  void setTextColor(UIColor color) { textColor_ = color; }
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
  UITextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(UITextBorderStyle style) { borderStyle_ = style; }
  UITextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(UITextFieldViewMode mode) { clearButtonMode_ = mode; }
  bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
  void setClearsOnBeginEditing(bool on) { clearsOnBeginEditing_ = on; }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool on) { secure_ = on; }
  UIKeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }
  UIReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(UIReturnKeyType type) { returnKeyType_ = type; }
  const std::shared_ptr<UIView>& leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<UIView> view);
  UITextFieldViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(UITextFieldViewMode mode) { leftViewMode_ = mode; }
  const std::shared_ptr<UIView>& rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<UIView> view);
  UITextFieldViewMode rightViewMode() const { return rightViewMode_; }
  void setRightViewMode(UITextFieldViewMode mode) { rightViewMode_ = mode; }

  std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UITextFieldDelegate>& delegate) { delegate_ = delegate; }

  bool isEditing() const { return editing_; }
  // Clamped to the text.
  NSRange selectedRange() const { return selection_; }
  void setSelectedRange(NSRange range);
  // The text being composed by an input method, if any.
  const std::optional<NSRange>& markedTextRange() const { return marked_; }
  // Puts `text` in place of the marked text (or the selection) as marked,
  // composing text; it goes through the delegate like typing.
  void setMarkedText(const std::string& text);
  // Ends the composition, keeping the text.
  void unmarkText() { marked_.reset(); }

  // The clear button: asks textFieldShouldClear, then empties the text as an
  // edit (notification and EditingChanged).
  void clearText();

  bool canBecomeFirstResponder() const override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  bool hasText() const override { return !text_.empty(); }
  void insertText(const std::string& text) override;
  void deleteBackward() override;

  // One line of the font.
  CGSize sizeThatFits(CGSize size) const override;
  // The text, bullets for secure entry, or the placeholder when empty.
  std::string inspectionText() const override;
  // Draws the border of the border style, then the text (bullets for
  // secure entry) or, when empty, the placeholder in light grey, one line
  // vertically centred between the side views; no caret. While editing,
  // text wider than the field is drawn scrolled to show the caret; otherwise
  // a text too wide ends in "…".
  void drawRect(CGRect rect) override;

  // The text between the side views, inset a little from a border.
  CGRect textRectForBounds(CGRect bounds) const;
  // The position (UTF-16 units) nearest to `point` (the view's
  // coordinates) across the text as drawn; the end for secure entry.
  std::size_t closestPositionToPoint(CGPoint point) const;
  // The caret's rectangle before the character at `position` (UTF-16 units,
  // clamped to the text), in the view's coordinates, across the text as
  // drawn (scrolled while editing): 2 points wide, one line high, centred
  // as the text is.
  CGRect caretRectForPosition(std::size_t position) const;

  static constexpr CGFloat kCaretWidth = 2;
  // The room kept between the caret and the edge it scrolls towards.
  static constexpr CGFloat kCaretScrollMargin = 4;

  // A tap inside makes it first responder (when it is not) and puts the
  // caret at the closest position to where the finger lifted. That tap is
  // the field's own: an ancestor's single tap (one that folds the keyboard,
  // say) does not recognise on it or cancel it.
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  // Replaces `range` with `text` if the delegate agrees; returns whether it
  // did. Notifies as typing does. `marks`: the new text is marked (being
  // composed).
  bool edit(NSRange range, const std::string& text, bool marks = false);
  // The text as drawn: bullets for secure entry, nothing when empty.
  std::string shownText() const;
  // Where the caret before `position` stands across the shown text, from
  // its start.
  CGFloat caretOffset(const std::string& shown, std::size_t position) const;
  // `scroll` moved as little as brings the caret (with the margin) inside
  // the text rectangle, and kept within the text: 0 when the text fits or
  // the field is not editing.
  CGFloat scrollKeepingCaretInSight(CGFloat scroll) const;
  // Where the shown text starts across the view, inside `box` (the text
  // rectangle): scrolled while editing, else placed by the alignment.
  CGFloat shownTextOrigin(const std::string& shown, CGRect box) const;
  // After a change of the text, the selection or editing: keeps the caret
  // in sight and redraws when the text moved.
  void scrollToCaret();

  std::string text_;
  std::string placeholder_;
  UIFont font_ = UIFont::systemFontOfSize(17);
  UIColor textColor_ = UIColor::blackColor();
  NSTextAlignment alignment_ = NSTextAlignment::Natural;
  UITextBorderStyle borderStyle_ = UITextBorderStyle::None;
  UITextFieldViewMode clearButtonMode_ = UITextFieldViewMode::Never;
  bool clearsOnBeginEditing_ = false;
  bool secure_ = false;
  UIKeyboardType keyboardType_ = UIKeyboardType::Default;
  UIReturnKeyType returnKeyType_ = UIReturnKeyType::Default;
  std::shared_ptr<UIView> leftView_;
  std::shared_ptr<UIView> rightView_;
  UITextFieldViewMode leftViewMode_ = UITextFieldViewMode::Never;
  UITextFieldViewMode rightViewMode_ = UITextFieldViewMode::Never;
  std::weak_ptr<UITextFieldDelegate> delegate_;
  bool editing_ = false;
  NSRange selection_ = NSMakeRange(0, 0);
  std::optional<NSRange> marked_;
  // The last scroll kept for the caret; read through scrollKeepingCaretInSight
  // so a new size or font never shows a stale one.
  CGFloat scroll_ = 0;
};

}  // namespace kelvo
