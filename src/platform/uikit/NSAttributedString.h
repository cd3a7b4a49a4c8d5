// Text with attributes over ranges: font, foreground colour, paragraph style,
// underline, strike-through, run delegates and custom attributes. Ranges are in UTF-16 units. Attributes added later win
// where ranges overlap; an attribute nobody set is empty (the view's own
// font or colour applies). Also the mutable form (the same class). A plain
// value; main thread only when shared.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/NSParagraphStyle.h"
#include "platform/uikit/NSRange.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"

namespace kelvo {

enum NSUnderlineStyle : int { NSUnderlineStyleNone = 0, NSUnderlineStyleSingle = 1, NSUnderlineStyleThick = 2,
                              NSUnderlineStyleDouble = 9 };

class CTRunDelegate;

// The attribute dictionary of the platform, as a struct of optional slots.
struct NSTextAttributes {
  std::optional<UIFont> font;
  std::optional<UIColor> foregroundColor;
  std::optional<UIColor> backgroundColor;
  std::optional<NSParagraphStyle> paragraphStyle;
  std::optional<int> underlineStyle;
  // An NSUnderlineStyle value for the line through the text.
  std::optional<int> strikethroughStyle;
  // The text layout measures a character carrying a run delegate as the
  // delegate says (its ascent, descent and width) and draws nothing for it.
  std::shared_ptr<CTRunDelegate> runDelegate;
  // Attributes of the caller's own, keyed by name; compared by identity. The
  // layout carries them to its runs and otherwise ignores them.
  std::map<std::string, std::shared_ptr<void>> custom;

  // Slots set in `other` replace these.
  void merge(const NSTextAttributes& other);
  bool operator==(const NSTextAttributes&) const = default;
};

class NSAttributedString {
 public:
  NSAttributedString() = default;
  explicit NSAttributedString(std::string text, NSTextAttributes attributes = {});

  const std::string& string() const { return text_; }
  // In UTF-16 units.
  std::size_t length() const { return length_; }

  // The attributes in effect at UTF-16 index `index` (empty past the end).
  NSTextAttributes attributesAtIndex(std::size_t index) const;
  // The same, and in `effectiveRange` a range around `index` over which the
  // attributes stay the same (not always the longest such range).
  NSTextAttributes attributesAtIndex(std::size_t index, NSRange& effectiveRange) const;
  // What text layout reads at `index`, without copying the other slots:
  // the font in effect (null when none is set; it points into this string
  // and stays valid until the string changes) and the run delegate, with
  // `effectiveRange` as attributesAtIndex gives it.
  struct LayoutAttributes {
    const UIFont* font = nullptr;
    std::shared_ptr<CTRunDelegate> runDelegate;
  };
  LayoutAttributes layoutAttributesAtIndex(std::size_t index, NSRange& effectiveRange) const;

  // Adds the set slots of `attributes` over `range` (clamped to the text).
  void addAttributes(const NSTextAttributes& attributes, NSRange range);
  // Replaces every attribute over `range` with `attributes`.
  void setAttributes(const NSTextAttributes& attributes, NSRange range);
  void addFont(const UIFont& font, NSRange range);
  void addForegroundColor(const UIColor& color, NSRange range);
  void addParagraphStyle(const NSParagraphStyle& style, NSRange range);
  void addUnderlineStyle(int style, NSRange range);
  void addStrikethroughStyle(int style, NSRange range);
  void addRunDelegate(std::shared_ptr<CTRunDelegate> delegate, NSRange range);
  void addCustomAttribute(const std::string& name, std::shared_ptr<void> value, NSRange range);
  void appendAttributedString(const NSAttributedString& other);
  // The same as appending NSAttributedString(text, attributes), without
  // making it first.
  void appendString(std::string_view text, const NSTextAttributes& attributes = {});
  // Replaces the units in `range` with `text`, which takes the attributes of
  // the first replaced unit (or of the unit before, at an insertion point).
  void replaceCharactersInRange(NSRange range, const std::string& text);

  // The paragraph style of the first character, or the default.
  NSParagraphStyle firstParagraphStyle() const;

  bool operator==(const NSAttributedString&) const = default;

 private:
  NSRange effectiveRangeAt(std::size_t index) const;

  struct Run {
    NSRange range;
    NSTextAttributes attributes;
    // Clears the slots of earlier runs before applying its own.
    bool replaces = false;
    bool operator==(const Run&) const = default;
  };

  std::string text_;
  std::size_t length_ = 0;
  std::vector<Run> runs_;
};

using NSMutableAttributedString = NSAttributedString;

}  // namespace kelvo
