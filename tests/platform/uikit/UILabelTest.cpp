// Label sizes follow the text-metrics model (TextMetrics.h) and are rounded
// up to whole points: at 10 points a line is 12 high, widths are the
// measured widths of the lines.
#include "platform/uikit/UILabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/uikit/TextMetrics.h"

namespace kelvo {
namespace {

CGFloat w(const std::string& text) { return TextMetrics::widthOfString(text, UIFont::systemFontOfSize(10)); }

struct LabelCase {
  const char* name;
  int lines;
  NSLineBreakMode mode;
  CGSize fitting;
  CGSize expected;
};

TEST(UILabel, SizeThatFitsMeasuresByLinesAndMode) {
  const CGFloat whole = std::ceil(w("aaa bbb ccc"));
  const CGFloat word = std::ceil(std::max({w("aaa"), w("bbb"), w("ccc")}));
  const std::vector<LabelCase> cases = {
      // One line ignores the width.
      {"one line", 1, NSLineBreakMode::ByTruncatingTail, {20, 0}, {whole, 12}},
      {"word wrapped", 0, NSLineBreakMode::ByWordWrapping, {w("aaa bbb cc"), 0}, {std::ceil(w("aaa bbb")), 24}},
      // Words stay whole in every wrapping mode.
      {"char wrapped", 0, NSLineBreakMode::ByCharWrapping, {w("aaa bbb c"), 0}, {std::ceil(w("aaa bbb")), 24}},
      // A word a line, the third dropped.
      {"two lines at 20", 2, NSLineBreakMode::ByWordWrapping, {20, 0}, {word, 24}},
      {"no width given", 0, NSLineBreakMode::ByWordWrapping, {0, 0}, {whole, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto label = UILabel::create();
    label->setFont(UIFont::systemFontOfSize(10));
    label->setNumberOfLines(c.lines);
    label->setLineBreakMode(c.mode);
    label->setText("aaa bbb ccc");
    EXPECT_EQ(label->sizeThatFits(c.fitting), c.expected);
  }
}

TEST(UILabel, EmptyTextIsZeroSized) {
  auto label = UILabel::create(CGRectMake(0, 0, 100, 30));
  label->sizeToFit();
  EXPECT_EQ(label->frame().size, (CGSize{0, 0}));
}

TEST(UILabel, IntrinsicSizeWrapsAtThePreferredWidth) {
  auto label = UILabel::create();
  label->setFont(UIFont::systemFontOfSize(10));
  label->setNumberOfLines(0);
  label->setText("aaa bbb ccc");
  EXPECT_EQ(label->intrinsicContentSize(), (CGSize{std::ceil(w("aaa bbb ccc")), 12}));
  label->setPreferredMaxLayoutWidth(20);
  EXPECT_EQ(label->intrinsicContentSize(), (CGSize{std::ceil(std::max({w("aaa"), w("bbb"), w("ccc")})), 36}));
}

TEST(UILabel, ShownLinesAreTruncatedToTheBounds) {
  auto label = UILabel::create(CGRectMake(0, 0, w("aaa bbb ccc") + 0.5, 30));
  label->setFont(UIFont::systemFontOfSize(10));
  label->setNumberOfLines(0);
  label->setText("aaa bbb ccc ddd eee fff ggg");
  // 30 points hold two lines; the second keeps what fits with the one-em
  // ellipsis.
  const TextLayout shown = label->layoutInBounds();
  ASSERT_EQ(shown.lines.size(), 2u);
  EXPECT_EQ(shown.lines[1].text, "ddd eee f\u2026");
}

TEST(UILabel, ATextShowsWithoutNulAndWithoutDirectionControls) {
  struct Row {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Row rows[] = {
      {"a right-to-left override", "小红\u202E 3分钟前", "小红 3分钟前"},
      {"every embedding and override", "\u202Aa\u202Bb\u202Cc\u202Dd\u202E", "abcd"},
      {"isolates", "\u2066x\u2067y\u2068z\u2069", "xyz"},
      {"NUL inside", std::string("名\0字", 7), "名字"},
      // Neighbours of the controls in UTF-8 stay.
      {"other punctuation", "a\u2014b\u2026c\u2070", "a\u2014b\u2026c\u2070"},
      // Bytes that are no UTF-8 show as U+FFFD, never joined to what follows.
      {"a cut sequence at the end", "x\xE2\x80", "x\uFFFD"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto label = UILabel::create();
    label->setText(row.text);
    EXPECT_EQ(label->text(), row.shown);
    // The same text with attributes, a name styled before it as a row sets
    // one: the characters go, each run keeps its own.
    NSAttributedString styled("某人：", NSTextAttributes{});
    styled.addForegroundColor(UIColor::redColor(), NSMakeRange(0, 2));
    styled.appendString(row.text);
    label->setAttributedText(styled);
    ASSERT_TRUE(label->attributedText());
    EXPECT_EQ(label->attributedText()->string(), "某人：" + row.shown);
    EXPECT_EQ(label->text(), "某人：" + row.shown);
    NSRange red{};
    EXPECT_EQ(label->attributedText()->attributesAtIndex(0, red).foregroundColor, UIColor::redColor());
    EXPECT_EQ(red.length, 2u);
  }
}

TEST(UILabel, AttributedTextReplacesTheTextAndViceVersa) {
  auto label = UILabel::create();
  NSAttributedString styled("共3个回答");
  styled.addForegroundColor(UIColor::redColor(), NSMakeRange(1, 1));
  label->setAttributedText(styled);
  EXPECT_EQ(label->text(), "共3个回答");
  label->setText("plain");
  EXPECT_FALSE(label->attributedText().has_value());
  EXPECT_EQ(label->accessibilityLabel(), "plain");
}

}  // namespace
}  // namespace kelvo
