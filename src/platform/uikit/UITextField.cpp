/*
 * Keeps a one-line editable text with a caret selection, an optional marked range and a horizontal
 * scroll. Typing, composing and deleting all go through edit, which asks the delegate, clamps the
 * range, replaces UTF-16 units and then notifies; clearText and setText change the text directly.
 * The stored scroll is always re-derived through scrollKeepingCaretInSight, so drawing,
 * caretRectForPosition and closestPositionToPoint place the text at the same origin. Taking and
 * giving up first responder run the delegate, a notification, a control event and the keyboard in
 * a fixed order.
 */
#include "platform/uikit/UITextField.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/TextReplacement.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/ShownText.h"
#include "platform/uikit/TextDrawing.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/TextPosition.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {

void UITextField::initWithFrame(CGRect frame) {
  UIControl::initWithFrame(frame);
  setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
}

void UITextField::setText(const std::string& text) {
  text_ = editableText(text);
  const auto length = Text::utf16Length(text_);
  // The caret goes after the last UTF-16 unit; a marked range could point past the new text, so it
  // is dropped.
  selection_ = NSMakeRange(length, 0);
  marked_.reset();
  scroll_ = scrollKeepingCaretInSight(scroll_);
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
  // Clamps both ends: with a 5-unit text, (7, 3) becomes (5, 0) and (3, 9) becomes (3, 2).
  const auto location = std::min(range.location, length);
  selection_ = NSMakeRange(location, std::min(range.length, length - location));
  scrollToCaret();
}

bool UITextField::canBecomeFirstResponder() const { return isEnabled() && isUserInteractionEnabled(); }

bool UITextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  // Holds a strong reference so the field outlives delegate calls that drop its other owners.
  auto keep = self();
  if (auto d = delegate_.lock(); d && !d->textFieldShouldBeginEditing(*this)) return false;
  auto keyboard = UIKeyboard::shared();
  // The base call runs between beginHandoff and endHandoff on the shared keyboard; the keyboard is
  // shown only at the end, after every callback.
  keyboard->beginHandoff();
  const bool became = UIControl::becomeFirstResponder();
  keyboard->endHandoff();
  if (!became) return false;
  // Set before the caret moves, since scrollKeepingCaretInSight gives 0 for a field that is not
  // editing.
  editing_ = true;
  // Clearing here posts no change notification and asks no delegate about it.
  if (clearsOnBeginEditing_) text_.clear();
  selection_ = NSMakeRange(Text::utf16Length(text_), 0);
  scrollToCaret();
  if (auto d = delegate_.lock()) d->textFieldDidBeginEditing(*this);
  NotificationCenter::defaultCenter()->post(UITextFieldTextDidBeginEditingNotification, this);
  sendActionsForControlEvents(UIControlEventEditingDidBegin);
  keyboard->show();
  return true;
}

bool UITextField::resignFirstResponder() {
  // A field that is not first responder counts as resigned, without asking the delegate.
  if (!isFirstResponder()) return true;
  auto keep = self();
  if (auto d = delegate_.lock(); d && !d->textFieldShouldEndEditing(*this)) return false;
  if (!UIControl::resignFirstResponder()) return false;
  editing_ = false;
  marked_.reset();
  // The text draws from its start again.
  scroll_ = 0;
  setNeedsDisplay();
  if (auto d = delegate_.lock()) d->textFieldDidEndEditing(*this);
  NotificationCenter::defaultCenter()->post(UITextFieldTextDidEndEditingNotification, this);
  sendActionsForControlEvents(UIControlEventEditingDidEnd);
  UIKeyboard::shared()->hide();
  return true;
}

bool UITextField::edit(NSRange asked, const std::string& typed, bool marks) {
  auto keep = self();
  const std::string text = editableText(typed);
  // The delegate sees the range as asked and the text after editableText, before any clamping.
  if (auto d = delegate_.lock(); d && !d->textField(*this, asked, text)) return false;
  // Inside the text as it is now: the delegate may have set another.
  const NSRange range = editableRange(text_, asked);
  text_ = Text::replacingUtf16Range(text_, range.location, range.length, text);
  // The caret lands after the new text: replacing (1, 1) of abc with XY gives aXYc and a caret at
  // (3, 0).
  selection_ = NSMakeRange(range.location + Text::utf16Length(text), 0);
  // Composing text is marked before anyone hears of the change, as those
  // who watch changes leave text being composed alone.
  if (marks) marked_ = NSMakeRange(range.location, Text::utf16Length(text));
  scroll_ = scrollKeepingCaretInSight(scroll_);
  setNeedsDisplay();
  NotificationCenter::defaultCenter()->post(UITextFieldTextDidChangeNotification, this);
  sendActionsForControlEvents(UIControlEventEditingChanged);
  return true;
}

void UITextField::insertText(const std::string& text) {
  // A newline is the return key and is never put in the text.
  if (text == "\n") {
    auto keep = self();
    const auto d = delegate_.lock();
    if (d && !d->textFieldShouldReturn(*this)) return;
    // Whether any target listens is read before the actions are sent; the field resigns only then.
    const bool listened = allControlEvents() & UIControlEventEditingDidEndOnExit;
    sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
    if (listened) resignFirstResponder();
    return;
  }
  // Typed text replaces the composition when there is one, else the selection, and ends the
  // composition.
  const NSRange range = marked_ ? *marked_ : selection_;
  marked_.reset();
  edit(range, text);
}

void UITextField::setMarkedText(const std::string& text) {
  // Each new composing string replaces the last one, and edit marks the result again.
  const NSRange range = marked_ ? *marked_ : selection_;
  edit(range, text, true);
}

void UITextField::deleteBackward() {
  marked_.reset();
  const NSRange range = rangeForDeleteBackward(text_, selection_);
  // An empty range, nothing before the caret to delete, skips edit: the delegate is not asked and
  // nothing is posted.
  if (range.length == 0) return;
  edit(range, "");
}

void UITextField::clearText() {
  auto keep = self();
  // The delegate is asked even when the text is already empty; an empty text then changes and
  // posts nothing.
  if (auto d = delegate_.lock(); d && !d->textFieldShouldClear(*this)) return;
  if (text_.empty()) return;
  text_.clear();
  selection_ = NSMakeRange(0, 0);
  marked_.reset();
  scroll_ = 0;
  setNeedsDisplay();
  NotificationCenter::defaultCenter()->post(UITextFieldTextDidChangeNotification, this);
  sendActionsForControlEvents(UIControlEventEditingChanged);
}

CGSize UITextField::sizeThatFits(CGSize) const {
  // Ignores the offered size: one line as wide as the text, or as the placeholder when the text is
  // empty.
  const std::string& shown = text_.empty() ? placeholder_ : text_;
  const CGFloat width = TextMetrics::widthOfString(shown, font_);
  // The tiny subtraction keeps float noise from rounding a whole size up: 40.0000000001 gives 40,
  // while 40.2 gives 41.
  return {std::ceil(width - 1e-9), std::ceil(font_.lineHeight() - 1e-9)};
}

std::string UITextField::inspectionText() const {
  if (text_.empty()) return placeholder_;
  if (!secure_) return text_;
  std::string bullets;
  // One bullet per UTF-16 unit, so a character outside the Basic Multilingual Plane shows two
  // bullets and positions match the text's.
  for (std::size_t i = 0, n = Text::utf16Length(text_); i < n; ++i) bullets += "\u2022";
  return bullets;
}

bool UITextField::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
  // An ancestor's one-finger single tap may not start over the field, so the touch reaches the
  // field's own handling in touchesEnded.
  if (UITapGestureRecognizer::isSingleTapOfAnotherView(recognizer, *this)) return false;
  return UIControl::gestureRecognizerShouldBegin(recognizer);
}

void UITextField::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  // Only the first touch counts, and its point is taken before the base handler runs.
  const CGPoint point = touches.empty() ? CGPointZero : touches.front()->locationInView(self());
  const bool inside = !touches.empty() && CGRectContainsPoint(bounds(), point);
  UIControl::touchesEnded(touches, event);
  if (!inside) return;
  // Read where the finger lifted on the text as it was drawn then: taking
  // the keyboard puts the caret at the end and scrolls a long text along.
  const std::size_t position = closestPositionToPoint(point);
  if (!isFirstResponder()) {
    if (!becomeFirstResponder()) return;
    // The text stays where the finger saw it: drawn from its start.
    scroll_ = 0;
  }
  // A tap ends any composition before the caret moves.
  marked_.reset();
  setSelectedRange(NSMakeRange(position, 0));
}

std::size_t UITextField::closestPositionToPoint(CGPoint point) const {
  // Bullets stand for a secret text: the caret goes to its end.
  if (secure_) return Text::utf16Length(text_);
  // One clipped line, measured from the origin where the text is drawn; y is 0, as only x matters
  // on one line.
  const TextLayout layout = TextMetrics::layout(text_, font_, 0, 1, NSLineBreakMode::ByClipping);
  const CGFloat origin = shownTextOrigin(text_, textRectForBounds(bounds()));
  return characterIndexAtPoint(layout, text_, font_, CGPointMake(point.x - origin, 0));
}

CGRect UITextField::caretRectForPosition(std::size_t position) const {
  // An empty text shows nothing, so the caret stands at the text origin whatever the position.
  const std::string shown = shownText();
  const CGRect box = textRectForBounds(bounds());
  const CGFloat height = font_.lineHeight();
  return CGRectMake(shownTextOrigin(shown, box) + caretOffset(shown, position),
                    box.origin.y + (box.size.height - height) / 2, kCaretWidth, height);
}

std::string UITextField::shownText() const { return text_.empty() ? std::string() : inspectionText(); }

CGFloat UITextField::caretOffset(const std::string& shown, std::size_t position) const {
  // Bullets stand one for each UTF-16 unit of the text, so a position
  // counts the same in both.
  return TextMetrics::widthOfString(Text::substringToUtf16Index(shown, position), font_);
}

CGFloat UITextField::scrollKeepingCaretInSight(CGFloat scroll) const {
  if (!editing_ || text_.empty()) return 0;
  const std::string shown = shownText();
  const CGFloat width = textRectForBounds(bounds()).size.width;
  const CGFloat textWidth = TextMetrics::widthOfString(shown, font_);
  // Text that fits with the caret never scrolls.
  if (textWidth + kCaretWidth <= width) return 0;
  // A field narrower than the caret with both margins keeps what room it has.
  const CGFloat margin = std::clamp((width - kCaretWidth) / 2, CGFloat(0), kCaretScrollMargin);
  const CGFloat caret = caretOffset(shown, NSMaxRange(selection_));
  // With a 100-point field, a 150-point text and the caret at its end, the margin is 4: 150 + 2 +
  // 4 passes 100, so the scroll becomes 56, which is also the upper bound 150 + 2 + 4 - 100.
  if (caret + kCaretWidth + margin > scroll + width) scroll = caret + kCaretWidth + margin - width;
  // Moving the caret back scrolls only once it comes within the margin of the left edge.
  if (caret - margin < scroll) scroll = caret - margin;
  return std::clamp(scroll, CGFloat(0), std::max<CGFloat>(0, textWidth + kCaretWidth + margin - width));
}

CGFloat UITextField::shownTextOrigin(const std::string& shown, CGRect box) const {
  const CGFloat scroll = scrollKeepingCaretInSight(scroll_);
  const CGFloat width = TextMetrics::widthOfString(shown, font_);
  // Alignment applies only to text that fits unscrolled; scrolled or overflowing text starts at
  // the left edge, shifted by the scroll.
  if (scroll > 0 || width >= box.size.width) return box.origin.x - scroll;
  switch (alignment_) {
    case NSTextAlignment::Center:
      return box.origin.x + (box.size.width - width) / 2;
    case NSTextAlignment::Right:
      return box.origin.x + box.size.width - width;
    default:
      return box.origin.x;
  }
}

void UITextField::scrollToCaret() {
  const CGFloat scroll = scrollKeepingCaretInSight(scroll_);
  // Redraws only when the scroll actually moves.
  if (scroll == scroll_) return;
  scroll_ = scroll;
  setNeedsDisplay();
}

CGRect UITextField::textRectForBounds(CGRect bounds) const {
  // A border keeps 7 points on each side, and a visible side view pushes its edge in further: for
  // bounds 200 wide with a Line border and a left view ending at 30, the text spans 30 to 193. The
  // width never goes below 0.
  const CGFloat margin = borderStyle_ == UITextBorderStyle::None ? 0 : 7;
  CGFloat left = bounds.origin.x + margin, right = CGRectGetMaxX(bounds) - margin;
  if (leftView_ && !leftView_->isHidden()) left = std::max(left, CGRectGetMaxX(leftView_->frame()));
  if (rightView_ && !rightView_->isHidden()) right = std::min(right, CGRectGetMinX(rightView_->frame()));
  return CGRectMake(left, bounds.origin.y, std::max<CGFloat>(0, right - left), bounds.size.height);
}


void UITextField::drawRect(CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context) return;
  // The border goes first so the text draws over it.
  if (borderStyle_ == UITextBorderStyle::Line) {
    context->setStrokeColor({0, 0, 0, 1});
    context->setLineWidth(1);
    context->strokeRect(CGRectInset(rect, 0.5, 0.5));
  } else if (borderStyle_ == UITextBorderStyle::RoundedRect || borderStyle_ == UITextBorderStyle::Bezel) {
    context->setFillColor({1, 1, 1, 1});
    context->setStrokeColor({0.8, 0.8, 0.8, 1});
    context->setLineWidth(1);
    context->beginPath();
    // Fill and stroke each get the path built anew: corners of 5 points for RoundedRect, square
    // for Bezel.
    context->addRoundedRect(CGRectInset(rect, 0.5, 0.5), borderStyle_ == UITextBorderStyle::RoundedRect ? 5 : 0);
    context->fillPath();
    context->beginPath();
    context->addRoundedRect(CGRectInset(rect, 0.5, 0.5), borderStyle_ == UITextBorderStyle::RoundedRect ? 5 : 0);
    context->strokePath();
  }
  const bool placeholder = text_.empty();
  const std::string shown = placeholder ? placeholder_ : inspectionText();
  // An empty text with no placeholder draws only the border.
  if (shown.empty()) return;
  const CGRect text = textRectForBounds(rect);
  const CGFloat height = font_.lineHeight();
  NSTextAttributes defaults;
  defaults.font = font_;
  defaults.foregroundColor = placeholder ? UIColor::colorWithWhite(0.7, 1) : textColor_;
  context->saveGState();
  // The clip keeps scrolled text from painting over the border margin or the side views.
  context->clipToRect(text);
  const CGFloat top = text.origin.y + (text.size.height - height) / 2;
  if (editing_ && !placeholder) {
    // The whole line, from where the scroll puts its start; the text
    // rectangle clips what lies outside.
    const TextLayout layout = TextMetrics::layout(shown, font_, 0, 1, NSLineBreakMode::ByClipping);
    TextDrawing::drawLayout(*context, layout,
                            CGRectMake(shownTextOrigin(shown, text), top, layout.size.width, height),
                            NSTextAlignment::Left, defaults);
  } else {
    // Not editing, or showing the placeholder: the line is fitted to the width, a too-long tail
    // ends in an ellipsis, and the alignment places it.
    const TextLayout layout =
        TextMetrics::layout(shown, font_, text.size.width, 1, NSLineBreakMode::ByTruncatingTail);
    TextDrawing::drawLayout(*context, layout, CGRectMake(text.origin.x, top, text.size.width, height),
                            textAlignment(), defaults);
  }
  // Restores the clip so later drawing is not confined to the text rectangle.
  context->restoreGState();
}

}  // namespace kelvo
