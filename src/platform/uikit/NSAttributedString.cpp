/*
 * Keeps the text as UTF-8, with its UTF-16 length and a log of runs, each adding or replacing
 * attributes over a range. Reading an index replays, in order, every run that covers it: a
 * replacing run clears what came before, and other runs merge in. Edits only append runs, except
 * replaceCharactersInRange, which remaps every run to the new text. Effective ranges come from the
 * nearest run edges around an index.
 */
#include "platform/uikit/NSAttributedString.h"

#include <algorithm>
#include <string>

#include "platform/foundation/Exception.h"
#include "platform/foundation/TextReplacement.h"

namespace kelvo {

// Each slot is overwritten on its own; custom attributes merge name by name, so a later run with
// one custom name keeps the others.
void NSTextAttributes::merge(const NSTextAttributes& other) {
  if (other.font) font = other.font;
  if (other.foregroundColor) foregroundColor = other.foregroundColor;
  if (other.backgroundColor) backgroundColor = other.backgroundColor;
  if (other.paragraphStyle) paragraphStyle = other.paragraphStyle;
  if (other.underlineStyle) underlineStyle = other.underlineStyle;
  if (other.strikethroughStyle) strikethroughStyle = other.strikethroughStyle;
  if (other.runDelegate) runDelegate = other.runDelegate;
  for (const auto& [name, value] : other.custom) custom[name] = value;
}

NSAttributedString::NSAttributedString(std::string text, NSTextAttributes attributes)
    : text_(std::move(text)), length_(Text::utf16Length(text_)) {
  // An empty text gets no run, so every read returns empty attributes.
  if (length_ > 0) runs_.push_back(Run{NSMakeRange(0, length_), std::move(attributes), true});
}

NSTextAttributes NSAttributedString::attributesAtIndex(std::size_t index) const {
  NSTextAttributes result;
  if (index >= length_) return result;
  for (const auto& run : runs_) {
    if (index < run.range.location || index >= NSMaxRange(run.range)) continue;
    // Say bold is added over 0 to 5, then red is set (replacing) over 2 to 4. Index 3 clears the
    // bold and reads red only, while index 1 reads bold.
    if (run.replaces) result = NSTextAttributes{};
    result.merge(run.attributes);
  }
  return result;
}

NSRange NSAttributedString::effectiveRangeAt(std::size_t index) const {
  // Between the nearest run edges on either side nothing changes.
  std::size_t start = 0;
  std::size_t end = length_;
  for (const auto& run : runs_) {
    for (const std::size_t edge : {run.range.location, NSMaxRange(run.range)}) {
      // Each run gives both its start and its end as edges. With runs over 0 to 10 and 4 to 6,
      // index 5 gets start 4 and end 6.
      if (edge <= index) start = std::max(start, edge);
      if (edge > index) end = std::min(end, edge);
    }
  }
  // At or past the end, the range is empty and sits at the index itself.
  return index < length_ ? NSMakeRange(start, end - start) : NSMakeRange(index, 0);
}

NSTextAttributes NSAttributedString::attributesAtIndex(std::size_t index, NSRange& effectiveRange) const {
  effectiveRange = effectiveRangeAt(index);
  return attributesAtIndex(index);
}

NSAttributedString::LayoutAttributes NSAttributedString::layoutAttributesAtIndex(std::size_t index,
                                                                                 NSRange& effectiveRange) const {
  effectiveRange = effectiveRangeAt(index);
  LayoutAttributes result;
  if (index >= length_) return result;
  for (const auto& run : runs_) {
    if (index < run.range.location || index >= NSMaxRange(run.range)) continue;
    if (run.replaces) result = LayoutAttributes{};
    if (run.attributes.font) result.font = &*run.attributes.font;
    if (run.attributes.runDelegate) result.runDelegate = run.attributes.runDelegate;
  }
  return result;
}

void NSAttributedString::addAttributes(const NSTextAttributes& attributes, NSRange range) {
  // Both ends are clamped to the length. On a 10-unit text, location 8 with length 5 covers 8 to
  // 10; a range starting past the end adds nothing.
  const std::size_t start = std::min(range.location, length_);
  const std::size_t end = std::min(range.location + range.length, length_);
  if (end <= start) return;
  runs_.push_back(Run{NSMakeRange(start, end - start), attributes, false});
}

void NSAttributedString::setAttributes(const NSTextAttributes& attributes, NSRange range) {
  const std::size_t start = std::min(range.location, length_);
  const std::size_t end = std::min(range.location + range.length, length_);
  if (end <= start) return;
  runs_.push_back(Run{NSMakeRange(start, end - start), attributes, true});
}

void NSAttributedString::addFont(const UIFont& font, NSRange range) {
  NSTextAttributes a;
  a.font = font;
  addAttributes(a, range);
}

void NSAttributedString::addForegroundColor(const UIColor& color, NSRange range) {
  NSTextAttributes a;
  a.foregroundColor = color;
  addAttributes(a, range);
}

void NSAttributedString::addParagraphStyle(const NSParagraphStyle& style, NSRange range) {
  NSTextAttributes a;
  a.paragraphStyle = style;
  addAttributes(a, range);
}

void NSAttributedString::addUnderlineStyle(int style, NSRange range) {
  NSTextAttributes a;
  a.underlineStyle = style;
  addAttributes(a, range);
}

void NSAttributedString::addStrikethroughStyle(int style, NSRange range) {
  NSTextAttributes a;
  a.strikethroughStyle = style;
  addAttributes(a, range);
}

void NSAttributedString::addRunDelegate(std::shared_ptr<CTRunDelegate> delegate, NSRange range) {
  NSTextAttributes a;
  a.runDelegate = std::move(delegate);
  addAttributes(a, range);
}

void NSAttributedString::addCustomAttribute(const std::string& name, std::shared_ptr<void> value, NSRange range) {
  NSTextAttributes a;
  a.custom[name] = std::move(value);
  addAttributes(a, range);
}

// The runs of `other` keep their order and their replaces flag, shifted by the old length, so the
// appended part reads as it did in `other`.
void NSAttributedString::appendAttributedString(const NSAttributedString& other) {
  const std::size_t offset = length_;
  text_ += other.text_;
  length_ += other.length_;
  for (auto run : other.runs_) {
    run.range.location += offset;
    runs_.push_back(std::move(run));
  }
}

void NSAttributedString::appendString(std::string_view text, const NSTextAttributes& attributes) {
  const std::size_t added = Text::utf16Length(text);
  if (added == 0) return;
  const std::size_t offset = length_;
  text_ += text;
  length_ += added;
  // A stretch styled as the one before it widens that run: nothing was laid
  // over the last run of the log, so the result reads the same.
  if (!runs_.empty()) {
    Run& last = runs_.back();
    if (last.replaces && NSMaxRange(last.range) == offset && last.attributes == attributes) {
      last.range.length += added;
      return;
    }
  }
  runs_.push_back(Run{NSMakeRange(offset, added), attributes, true});
}

void NSAttributedString::replaceCharactersInRange(NSRange range, const std::string& text) {
  // Written as a subtraction, after checking the location, so a large location plus length cannot
  // wrap round.
  if (range.location > length_ || range.length > length_ - range.location) {
    throw Exception(kRangeException, "replaceCharactersInRange: range {" + std::to_string(range.location) + ", " +
                                         std::to_string(range.length) + "} out of bounds; string length " +
                                         std::to_string(length_));
  }
  // The text is held as UTF-8, which cannot keep half a surrogate pair: an
  // end inside a pair moves back to before it, as the text replacement
  // itself does, so the runs and the length follow the text actually kept.
  const std::size_t start = Text::replacementCutIndex(text_, range.location);
  const std::size_t end = std::max(start, Text::replacementCutIndex(text_, NSMaxRange(range)));
  // Read before the text changes: the first replaced unit, or at an insertion the unit before it.
  // Inserting at 0 reads unit 0; on an empty text it reads past the end and gets empty attributes.
  const NSTextAttributes inherited =
      attributesAtIndex(end > start ? start : (start > 0 ? start - 1 : 0));
  const std::size_t inserted = Text::utf16Length(text);
  text_ = Text::replacingUtf16Range(text_, start, end - start, text);
  length_ = Text::utf16Length(text_);
  // Maps old positions to new ones: before the cut they stay, inside it they collapse to start,
  // and after it they shift. Replacing 2 to 5 with 1 unit moves 7 to 7 - 3 + 1 = 5.
  auto map = [&](std::size_t p) {
    if (p <= start) return p;
    if (p < end) return start;
    return p - (end - start) + inserted;
  };
  std::vector<Run> runs;
  for (auto run : runs_) {
    const std::size_t a = map(run.range.location);
    const std::size_t b = map(NSMaxRange(run.range));
    // A run that lay wholly inside the replaced units ends up empty and is dropped.
    if (b <= a) continue;
    run.range = NSMakeRange(a, b - a);
    runs.push_back(std::move(run));
  }
  runs_ = std::move(runs);
  // The inserted text gets the inherited attributes as one replacing run on top, so a run
  // stretched across the cut does not style it.
  if (inserted > 0) runs_.push_back(Run{NSMakeRange(start, inserted), inherited, true});
}

NSParagraphStyle NSAttributedString::firstParagraphStyle() const {
  const NSParagraphStyle* style = nullptr;
  if (length_ == 0) return NSParagraphStyle{};
  for (const auto& run : runs_) {
    // Only runs that start at 0 cover the first character; replaying them in order gives its
    // style.
    if (run.range.location > 0 || run.range.length == 0) continue;
    if (run.replaces) style = nullptr;
    if (run.attributes.paragraphStyle) style = &*run.attributes.paragraphStyle;
  }
  return style ? *style : NSParagraphStyle{};
}

}  // namespace kelvo
