// Label sizes follow the text-metrics model (TextMetrics.h) and are rounded
// up to whole points: at 10 points a letter is 5 wide, a space 2.5, a line
// 12 high.
#include "platform/uikit/UILabel.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

struct LabelCase {
  const char* name;
  int lines;
  NSLineBreakMode mode;
  CGSize fitting;
  CGSize expected;
};

TEST(UILabel, SizeThatFitsMeasuresByLinesAndMode) {
  const std::vector<LabelCase> cases = {
      // One line ignores the width: 15 + 2.5 + 15 + 2.5 + 15 = 50.
      {"one line", 1, NSLineBreakMode::ByTruncatingTail, {20, 0}, {50, 12}},
      // 32.5 rounds up to 33.
      {"word wrapped at 40", 0, NSLineBreakMode::ByWordWrapping, {40, 0}, {33, 24}},
      {"char wrapped at 40", 0, NSLineBreakMode::ByCharWrapping, {40, 0}, {40, 24}},
      {"two lines at 20", 2, NSLineBreakMode::ByWordWrapping, {20, 0}, {15, 24}},
      {"no width given", 0, NSLineBreakMode::ByWordWrapping, {0, 0}, {50, 12}},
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
  EXPECT_EQ(label->intrinsicContentSize(), (CGSize{50, 12}));
  label->setPreferredMaxLayoutWidth(20);
  EXPECT_EQ(label->intrinsicContentSize(), (CGSize{15, 36}));
}

TEST(UILabel, ShownLinesAreTruncatedToTheBounds) {
  auto label = UILabel::create(CGRectMake(0, 0, 40, 30));
  label->setFont(UIFont::systemFontOfSize(10));
  label->setNumberOfLines(0);
  label->setText("aaa bbb ccc ddd eee");
  // 30 points hold two lines; the second ends in an ellipsis.
  const TextLayout shown = label->layoutInBounds();
  ASSERT_EQ(shown.lines.size(), 2u);
  EXPECT_EQ(shown.lines[1].text, "ccc ddd\u2026");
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
