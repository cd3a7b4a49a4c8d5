#include "platform/uikit/UILabel.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/ShownText.h"
#include "platform/uikit/TextDrawing.h"
#include "platform/uikit/UIGraphics.h"

namespace kelvo {

namespace {

CGFloat roundUp(CGFloat v) { return std::ceil(v - 1e-9); }

}  // namespace

void UILabel::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setUserInteractionEnabled(false);
  setOpaque(false);
}

// A text is kept and shown without NUL and without the controls that embed,
// override or isolate a direction: a name cannot turn round what follows it.
void UILabel::setText(const std::string& text) {
  text_ = shownText(text);
  attributedText_.reset();
  setNeedsDisplay();
}

void UILabel::setAttributedText(std::optional<NSAttributedString> text) {
  if (text) text = shownText(std::move(*text));
  text_ = text ? text->string() : std::string();
  attributedText_ = std::move(text);
  setNeedsDisplay();
}

void UILabel::setFont(const UIFont& font) {
  font_ = font;
  setNeedsDisplay();
}

void UILabel::setNumberOfLines(int lines) {
  numberOfLines_ = lines < 0 ? 0 : lines;
  setNeedsDisplay();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
  lineBreakMode_ = mode;
  setNeedsDisplay();
}

void UILabel::setPreferredMaxLayoutWidth(CGFloat width) { preferredMaxLayoutWidth_ = width; }

TextLayout UILabel::measure(CGFloat width, int lines) const {
  const NSLineBreakMode mode = lineBreakMode_;
  if (attributedText_) {
    return TextMetrics::layout(*attributedText_, font_, width, lines, mode);
  }
  return TextMetrics::layout(text_, font_, width, lines, mode);
}

CGSize UILabel::sizeThatFits(CGSize size) const {
  const CGFloat width = numberOfLines_ == 1 ? 0 : size.width;
  const TextLayout layout = measure(width, numberOfLines_);
  return {roundUp(layout.size.width), roundUp(layout.size.height)};
}

CGSize UILabel::intrinsicContentSize() const {
  const CGFloat width = numberOfLines_ == 1 ? 0 : preferredMaxLayoutWidth_;
  const TextLayout layout = measure(width, numberOfLines_);
  return {roundUp(layout.size.width), roundUp(layout.size.height)};
}

CGRect UILabel::textRectForBounds(CGRect bounds, int numberOfLines) const {
  const TextLayout layout = measure(bounds.size.width, numberOfLines);
  const CGFloat w = std::min(roundUp(layout.size.width), bounds.size.width);
  const CGFloat h = std::min(roundUp(layout.size.height), bounds.size.height);
  CGFloat x = bounds.origin.x;
  if (alignment_ == NSTextAlignment::Center) x += (bounds.size.width - w) / 2;
  if (alignment_ == NSTextAlignment::Right) x += bounds.size.width - w;
  return CGRectMake(x, bounds.origin.y + (bounds.size.height - h) / 2, w, h);
}

TextLayout UILabel::layoutInBounds() const {
  // Lines that do not fit the height are not shown either.
  int lines = numberOfLines_;
  const CGFloat lineHeight = font_.lineHeight();
  if (bounds().size.height > 0 && lineHeight > 0) {
    const int fit = std::max(1, static_cast<int>(std::floor(bounds().size.height / lineHeight + 1e-9)));
    if (lines == 0 || fit < lines) lines = fit;
  }
  return measure(bounds().size.width, lines);
}

void UILabel::drawRect(CGRect rect) {
  (void)rect;
  const CGRect own = bounds();
  // The text rect of the lines actually shown: a label too low for all its
  // lines centres the ones it keeps.
  const TextLayout shown = layoutInBounds();
  const CGFloat h = std::min(roundUp(shown.size.height), own.size.height);
  // Laid out once a drawing: drawTextInRect takes these lines.
  shownLayout_ = &shown;
  drawTextInRect(CGRectMake(own.origin.x, own.origin.y + (own.size.height - h) / 2, own.size.width, h));
  shownLayout_ = nullptr;
}

void UILabel::drawTextInRect(CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context || text_.empty()) return;
  std::optional<TextLayout> own;
  if (!shownLayout_) own = layoutInBounds();
  const TextLayout& layout = shownLayout_ ? *shownLayout_ : *own;
  NSTextAttributes defaults;
  defaults.font = font_;
  defaults.foregroundColor = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
  const NSAttributedString* attributed = attributedText_ ? &*attributedText_ : nullptr;
  if (shadowColor_ && shadowColor_->alpha() > 0) {
    NSTextAttributes shadow = defaults;
    shadow.foregroundColor = *shadowColor_;
    // The shadow takes one colour whatever the runs say.
    NSAttributedString plain;
    if (attributed) {
      plain = *attributed;
      NSTextAttributes colour;
      colour.foregroundColor = *shadowColor_;
      plain.addAttributes(colour, NSMakeRange(0, plain.length()));
    }
    TextDrawing::drawLayout(*context, layout, CGRectOffset(rect, shadowOffset_.width, shadowOffset_.height),
                            textAlignment(), shadow, attributed ? &plain : nullptr);
  }
  TextDrawing::drawLayout(*context, layout, rect, alignment_, defaults, attributed);
}

}  // namespace kelvo
