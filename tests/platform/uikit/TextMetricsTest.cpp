// The sizes below are worked out by hand from the model documented in
// TextMetrics.h, mostly at 10 points, where a wide character is 10, a letter
// 5, a digit 5.5, a space 2.5, punctuation (and "…") 3, and a line 12 high.
#include "platform/uikit/TextMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSStringDrawing.h"

namespace kelvo {
namespace {

constexpr double kTolerance = 1e-9;

struct LayoutCase {
  const char* name;
  std::string text;
  CGFloat fontSize;
  CGFloat width;
  int maxLines;
  NSLineBreakMode mode;
  std::vector<std::string> lines;
  CGSize size;
};

TEST(TextMetrics, LayoutMatchesTheDocumentedModel) {
  const auto word = NSLineBreakMode::ByWordWrapping;
  const auto chars = NSLineBreakMode::ByCharWrapping;
  const auto tail = NSLineBreakMode::ByTruncatingTail;
  const std::vector<LayoutCase> cases = {
      {"latin letters", "Hello", 10, 0, 0, word, {"Hello"}, {25, 12}},
      {"wide characters", "中文测试", 10, 0, 0, word, {"中文测试"}, {40, 12}},
      {"digits then a wide character", "2014年", 10, 0, 0, word, {"2014年"}, {32, 12}},
      {"punctuation and a space", "a, b!", 10, 0, 0, word, {"a, b!"}, {18.5, 12}},
      {"full-width punctuation is wide", "好，", 10, 0, 0, word, {"好，"}, {20, 12}},
      {"outside the basic plane is wide", "\U0001F600a", 10, 0, 0, word, {"\U0001F600a"}, {15, 12}},
      // 14 pt: 7 + 7 + 3.5 + 7.7; a line is 16.8 high.
      {"another size scales every advance", "Hi 2", 14, 0, 0, word, {"Hi 2"}, {25.2, 16.8}},
      {"empty text has no lines", "", 10, 100, 0, word, {}, {0, 0}},
      {"line breaks always break", "ab\ncd", 10, 0, 0, word, {"ab", "cd"}, {10, 24}},
      {"an empty paragraph is an empty line", "ab\r\n\ncd", 10, 0, 0, word, {"ab", "", "cd"}, {10, 36}},
      {"a final line break adds no line", "ab\n", 10, 0, 0, word, {"ab"}, {10, 12}},
      // "aaa bbb" is 32.5; the space after it makes 35, and "ccc" would end at 50.
      {"word wrap moves the word that does not fit", "aaa bbb ccc", 10, 40, 0, word, {"aaa bbb", "ccc"},
       {32.5, 24}},
      // The second "c" ends exactly at 40 and still fits.
      {"char wrap breaks before the character that does not fit", "aaa bbb ccc", 10, 40, 0, chars,
       {"aaa bbb c", "cc"}, {40, 24}},
      {"wide characters break anywhere", "一二三四五六七", 10, 35, 0, word, {"一二三", "四五六", "七"}, {30, 36}},
      {"latin after wide characters wraps as a word", "我们 love 学习", 10, 50, 0, word, {"我们 love", "学习"},
       {42.5, 24}},
      {"a word wider than the line breaks by character", "abcdefghij", 10, 22, 0, word, {"abcd", "efgh", "ij"},
       {20, 36}},
      {"trailing spaces hang", "ab   ", 10, 0, 0, word, {"ab"}, {10, 12}},
      {"spaces opening a paragraph count", "  ab", 10, 0, 0, word, {"  ab"}, {15, 12}},
      // One line: "Hello w" is 32.5 and with the ellipsis 35.5; "Hello wo…" would be 40.5.
      {"tail truncation of one line", "Hello world again", 10, 40, 1, tail, {"Hello w\u2026"}, {35.5, 12}},
      {"tail truncation of the last kept line", "aaa bbb ccc ddd eee", 10, 40, 2, tail,
       {"aaa bbb", "ccc ddd\u2026"}, {35.5, 24}},
      {"a text that fits is not truncated", "aaa bbb", 10, 40, 1, tail, {"aaa bbb"}, {32.5, 12}},
      {"later paragraphs dropped leave an ellipsis", "ab\ncd", 10, 0, 1, tail, {"ab\u2026"}, {13, 12}},
      {"wrapping modes drop lines without an ellipsis", "aaa bbb ccc", 10, 40, 1, word, {"aaa bbb"}, {32.5, 12}},
      // Not even "a" fits with the ellipsis in 7 points.
      {"too narrow for any character leaves the ellipsis", "abc", 10, 7, 1, tail, {"\u2026"}, {3, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TextLayout layout = TextMetrics::layout(c.text, UIFont::systemFontOfSize(c.fontSize), c.width, c.maxLines,
                                                  c.mode);
    std::vector<std::string> lines;
    for (const auto& line : layout.lines) lines.push_back(line.text);
    EXPECT_EQ(lines, c.lines);
    EXPECT_NEAR(layout.size.width, c.size.width, kTolerance);
    EXPECT_NEAR(layout.size.height, c.size.height, kTolerance);
  }
}

TEST(TextMetrics, SameInputGivesTheSameSizeEveryTime) {
  const std::string text = "今天的作业 is due at 8:30, 别忘了！ Homework #12 covers 第三章。";
  const auto font = UIFont::systemFontOfSize(13);
  const TextLayout first = TextMetrics::layout(text, font, 120, 0, NSLineBreakMode::ByWordWrapping);
  for (int i = 0; i < 20; ++i) {
    const TextLayout again = TextMetrics::layout(text, font, 120, 0, NSLineBreakMode::ByWordWrapping);
    ASSERT_EQ(again.size, first.size);
    ASSERT_EQ(again.lines.size(), first.lines.size());
  }
}

TEST(TextMetrics, BoldFontsShareTheAdvances) {
  EXPECT_EQ(TextMetrics::widthOfString("Answer 42", UIFont::boldSystemFontOfSize(15)),
            TextMetrics::widthOfString("Answer 42", UIFont::systemFontOfSize(15)));
}

TEST(TextMetrics, InvalidUtf8CountsAsOneLetterPerByte) {
  // Two stray continuation bytes: two U+FFFD letters of 5 each.
  EXPECT_NEAR(TextMetrics::widthOfString("a\x80\x80", UIFont::systemFontOfSize(10)), 15, kTolerance);
}

TEST(TextMetrics, AttributedTextTakesTheTallestFontOfALineAndItsLineSpacing) {
  NSAttributedString text("ab cd");
  text.addFont(UIFont::systemFontOfSize(10), NSMakeRange(0, 3));
  text.addFont(UIFont::systemFontOfSize(20), NSMakeRange(3, 2));
  // 5 + 5 + 2.5 + 10 + 10, on a line as tall as the 20-point font (24).
  const TextLayout one = TextMetrics::layout(text, UIFont::systemFontOfSize(10), 0, 0, NSLineBreakMode::ByWordWrapping);
  EXPECT_NEAR(one.size.width, 32.5, kTolerance);
  EXPECT_NEAR(one.size.height, 24, kTolerance);

  NSParagraphStyle style;
  style.lineSpacing = 4;
  NSAttributedString spaced("aaa bbb", NSTextAttributes{UIFont::systemFontOfSize(10), {}, {}, style, {}, {}, {}, {}});
  // Two lines of 12 with 4 between them.
  const TextLayout two =
      TextMetrics::layout(spaced, UIFont::systemFontOfSize(10), 20, 0, NSLineBreakMode::ByWordWrapping);
  EXPECT_NEAR(two.size.height, 28, kTolerance);
}

struct SizingCase {
  const char* name;
  CGSize constraint;
  unsigned options;
  CGRect expected;
};

TEST(NSStringDrawing, BoundingRectFollowsTheOptions) {
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(10);
  const std::vector<SizingCase> cases = {
      {"wrapped at the width", {40, 1000}, NSStringDrawingUsesLineFragmentOrigin, {{0, 0}, {32.5, 24}}},
      {"lines beyond the height are dropped", {40, 20}, NSStringDrawingUsesLineFragmentOrigin, {{0, 0}, {32.5, 12}}},
      {"the last visible line truncated", {40, 20},
       NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingTruncatesLastVisibleLine, {{0, 0}, {35.5, 12}}},
      // One unwrapped line measured from the baseline: 15 + 2.5 + 15 + 2.5 + 15, ascender 9.5.
      {"without the line fragment origin one line", {40, 1000}, 0, {{0, -9.5}, {50, 12}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CGRect r = boundingRectWithSize("aaa bbb ccc", c.constraint, c.options, attributes);
    EXPECT_NEAR(r.origin.x, c.expected.origin.x, kTolerance);
    EXPECT_NEAR(r.origin.y, c.expected.origin.y, kTolerance);
    EXPECT_NEAR(r.size.width, c.expected.size.width, kTolerance);
    EXPECT_NEAR(r.size.height, c.expected.size.height, kTolerance);
  }
}

TEST(NSStringDrawing, MissingFontIsHelveticaTwelve) {
  // 6 per letter at 12 points, 14.4 high.
  const CGRect r = boundingRectWithSize("ab", {100, 100}, NSStringDrawingUsesLineFragmentOrigin, {});
  EXPECT_NEAR(r.size.width, 12, kTolerance);
  EXPECT_NEAR(r.size.height, 14.4, kTolerance);
}

TEST(NSStringDrawing, OlderSizingRoundsUpToWholePoints) {
  // 25.2 x 16.8 at 14 points.
  EXPECT_EQ(sizeWithFont("Hi 2", UIFont::systemFontOfSize(14)), (CGSize{26, 17}));
  // Char wrapping at 40: lines of 40 and 10.
  EXPECT_EQ(sizeWithFont("aaa bbb ccc", UIFont::systemFontOfSize(10), {40, 1000}, NSLineBreakMode::ByCharWrapping),
            (CGSize{40, 24}));
  // A height of 30 holds two 12-point lines of the three.
  EXPECT_EQ(sizeWithFont("一二三四五六七", UIFont::systemFontOfSize(10), {35, 30}, NSLineBreakMode::ByWordWrapping),
            (CGSize{30, 24}));
}

}  // namespace
}  // namespace kelvo
