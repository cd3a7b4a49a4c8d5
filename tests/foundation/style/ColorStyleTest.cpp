#include "foundation/style/ColorStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kelvo {
namespace {

using Maker = std::function<UIColor()>;

// Colours given as red, green and blue over 255 (or a hex number).
TEST(ColorStyle, RgbColoursHaveTheirComponents) {
  struct Row {
    const char* name;
    Maker make;
    int red, green, blue;
  };
  const std::vector<Row> rows = {
      {"iconColor", ColorStyle::iconColor, 94, 94, 95},
      {"awardJiFenToastBackgroundColor", ColorStyle::awardJiFenToastBackgroundColor, 248, 204, 29},
      {"refreshTableViewBackgroundColor", ColorStyle::refreshTableViewBackgroundColor, 233, 236, 238},
      {"progressViewContentColor", ColorStyle::progressViewContentColor, 24, 136, 222},
      {"myItemViewGoldColor", ColorStyle::myItemViewGoldColor, 227, 159, 14},
      {"tipGreenColor (not dialogItem's 182)", ColorStyle::tipGreenColor, 80, 204, 181},
      {"dialogItemBackgroundColor", ColorStyle::dialogItemBackgroundColor, 80, 204, 182},
      {"entityStateTextColorFail", ColorStyle::entityStateTextColorFail, 255, 95, 95},
      // Written as the hex number E5D4B6.
      {"masterViewExpGrayColor", ColorStyle::masterViewExpGrayColor, 0xE5, 0xD4, 0xB6},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const UIColor color = row.make();
    EXPECT_NEAR(color.red(), row.red / 255.0, 1e-12);
    EXPECT_NEAR(color.green(), row.green / 255.0, 1e-12);
    EXPECT_NEAR(color.blue(), row.blue / 255.0, 1e-12);
    EXPECT_EQ(color.alpha(), 1.0);
  }
}

// Hue is given in degrees: a colour made with the degrees themselves would
// come out red-clamped, not with the hue asked for.
TEST(ColorStyle, HsbColoursHaveTheirHueInDegreesSaturationAndBrightness) {
  struct Row {
    const char* name;
    Maker make;
    double degrees, saturation, brightness, alpha;
  };
  const std::vector<Row> rows = {
      {"answerViewSwitchBarGreenColor", ColorStyle::answerViewSwitchBarGreenColor, 169, 0.61, 0.80, 1},
      {"answerViewPraiseRedColor", ColorStyle::answerViewPraiseRedColor, 11, 0.74, 0.95, 1},
      {"categoryViewGradeTitleGreenColor", ColorStyle::categoryViewGradeTitleGreenColor, 153, 0.55, 0.76, 1},
      {"masterViewFontSliverColor", ColorStyle::masterViewFontSliverColor, 210, 0.47, 0.95, 1},
      {"masterViewProgressGrayColor", ColorStyle::masterViewProgressGrayColor, 204, 0.03, 0.75, 1},
      {"answerViewToastBackgroundColor is see-through", ColorStyle::answerViewToastBackgroundColor, 51, 0.25, 1.0,
       0.9},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    double hue = -1, saturation = -1, brightness = -1, alpha = -1;
    ASSERT_TRUE(row.make().getHue(&hue, &saturation, &brightness, &alpha));
    EXPECT_NEAR(hue * 360, row.degrees, 1e-9);
    EXPECT_NEAR(saturation, row.saturation, 1e-9);
    EXPECT_NEAR(brightness, row.brightness, 1e-9);
    EXPECT_NEAR(alpha, row.alpha, 1e-12);
  }
}

TEST(ColorStyle, GreysAndSystemColoursAreTheirLevel) {
  struct Row {
    const char* name;
    Maker make;
    double white;
  };
  const std::vector<Row> rows = {
      {"subjectLabelBackgroundColor (HSB with no saturation)", ColorStyle::subjectLabelBackgroundColor, 0.72},
      {"answerViewSwitchBarGrayColor", ColorStyle::answerViewSwitchBarGrayColor, 137 / 255.0},
      {"answerViewPraiseCountGrayColor", ColorStyle::answerViewPraiseCountGrayColor, 184 / 255.0},
      {"tableViewBackgroundGrayColor", ColorStyle::tableViewBackgroundGrayColor, 245 / 255.0},
      {"masterViewExpFontColor", ColorStyle::masterViewExpFontColor, 40 / 255.0},
      {"answerViewUserNameGrayColor is black", ColorStyle::answerViewUserNameGrayColor, 0},
      {"tabSelectedTitleColor is white", ColorStyle::tabSelectedTitleColor, 1},
      {"storeTabHighlightColor is white", ColorStyle::storeTabHighlightColor, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    double white = -1, alpha = -1;
    ASSERT_TRUE(row.make().getWhite(&white, &alpha));
    EXPECT_NEAR(white, row.white, 1e-12);
    EXPECT_EQ(alpha, 1.0);
  }
}

}  // namespace
}  // namespace kelvo
