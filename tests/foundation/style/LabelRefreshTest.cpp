#include "foundation/style/LabelRefresh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "foundation/style/ColorStyle.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {
namespace {

// Widths below are the text as measured in the system font (the face's own
// advances; a CJK character one em); a line is 1.2 times the point size
// tall. The label starts at (10, 20), 50 x 30, in the system font 17.
std::shared_ptr<UILabel> makeLabel() { return UILabel::create(CGRectMake(10, 20, 50, 30)); }

CGFloat widthOf(const std::string& text, CGFloat size) {
  return TextMetrics::widthOfString(text, UIFont::systemFontOfSize(size));
}

// "abc defg" wrapped by word at the label's 50 points: "abc " and "defg".
CGFloat wrappedWidth() { return std::max(widthOf("abc", 17), widthOf("defg", 17)); }

void expectFrame(const UILabel& label, CGRect expected) {
  const CGRect frame = label.frame();
  EXPECT_NEAR(frame.origin.x, expected.origin.x, 1e-9);
  EXPECT_NEAR(frame.origin.y, expected.origin.y, 1e-9);
  EXPECT_NEAR(frame.size.width, expected.size.width, 1e-9);
  EXPECT_NEAR(frame.size.height, expected.size.height, 1e-9);
}

TEST(LabelRefresh, ResizeMeasuresByWordInTheLabelsFontAndKeepsTheMode) {
  const auto label = makeLabel();
  // By word "abc defg" breaks after "abc " into two lines; by character it
  // would keep "abc d" on the first line, wider than "defg".
  ASSERT_GT(widthOf("abc defg", 17), 50);
  ASSERT_LT(widthOf("abc d", 17), 50);
  ASSERT_GT(widthOf("abc d", 17), wrappedWidth());
  const CGSize size = LabelRefresh::resizeWithText(*label, "abc defg", {50, LabelRefresh::kUnboundedLength},
                                                   NSLineBreakMode::ByCharWrapping);
  EXPECT_NEAR(size.width, wrappedWidth(), 1e-9);
  EXPECT_NEAR(size.height, 40.8, 1e-9);
  expectFrame(*label, CGRectMake(10, 20, wrappedWidth(), 40.8));
  EXPECT_EQ(label->lineBreakMode(), NSLineBreakMode::ByCharWrapping);
}

TEST(LabelRefresh, LayoutsPlaceAndSizeTheLabelToItsText) {
  struct Row {
    const char* name;
    std::function<void(UILabel&)> apply;
    CGRect frame;
    std::string text;
  };
  const auto view = UIView::create(CGRectMake(100, 0, 20, 20));
  const std::vector<Row> rows = {
      {"main grade: size 12, old height", [](UILabel& l) { LabelRefresh::setMainGradeLabel(l, "Grade 12"); },
       CGRectMake(10, 20, widthOf("Grade 12", 12), 30), "Grade 12"},
      {"grade: size 10", [](UILabel& l) { LabelRefresh::setGradeLabel(l, "Grade 12"); },
       CGRectMake(10, 20, widthOf("Grade 12", 10), 30), "Grade 12"},
      // "1-2" is narrower than the label, "2024-01-05" wider.
      {"date string narrower than the label keeps its size",
       [](UILabel& l) { LabelRefresh::setDateLabelWithString(l, "1-2"); }, CGRectMake(10, 20, 50, 30), "1-2"},
      {"date string wider than the label takes its size",
       [](UILabel& l) { LabelRefresh::setDateLabelWithString(l, "2024-01-05"); },
       CGRectMake(10, 20, widthOf("2024-01-05", 17), 20.4), "2024-01-05"},
      {"date-string label always takes the measured size",
       [](UILabel& l) { LabelRefresh::setDateLabelWithDateString(l, "1-2"); },
       CGRectMake(10, 20, widthOf("1-2", 17), 20.4), "1-2"},
      {"the other spelling alike", [](UILabel& l) { LabelRefresh::setDatelabelWithDateString(l, "1-2"); },
       CGRectMake(10, 20, widthOf("1-2", 17), 20.4), "1-2"},
      {"date after a rectangle and a border, size 12",
       [](UILabel& l) { LabelRefresh::setDateLabelWithLeftRect(l, "12:30", CGRectMake(5, 0, 40, 10), 3); },
       CGRectMake(48, 20, widthOf("12:30", 12), 14.4), "12:30"},
      // 10 points in from the rectangle's width.
      {"date before the right edge of a rectangle's width",
       [](UILabel& l) { LabelRefresh::setDateLabelWithRightRect(l, "12:30", CGRectMake(60, 0, 200, 10)); },
       CGRectMake(200 - widthOf("12:30", 17) - 10, 20, widthOf("12:30", 17), 20.4), "12:30"},
      // A tenth of the name's width clear of the x.
      {"name before an x", [](UILabel& l) { LabelRefresh::setUserNameLabelWithX(l, "Tom", 100, 7); },
       CGRectMake(100 - 1.1 * widthOf("Tom", 17), 20, widthOf("Tom", 17), 20.4), "Tom"},
      {"name before a view", [&view](UILabel& l) { LabelRefresh::setUserNameLabelWithRightView(l, "Tom", *view, 7); },
       CGRectMake(100 - 1.1 * widthOf("Tom", 17), 20, widthOf("Tom", 17), 20.4), "Tom"},
      {"name 6 points after a view",
       [&view](UILabel& l) { LabelRefresh::setUserNameLabelWithLeftView(l, "Tom", *view, 7); },
       CGRectMake(126, 20, widthOf("Tom", 17), 20.4), "Tom"},
      {"name keeping the old height", [](UILabel& l) { LabelRefresh::setUserNameLabelWithTag(l, "Tom", 7); },
       CGRectMake(10, 20, widthOf("Tom", 17), 30), "Tom"},
      // The older measuring call rounds up (20.4 becomes 21).
      {"name by the older call", [](UILabel& l) { LabelRefresh::setUserNameLabel(l, "Tom"); },
       CGRectMake(10, 20, std::ceil(widthOf("Tom", 17)), 21), "Tom"},
      {"name limited to a width", [](UILabel& l) { LabelRefresh::setUserNameLabelWithMaxWidth(l, "Tom", 20); },
       CGRectMake(10, 20, 20, 21), "Tom"},
      {"name under a wide limit", [](UILabel& l) { LabelRefresh::setUserNameLabelWithMaxWidth(l, "Tom", 60); },
       CGRectMake(10, 20, std::ceil(widthOf("Tom", 17)), 21), "Tom"},
      // Wrapped by word at the label's 50 points (see the first test).
      {"left view label at a y", [](UILabel& l) { LabelRefresh::setLeftViewLabel(l, "abc defg", 3); },
       CGRectMake(10, 3, wrappedWidth(), 40.8), "abc defg"},
      {"right view label at a y", [](UILabel& l) { LabelRefresh::setRightViewLabel(l, "abc defg", 3); },
       CGRectMake(10, 3, wrappedWidth(), 40.8), "abc defg"},
      {"content at the label's width", [](UILabel& l) { LabelRefresh::setContentLabel(l, "abc defg"); },
       CGRectMake(10, 20, wrappedWidth(), 40.8), "abc defg"},
      {"supplement at a given width", [](UILabel& l) { LabelRefresh::setSupplyQuestionLabel(l, "abc defg", 60); },
       CGRectMake(10, 20, 60, 40.8), "abc defg"},
      // Four CJK characters at 10 points.
      {"teacher tag", [](UILabel& l) { LabelRefresh::setTeacherLabel(l); }, CGRectMake(10, 20, 40, 30), "在线老师"},
      {"student tag", [](UILabel& l) { LabelRefresh::setStudentLabel(l); }, CGRectMake(10, 20, 40, 30), "普通用户"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto label = makeLabel();
    row.apply(*label);
    expectFrame(*label, row.frame);
    EXPECT_EQ(label->text(), row.text);
  }
}

TEST(LabelRefresh, NameLayoutsTagTheLabel) {
  const auto view = UIView::create(CGRectMake(100, 0, 20, 20));
  const std::vector<std::function<void(UILabel&)>> layouts = {
      [](UILabel& l) { LabelRefresh::setUserNameLabelWithX(l, "Tom", 100, 42); },
      [&view](UILabel& l) { LabelRefresh::setUserNameLabelWithRightView(l, "Tom", *view, 42); },
      [&view](UILabel& l) { LabelRefresh::setUserNameLabelWithLeftView(l, "Tom", *view, 42); },
      [](UILabel& l) { LabelRefresh::setUserNameLabelWithTag(l, "Tom", 42); },
  };
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    SCOPED_TRACE(i);
    const auto label = makeLabel();
    layouts[i](*label);
    EXPECT_EQ(label->tag(), 42);
  }
}

TEST(LabelRefresh, GradeAndRoleLabelsTakeTheirLook) {
  const auto grade = makeLabel();
  grade->setFont(UIFont::fontWithName("Georgia-Bold", 17));
  LabelRefresh::setMainGradeLabel(*grade, "Grade 12");
  EXPECT_EQ(grade->font().pointSize(), 12);
  EXPECT_EQ(grade->font().familyName(), "Georgia") << "the label's family at the new size";
  EXPECT_EQ(grade->textColor(), ColorStyle::subjectLabelBackgroundColor());
  EXPECT_EQ(grade->textAlignment(), NSTextAlignment::Left);
  EXPECT_EQ(grade->contentMode(), UIViewContentMode::Center);
  ASSERT_TRUE(grade->backgroundColor().has_value());
  EXPECT_EQ(grade->backgroundColor()->alpha(), 0);

  const auto mine = makeLabel();
  LabelRefresh::setMineLabel(*mine);
  EXPECT_EQ(mine->text(), " 我  ");
  EXPECT_EQ(mine->font().pointSize(), 10);
  EXPECT_EQ(mine->textColor(), ColorStyle::answerViewSwitchBarGreenColor());
  EXPECT_EQ(mine->frame().size.height, 30);

  const auto refresh = makeLabel();
  LabelRefresh::setRefreshLabel(*refresh);
  EXPECT_EQ(refresh->font(), UIFont::systemFontOfSize(15));
  EXPECT_NEAR(refresh->textColor().red(), 87 / 255.0, 1e-12);
  EXPECT_NEAR(refresh->textColor().green(), 108 / 255.0, 1e-12);
  EXPECT_NEAR(refresh->textColor().blue(), 137 / 255.0, 1e-12);
  ASSERT_TRUE(refresh->shadowColor().has_value());
  EXPECT_EQ(*refresh->shadowColor(), UIColor::colorWithWhite(0.9, 1));
  EXPECT_EQ(refresh->shadowOffset(), CGSizeMake(0, 1));
  EXPECT_EQ(refresh->textAlignment(), NSTextAlignment::Left);
}

TEST(LabelRefresh, ContentWithWidthReturnsTheChangeOfHeight) {
  struct Row {
    const char* name;
    std::string text;
    CGFloat height;
  };
  // Size 14 at 50 points: "abc defg" is 52.5 wide and takes two 16.8 lines.
  const std::vector<Row> rows = {
      {"grows to two lines", "abc defg", 33.6},
      {"shrinks to one line", "ab", 16.8},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto label = makeLabel();
    const CGFloat change = LabelRefresh::setContentLabelWithWidth(*label, row.text, 50);
    EXPECT_EQ(label->font().pointSize(), 14);
    expectFrame(*label, CGRectMake(10, 20, 50, row.height));
    EXPECT_NEAR(change, row.height - 30, 1e-9);
  }
}

TEST(LabelRefresh, NumberOfLinesLimitCutsTheTextAtTheTail) {
  // System font 10 at 100 points: four words "abcd" (87.5) fit on a line,
  // so twenty take five 12-point lines.
  std::string twentyWords = "abcd";
  for (int i = 1; i < 20; ++i) twentyWords += " abcd";
  struct Row {
    const char* name;
    std::string text;
    int limit;
    int lines;
    CGFloat height;
  };
  const std::vector<Row> rows = {
      {"five lines under a limit of two", twentyWords, 2, 2, 24},
      {"five lines under a limit of six", twentyWords, 6, 5, 60},
      {"one line", "abcd", 2, 1, 12},
      {"no text still sets one line", "", 2, 1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto label = UILabel::create(CGRectMake(0, 0, 100, 30));
    label->setFont(UIFont::systemFontOfSize(10));
    const CGFloat change = LabelRefresh::setContentLabelWithNumberOfLines(*label, row.text, row.limit);
    EXPECT_EQ(label->numberOfLines(), row.lines);
    expectFrame(*label, CGRectMake(0, 0, 100, row.height));
    EXPECT_NEAR(change, row.height - 30, 1e-9);
    EXPECT_EQ(label->lineBreakMode(), NSLineBreakMode::ByTruncatingTail);
    EXPECT_EQ(label->text(), row.text);
  }

  const auto label = UILabel::create(CGRectMake(0, 0, 100, 30));
  label->setFont(UIFont::systemFontOfSize(10));
  LabelRefresh::setContentLabelWithNumberOfLines(*label, twentyWords, 2);
  const TextLayout shown = label->layoutInBounds();
  ASSERT_EQ(shown.lines.size(), 2u);
  EXPECT_TRUE(shown.truncated);
  EXPECT_EQ(shown.lines[0].text.rfind("abcd abcd abcd abcd", 0), 0u);
  EXPECT_EQ(shown.lines[1].text.substr(shown.lines[1].text.size() - 3), "…");
}

TEST(LabelRefresh, IndentsWithSpacesOfTheLabelsFont) {
  // An indent of 10 points is 10 / (a space's width) + 5 spaces of the
  // label's font, counted whole.
  const auto spaces = static_cast<std::size_t>(10 / widthOf(" ", 10) + 5);
  const std::string indented = std::string(spaces, ' ') + "ab";
  const auto label = UILabel::create(CGRectMake(0, 0, 100, 30));
  label->setFont(UIFont::systemFontOfSize(10));
  LabelRefresh::setContentLabelWithSpaceWidth(*label, "ab", 10);
  EXPECT_EQ(label->text(), indented);
  expectFrame(*label, CGRectMake(0, 0, widthOf(indented, 10), 12));

  struct Row {
    const char* name;
    CGFloat width;
    std::string text;
    std::string shown;
  };
  const std::vector<Row> rows = {
      {"one space fewer, unmeasured", 10, "ab", std::string(spaces - 1, ' ') + "ab"},
      // -10 / (a space) + 5 is below 2: no space.
      {"a count below two adds none", -10, "ab", "ab"},
      {"no text changes nothing", 10, "", "before"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto plain = UILabel::create(CGRectMake(0, 0, 100, 30));
    plain->setFont(UIFont::systemFontOfSize(10));
    plain->setText("before");
    LabelRefresh::addSpaceWidth(*plain, row.width, row.text);
    EXPECT_EQ(plain->text(), row.shown);
    expectFrame(*plain, CGRectMake(0, 0, 100, 30));
  }
}

TEST(LabelRefresh, DateLabelShowsTheDayInTheDeviceZone) {
  setenv("TZ", "Asia/Shanghai", 1);
  // 2024-03-09 16:00 UTC is midnight of the 10th in Shanghai.
  installManualClock(1710000000);
  const auto today = makeLabel();
  LabelRefresh::setDateLabel(*today);
  EXPECT_EQ(today->text(), "2024-03-10");
  // Wider than the label, which grows.
  expectFrame(*today, CGRectMake(10, 20, widthOf("2024-03-10", 17), 20.4));

  const auto given = makeLabel();
  LabelRefresh::setDateLabelWithDate(*given, 1710000000 - 1);
  EXPECT_EQ(given->text(), "2024-03-09");
}

}  // namespace
}  // namespace kelvo
