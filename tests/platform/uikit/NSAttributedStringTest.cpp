// Attributed text built run by run: appending a string with attributes
// reads exactly as appending an attributed string made of it, also where
// equal neighbours share one run and attributes are laid over them later;
// the layout lookup sees the same font and run delegate as the full one.
#include "platform/uikit/NSAttributedString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace kelvo
