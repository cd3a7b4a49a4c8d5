// What a view draws of a text from elsewhere: NUL and the direction
// controls are dropped, decided on characters, so bytes that are not UTF-8
// become U+FFFD and never join into a control once a NUL between them goes.
#include "platform/uikit/ShownText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Text.h"

namespace kelvo {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

TEST(ShownText, DropsNulAndDirectionControlsAfterMendingBrokenBytes) {
  struct Row {
    const char* name;
    std::string text;
    std::string shown;
  };
  const std::string fffd = kReplacement;
  const Row rows[] = {
      {"plain text", "名字 abc", "名字 abc"},
      {"a right-to-left override", "a\xE2\x80\xAE" "b", "ab"},
      {"an isolate", "a\xE2\x81\xA6" "b\xE2\x81\xA9", "ab"},
      {"a NUL", std::string("a\0b", 3), "ab"},
      {"a NUL inside a broken override", std::string("\xE2\x80\0\xAE", 4), fffd + fffd},
      {"a lone continuation byte", "a\x80" "b", "a" + fffd + "b"},
      {"a cut sequence at the end", "a\xE2\x80", "a" + fffd},
      {"a neighbour of the override that is no control", "\xE2\x80\xA9", "\xE2\x80\xA9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string shown = shownText(row.text);
    EXPECT_EQ(shown, row.shown);
    EXPECT_TRUE(Text::isValidUtf8(shown));

    // The attributed form keeps each remaining character's attributes.
    NSAttributedString attributed(row.text);
    attributed.addUnderlineStyle(NSUnderlineStyleSingle, NSMakeRange(0, attributed.length()));
    const NSAttributedString shownAttributed = shownText(attributed);
    EXPECT_EQ(shownAttributed.string(), row.shown);
    EXPECT_EQ(shownAttributed.length(), Text::utf16Length(row.shown));
    for (std::size_t i = 0; i < shownAttributed.length(); ++i) {
      EXPECT_EQ(shownAttributed.attributesAtIndex(i).underlineStyle, 1) << i;
    }
  }
}

}  // namespace
}  // namespace kelvo
