// Attributed text built run by run: appending a string with attributes
// reads exactly as appending an attributed string made of it, also where
// equal neighbours share one run and attributes are laid over them later;
// the layout lookup sees the same font and run delegate as the full one.
#include "platform/uikit/NSAttributedString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/CTRunDelegate.h"

namespace kelvo {
namespace {

struct Stretch {
  std::string text;
  NSTextAttributes attributes;
};

NSTextAttributes withFont(CGFloat size) {
  NSTextAttributes a;
  a.font = UIFont::systemFontOfSize(size);
  return a;
}

NSTextAttributes underlined() {
  NSTextAttributes a;
  a.underlineStyle = 1;
  return a;
}

TEST(NSAttributedString, AppendingStringsReadsAsAppendingAttributedStrings) {
  struct Row {
    const char* name;
    std::vector<Stretch> runs;
  };
  const auto delegate = CTRunDelegate::create({[] { return 1.0; }, [] { return 1.0; }, [] { return 1.0; }});
  NSTextAttributes picture;
  picture.runDelegate = delegate;
  const std::vector<Row> rows = {
      {"plain runs", {{"ab", {}}, {"文字", {}}, {"c", {}}}},
      {"a styled run between plain ones", {{"ab", {}}, {"cd", underlined()}, {"ef", {}}}},
      {"equal styled runs", {{"ab", withFont(20)}, {"cd", withFont(20)}, {"ef", withFont(9)}}},
      {"a picture between texts", {{"ab", {}}, {"\xEF\xBF\xBC", picture}, {"c", {}}}},
      {"an empty run", {{"ab", underlined()}, {"", {}}, {"c", underlined()}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NSAttributedString direct;
    NSAttributedString made;
    for (const Stretch& run : row.runs) {
      direct.appendString(run.text, run.attributes);
      made.appendAttributedString(NSAttributedString(run.text, run.attributes));
    }
    // Laid over everything, and over a part, afterwards.
    for (NSAttributedString* text : {&direct, &made}) {
      text->addForegroundColor(UIColor::redColor(), NSMakeRange(0, text->length()));
      text->addFont(UIFont::boldSystemFontOfSize(11), NSMakeRange(1, 2));
    }
    ASSERT_EQ(direct.string(), made.string());
    ASSERT_EQ(direct.length(), made.length());
    for (std::size_t i = 0; i < made.length(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(direct.attributesAtIndex(i), made.attributesAtIndex(i));
      NSRange range;
      const auto layout = direct.layoutAttributesAtIndex(i, range);
      const NSTextAttributes full = made.attributesAtIndex(i);
      EXPECT_EQ(layout.font ? std::optional<UIFont>(*layout.font) : std::nullopt, full.font);
      EXPECT_EQ(layout.runDelegate, full.runDelegate);
      EXPECT_LE(range.location, i);
      EXPECT_GT(NSMaxRange(range), i);
    }
  }
}

// A replacement inside the text keeps the length what the stored text
// measures; an end inside a surrogate pair keeps the whole pair (UTF-8
// cannot hold half of it); the attributes around follow.
TEST(NSAttributedString, ReplacingKeepsTheLengthTheTextMeasures) {
  struct Row {
    const char* name;
    NSRange range;
    std::string replacement;
    std::string result;
  };
  const Row rows[] = {
      {"an end inside the pair", NSMakeRange(0, 2), "", "\xF0\x9F\x98\x80" "b"},
      {"a start inside the pair", NSMakeRange(2, 2), "x", "a" "x"},
      {"the whole pair", NSMakeRange(1, 2), "\xE4\xB8\x80", "a\xE4\xB8\x80" "b"},
      {"an insertion at the end", NSMakeRange(4, 0), "\xF0\x9F\x98\x81", "a\xF0\x9F\x98\x80" "b\xF0\x9F\x98\x81"},
      {"everything", NSMakeRange(0, 4), "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NSAttributedString text("a\xF0\x9F\x98\x80" "b");
    text.addUnderlineStyle(NSUnderlineStyleSingle, NSMakeRange(3, 1));
    text.replaceCharactersInRange(row.range, row.replacement);
    EXPECT_EQ(text.string(), row.result);
    EXPECT_EQ(text.length(), Text::utf16Length(row.result));
    // Nothing is styled past the end, and the "b" keeps its underline.
    EXPECT_FALSE(text.attributesAtIndex(text.length()).underlineStyle);
    if (row.result.ends_with("b")) {
      EXPECT_EQ(text.attributesAtIndex(text.length() - 1).underlineStyle, 1);
    }
  }
}

// A range outside the text is a programming error, as on the phone; the
// text is left as it was.
TEST(NSAttributedString, ARangeOutsideTheTextIsRefused) {
  const NSRange rows[] = {NSMakeRange(5, 0), NSMakeRange(5, NSNotFound), NSMakeRange(1, NSNotFound),
                          NSMakeRange(3, 2), NSMakeRange(NSNotFound, 1)};
  for (const NSRange& range : rows) {
    SCOPED_TRACE(std::to_string(range.location) + ", " + std::to_string(range.length));
    NSAttributedString text("a\xF0\x9F\x98\x80" "b");
    try {
      text.replaceCharactersInRange(range, "x");
      ADD_FAILURE() << "not refused";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), kRangeException);
    }
    EXPECT_EQ(text.string(), "a\xF0\x9F\x98\x80" "b");
    EXPECT_EQ(text.length(), 4u);
  }
}

}  // namespace
}  // namespace kelvo
