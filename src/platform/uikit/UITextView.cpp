#include "platform/uikit/UITextView.h"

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

void UITextView::setText(const std::string& text) {
  text_ = editableText(text);
  attributedText_.reset();
  selection_ = NSMakeRange(Text::utf16Length(text_), 0);
  marked_.reset();
  textChanged(true);
}

void UITextView::setAttributedText(std::optional<NSAttributedString> text) {
  if (text) text = editableText(std::move(*text));
  text_ = text ? text->string() : std::string();
  attributedText_ = std::move(text);
  selection_ = NSMakeRange(Text::utf16Length(text_), 0);
  marked_.reset();
  textChanged(true);
}

void UITextView::setFont(const UIFont& font) {
  font_ = font;
  textChanged(false);
}

void UITextView::setTextContainerInset(UIEdgeInsets inset) {
  inset_ = inset;
  textChanged(false);
}

void UITextView::relayout() {
  layout_.reset();
  updateContentSize();
  setNeedsDisplay();
}

void UITextView::textChanged(bool newText) {
  relayout();
  // A view that was scrolled through one text would otherwise show another
  // at the old offset: below its opening lines, or blank past a shorter
  // text's end.
  if (newText && !editing_) {
    const CGFloat top = minimumContentOffset().y;
    if (contentOffset().y != top) setContentOffset(CGPointMake(contentOffset().x, top));
    return;
  }
  keepOffsetInsideContent();
}

void UITextView::keepOffsetInsideContent() {
  const CGFloat lowest = minimumContentOffset().y;
  const CGFloat y = std::clamp(contentOffset().y, lowest, std::max(lowest, maximumContentOffset().y));
  if (y != contentOffset().y) setContentOffset(CGPointMake(contentOffset().x, y));
}

void UITextView::setEditable(bool editable) {
  editable_ = editable;
  if (!editable && isFirstResponder()) resignFirstResponder();
}

void UITextView::setSelectedRange(NSRange range) {
  const auto length = Text::utf16Length(text_);
  const auto location = std::min(range.location, length);
  selection_ = NSMakeRange(location, std::min(range.length, length - location));
  auto keep = self();
  if (auto d = delegate_.lock()) d->textViewDidChangeSelection(*this);
  scrollToCaret(NSMaxRange(selection_));
}

void UITextView::scrollRangeToVisible(NSRange range) {
  scrolledRange_ = range;
  const std::size_t end = range.length > NSNotFound - range.location ? NSNotFound : NSMaxRange(range);
  scrollToCaret(end);
}

CGFloat UITextView::textWidth() const {
  return bounds().size.width - inset_.left - inset_.right - 2 * kLineFragmentPadding;
}

const TextLayout& UITextView::textLayout() const {
  // Every width that does not wrap is one layout.
  const CGFloat width = std::max<CGFloat>(textWidth(), 0);
  if (!layout_ || layout_->width != width) {
    auto kept = std::make_unique<KeptLayout>();
    kept->width = width;
    kept->layout = attributedText_ ? TextMetrics::layoutFrame(*attributedText_, font_, width)
                                   : TextMetrics::layoutFrame(text_, font_, width);
    layout_ = std::move(kept);
  }
  return layout_->layout;
}

CGPoint UITextView::textLayoutOrigin() const { return CGPointMake(inset_.left + kLineFragmentPadding, inset_.top); }

CGFloat UITextView::fittingHeight(const TextLayout& layout) const {
  // An empty text view still has room for the caret's line.
  const CGFloat textHeight = layout.lines.empty() ? font_.lineHeight() : layout.size.height;
  return std::ceil(textHeight + inset_.top + inset_.bottom - 1e-9);
}

void UITextView::updateContentSize() {
  const CGFloat width = bounds().size.width;
  // The empty line after a final line feed, where the caret then stands,
  // is content too.
  const CGFloat lastLine = CGRectGetMaxY(caretRectForPosition(Text::utf16Length(text_))) + inset_.bottom;
  setContentSize(CGSizeMake(width, std::max(fittingHeight(textLayout()), std::ceil(lastLine - 1e-9))));
}

void UITextView::scrollToCaret(std::size_t position) {
  CGRect caret = caretRectForPosition(position);
  const CGRect b = bounds();
  const UIEdgeInsets insets = contentInset();
  // On the first line the inset above the text comes into sight with it,
  // where both fit: otherwise the line typed on comes first.
  if (caret.origin.y <= inset_.top && CGRectGetMaxY(caret) <= b.size.height - insets.top - insets.bottom) {
    caret.size.height += caret.origin.y;
    caret.origin.y = 0;
  }
  CGFloat y = b.origin.y;
  const CGFloat overflow = CGRectGetMaxY(caret) - (y + b.size.height - insets.bottom);
  if (overflow > 0) y += overflow;
  // A caret taller than the view shows its top.
  if (caret.origin.y < y + insets.top) y = caret.origin.y - insets.top;
  const CGFloat lowest = minimumContentOffset().y;
  y = std::clamp(y, lowest, std::max(lowest, maximumContentOffset().y));
  if (y != b.origin.y) setContentOffset(CGPointMake(b.origin.x, y));
}

void UITextView::layoutSubviews() {
  UIScrollView::layoutSubviews();
  // Scrolling lays the view out again too; only a new size changes the
  // content.
  if (bounds().size == laidOutSize_) return;
  laidOutSize_ = bounds().size;
  updateContentSize();
  if (isFirstResponder()) {
    scrollToCaret(NSMaxRange(selection_));
    return;
  }
  keepOffsetInsideContent();
}

bool UITextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  auto keep = self();
  if (auto d = delegate_.lock(); d && !d->textViewShouldBeginEditing(*this)) return false;
  auto keyboard = UIKeyboard::shared();
  keyboard->beginHandoff();
  const bool became = UIScrollView::becomeFirstResponder();
  keyboard->endHandoff();
  if (!became) return false;
  editing_ = true;
  if (auto d = delegate_.lock()) d->textViewDidBeginEditing(*this);
  NotificationCenter::defaultCenter()->post(UITextViewTextDidBeginEditingNotification, this);
  keyboard->show();
  return true;
}

bool UITextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  auto keep = self();
  if (auto d = delegate_.lock(); d && !d->textViewShouldEndEditing(*this)) return false;
  if (!UIScrollView::resignFirstResponder()) return false;
  editing_ = false;
  marked_.reset();
  if (auto d = delegate_.lock()) d->textViewDidEndEditing(*this);
  NotificationCenter::defaultCenter()->post(UITextViewTextDidEndEditingNotification, this);
  UIKeyboard::shared()->hide();
  return true;
}

bool UITextView::edit(NSRange asked, const std::string& typed, bool marks) {
  auto keep = self();
  const std::string text = editableText(typed);
  if (auto d = delegate_.lock(); d && !d->textView(*this, asked, text)) return false;
  // Inside the text as it is now (the delegate may have set another), its
  // ends never inside a character, so the attributed text takes it too.
  const NSRange range = editableRange(text_, asked);
  text_ = Text::replacingUtf16Range(text_, range.location, range.length, text);
  if (attributedText_) attributedText_->replaceCharactersInRange(range, text);
  selection_ = NSMakeRange(range.location + Text::utf16Length(text), 0);
  // Composing text is marked before anyone hears of the change, as those
  // who watch changes leave text being composed alone.
  if (marks) marked_ = NSMakeRange(range.location, Text::utf16Length(text));
  relayout();
  if (auto d = delegate_.lock()) d->textViewDidChange(*this);
  NotificationCenter::defaultCenter()->post(UITextViewTextDidChangeNotification, this);
  // After those who heard of the change have had their say (a limit may
  // have cut the text, a watcher may have scrolled).
  scrollToCaret(NSMaxRange(selection_));
  return true;
}

void UITextView::insertText(const std::string& text) {
  const NSRange range = marked_ ? *marked_ : selection_;
  marked_.reset();
  edit(range, text);
}

void UITextView::setMarkedText(const std::string& text) {
  const NSRange range = marked_ ? *marked_ : selection_;
  edit(range, text, true);
}

void UITextView::deleteBackward() {
  marked_.reset();
  const NSRange range = rangeForDeleteBackward(text_, selection_);
  if (range.length == 0) return;
  edit(range, "");
}

CGRect UITextView::caretRectForPosition(std::size_t position) const {
  constexpr CGFloat kCaretWidth = 2;
  const std::size_t caret = std::min(position, Text::utf16Length(text_));
  const TextLayout& layout = textLayout();
  const CGPoint origin = textLayoutOrigin();
  CGFloat y = origin.y;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    const bool last = i + 1 == layout.lines.size();
    // A caret at a line's end belongs to that line unless the next starts there.
    const bool nextStartsHere = !last && layout.lines[i + 1].location == caret;
    // One between the halves of the line break after it ("\r\n") stands at
    // its end too; past the last line's break is the empty line below.
    const std::size_t breakEnd = last ? Text::utf16Length(text_) : layout.lines[i + 1].location;
    const bool insideBreak = caret > line.end && caret < breakEnd;
    if (caret >= line.location && (caret <= line.end || insideBreak) && !nextStartsHere) {
      CGFloat x = 0;
      for (const TextGlyphBox& box : line.glyphs) {
        if (box.location >= caret) break;
        x = box.x + box.width;
      }
      return CGRectMake(origin.x + x, y, kCaretWidth, font_.lineHeight());
    }
    y += line.height + layout.lineSpacing;
  }
  // An empty text, or the empty line after a final line feed.
  return CGRectMake(origin.x, y, kCaretWidth, font_.lineHeight());
}

CGSize UITextView::sizeThatFits(CGSize size) const {
  const CGFloat padding = 2 * kLineFragmentPadding + inset_.left + inset_.right;
  if (size.width > 0 && size.width == bounds().size.width) {
    return {std::ceil(size.width - 1e-9), fittingHeight(textLayout())};
  }
  const CGFloat textWidth = size.width > 0 ? size.width - padding : 0;
  const auto mode = NSLineBreakMode::ByWordWrapping;
  const TextLayout layout = attributedText_ ? TextMetrics::layout(*attributedText_, font_, textWidth, 0, mode)
                                            : TextMetrics::layout(text_, font_, textWidth, 0, mode);
  const CGFloat width = size.width > 0 ? size.width : layout.size.width + padding;
  return {std::ceil(width - 1e-9), fittingHeight(layout)};
}

bool UITextView::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
  if (editable_ && UITapGestureRecognizer::isSingleTapOfAnotherView(recognizer, *this)) return false;
  return UIScrollView::gestureRecognizerShouldBegin(recognizer);
}

// A text view keeps its touches (they place the caret), so the views behind
// it never see them.
void UITextView::touchesBegan(const UITouchSet&, UIEvent*) {}
void UITextView::touchesMoved(const UITouchSet&, UIEvent*) {}
void UITextView::touchesCancelled(const UITouchSet&, UIEvent*) {}

void UITextView::touchesEnded(const UITouchSet& touches, UIEvent*) {
  if (touches.empty()) return;
  // In the content, where the text stays put whatever scrolls once editing
  // begins (the keyboard coming up).
  const CGPoint point = touches.front()->locationInView(self());
  if (!CGRectContainsPoint(bounds(), point)) return;
  if (!isFirstResponder() && !becomeFirstResponder()) return;
  // The caret where the finger lifted, in the text as editing found it (a
  // placeholder gone), and its line in sight.
  marked_.reset();
  setSelectedRange(NSMakeRange(closestPositionToPoint(point), 0));
}

std::size_t UITextView::closestPositionToPoint(CGPoint point) const {
  // The layout the caret and the draw read, so the tapped boundary is the
  // one drawn under the finger.
  const CGPoint origin = textLayoutOrigin();
  return characterIndexAtPoint(textLayout(), text_, font_, CGPointMake(point.x - origin.x, point.y - origin.y));
}

void UITextView::drawRect(CGRect rect) {
  (void)rect;
  const auto context = UIGraphicsGetCurrentContext();
  if (!context || text_.empty()) return;
  const TextLayout& layout = textLayout();
  const CGPoint origin = textLayoutOrigin();
  NSTextAttributes defaults;
  defaults.font = font_;
  defaults.foregroundColor = textColor_;
  TextDrawing::drawLayout(*context, layout, CGRectMake(origin.x, origin.y, textWidth(), layout.size.height),
                          alignment_, defaults, attributedText_ ? &*attributedText_ : nullptr);
}

}  // namespace kelvo
