/*
 * Keeps an ordered list of segments, each with a title, an enabled flag and an optional fixed
 * width, plus the selected index, which is either a valid index or UISegmentedControlNoSegment.
 * Inserting and removing segments shift the selected index so it keeps pointing at the same
 * segment. Segment widths are worked out from the bounds each time they are asked for. Hit-testing
 * (segmentAtX), the touch end and drawing all walk the segments left to right with those widths,
 * so all three agree on where each segment lies.
 */
#include "platform/uikit/UISegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/TextDrawing.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {

// Gives the control the fixed height and a zero width first; sizeToFit then sets the width to the
// titles.
std::shared_ptr<UISegmentedControl> UISegmentedControl::create(std::vector<std::string> items) {
  auto control = make<UISegmentedControl>(CGRectZero);
  for (auto& item : items) control->segments_.push_back(Segment{std::move(item)});
  control->setFrame(CGRectMake(0, 0, 0, kHeight));
  control->sizeToFit();
  return control;
}

std::string UISegmentedControl::titleForSegmentAtIndex(int index) const {
  if (index < 0 || index >= numberOfSegments()) return {};
  return segments_[static_cast<std::size_t>(index)].title;
}

void UISegmentedControl::setTitle(const std::string& title, int index) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_[static_cast<std::size_t>(index)].title = title;
}

void UISegmentedControl::insertSegmentWithTitle(const std::string& title, int index, bool) {
  // Clamping makes an out-of-range index append at the end or insert at the front instead of being
  // ignored.
  index = std::clamp(index, 0, numberOfSegments());
  segments_.insert(segments_.begin() + index, Segment{title});
  // The selected segment moves one place right when something is inserted at or before it, e.g.
  // inserting at 1 while 2 is selected selects 3. NoSegment (-1) is never at or after an index, so
  // it stays -1.
  if (selected_ >= index) ++selected_;
}

void UISegmentedControl::removeSegmentAtIndex(int index, bool) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_.erase(segments_.begin() + index);
  // Removing the selected segment clears the selection; removing one before it shifts the index
  // down by one.
  if (selected_ == index) {
    selected_ = UISegmentedControlNoSegment;
  } else if (selected_ > index) {
    --selected_;
  }
}

void UISegmentedControl::removeAllSegments() {
  segments_.clear();
  selected_ = UISegmentedControlNoSegment;
}

void UISegmentedControl::setSelectedSegmentIndex(int index) {
  selected_ = index >= 0 && index < numberOfSegments() ? index : UISegmentedControlNoSegment;
}

void UISegmentedControl::setEnabled(bool enabled, int segment) {
  if (segment < 0 || segment >= numberOfSegments()) return;
  segments_[static_cast<std::size_t>(segment)].enabled = enabled;
}

bool UISegmentedControl::isEnabledForSegmentAtIndex(int segment) const {
  if (segment < 0 || segment >= numberOfSegments()) return false;
  return segments_[static_cast<std::size_t>(segment)].enabled;
}

void UISegmentedControl::setWidth(CGFloat width, int segment) {
  if (segment < 0 || segment >= numberOfSegments()) return;
  // Negative widths become 0, which means the segment shares the leftover width.
  segments_[static_cast<std::size_t>(segment)].width = std::max<CGFloat>(0, width);
}

CGFloat UISegmentedControl::widthForSegmentAtIndex(int segment) const {
  if (segment < 0 || segment >= numberOfSegments()) return 0;
  const auto& s = segments_[static_cast<std::size_t>(segment)];
  // Automatic segments split equally whatever the fixed segments leave. For example, bounds 300
  // with one 60-point segment and two automatic ones gives (300 - 60) / 2 = 120 each. When the
  // fixed widths exceed the bounds, automatic segments get 0.
  if (s.width > 0) return s.width;
  CGFloat fixed = 0;
  int automatic = 0;
  for (const auto& other : segments_) {
    if (other.width > 0) {
      fixed += other.width;
    } else {
      ++automatic;
    }
  }
  return automatic > 0 ? std::max<CGFloat>(0, bounds().size.width - fixed) / automatic : 0;
}

int UISegmentedControl::segmentAtX(CGFloat x) const {
  CGFloat left = 0;
  for (int i = 0; i < numberOfSegments(); ++i) {
    const CGFloat w = widthForSegmentAtIndex(i);
    // Each segment's range includes its left edge and excludes its right, so a boundary belongs to
    // the segment on its right. Zero-width segments are never hit, and x past the last segment
    // gives -1.
    if (x >= left && x < left + w) return i;
    left += w;
  }
  return -1;
}

CGSize UISegmentedControl::sizeThatFits(CGSize) const {
  // Each automatic segment as wide as the widest title plus 10 points each
  // side, in the 13-point system font.
  CGFloat widest = 0;
  for (const auto& s : segments_) {
    widest = std::max(widest, TextMetrics::widthOfString(s.title, UIFont::systemFontOfSize(13)));
  }
  CGFloat width = 0;
  // The tiny epsilon stops floating-point noise from adding a whole point. A measured width of
  // 40.0000000001 becomes 40, plus 20 for the padding.
  for (const auto& s : segments_) width += s.width > 0 ? s.width : std::ceil(widest - 1e-9) + 20;
  return {width, kHeight};
}

std::string UISegmentedControl::inspectionText() const {
  std::string text;
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (i > 0) text += "|";
    text += segments_[i].title;
  }
  return text;
}

void UISegmentedControl::endTrackingWithTouch(UITouch* touch, UIEvent*) {
  // Only a touch that lifts inside the control counts. The segment is chosen by where the finger
  // lifted, not where it went down.
  if (!touch || !isTouchInside()) return;
  const int index = segmentAtX(touch->locationInView(self()).x);
  if (index < 0 || !isEnabledForSegmentAtIndex(index)) return;
  // A momentary control sends ValueChanged on every tap of an enabled segment, even the same one
  // twice, and keeps nothing selected.
  if (momentary_) {
    selected_ = UISegmentedControlNoSegment;
    sendActionsForControlEvents(UIControlEventValueChanged);
    return;
  }
  // A tap on the already selected segment sends nothing.
  if (index == selected_) return;
  selected_ = index;
  sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISegmentedControl::drawRect(CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context) return;
  const UIColor tint = tintColor();
  const CGColorRGBA tintRGBA{tint.red(), tint.green(), tint.blue(), tint.alpha()};
  const UIFont font = UIFont::systemFontOfSize(13);
  CGFloat left = rect.origin.x;
  for (int i = 0; i < numberOfSegments(); ++i) {
    const CGFloat w = widthForSegmentAtIndex(i);
    const CGRect segment = CGRectMake(left, rect.origin.y, w, rect.size.height);
    const bool selected = i == selected_;
    if (selected) {
      context->saveGState();
      context->beginPath();
      // The selected fill is clipped to the same rounded outline that is stroked at the end, so
      // the first and last segments get rounded outer corners.
      context->addRoundedRect(CGRectInset(rect, 0.5, 0.5), 4);
      context->clip();
      context->setFillColor(tintRGBA);
      context->fillRect(segment);
      context->restoreGState();
    } else if (i > 0) {
      context->setFillColor(tintRGBA);
      context->fillRect(CGRectMake(left - 0.5, rect.origin.y, 1, rect.size.height));
    }
    const Segment& s = segments_[static_cast<std::size_t>(i)];
    // Titles are laid out on one line, 2 points in from each side of the segment, and truncated at
    // the tail.
    const TextLayout layout = TextMetrics::layout(s.title, font, w - 4, 1, NSLineBreakMode::ByTruncatingTail);
    NSTextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor =
        selected ? UIColor::whiteColor() : UIColor::colorWithRed(tint.red(), tint.green(), tint.blue(),
                                                                 tint.alpha() * (s.enabled ? 1 : 0.4));
    TextDrawing::drawLayout(*context, layout,
                            CGRectMake(left + 2, CGRectGetMidY(segment) - font.lineHeight() / 2, w - 4,
                                       font.lineHeight()),
                            NSTextAlignment::Center, attributes);
    left += w;
  }
  // The outline is stroked last so it lies on top of the fills and the titles.
  context->setStrokeColor(tintRGBA);
  context->setLineWidth(1);
  context->beginPath();
  context->addRoundedRect(CGRectInset(rect, 0.5, 0.5), 4);
  context->strokePath();
}

}  // namespace kelvo
