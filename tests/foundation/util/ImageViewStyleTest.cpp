#include "foundation/util/ImageViewStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

// A bundle holding the badges of levels 1 and 3, one pixel each.
void makeBadgeBundle() {
  const std::string root = testing::sandboxRoot() + "/bundle";
  for (const char* name : {"image_master_1_mini", "image_master_3_mini"}) {
    const auto pixel = UIImage::imageWithCGImage(CGImage::create(1, 1, Bytes{200, 150, 0, 255}));
    ASSERT_TRUE(Files::writeAtomically(root + "/" + name + ".png", UIImagePNGRepresentation(pixel)).ok());
  }
  Sandbox::setBundleRoot(root);
}

std::shared_ptr<UIImageView> badge() { return UIImageView::create(CGRectMake(0, 7, 13, 13)); }

// A name's width as the layout measures it: in system font 16, whole points.
CGFloat measured(const std::string& text) {
  return std::ceil(TextMetrics::widthOfString(text, UIFont::systemFontOfSize(16)));
}

TEST(ImageViewStyle, LevelZeroHidesAndOtherLevelsShowTheirBadge) {
  makeBadgeBundle();
  const auto view = badge();
  ImageViewStyle::setMasterImage(*view, 3);
  EXPECT_FALSE(view->isHidden());
  ASSERT_NE(view->image(), nullptr);
  EXPECT_EQ(view->image()->name(), "image_master_3_mini");

  ImageViewStyle::setMasterImage(*view, 0);
  EXPECT_TRUE(view->isHidden());

  ImageViewStyle::setMasterImage(*view, 1);
  EXPECT_FALSE(view->isHidden()) << "a hidden badge shows again for a level";
  EXPECT_EQ(view->image()->name(), "image_master_1_mini");
}

TEST(ImageViewStyle, BadgeFollowsTheNameTextOrTheSexIcon) {
  struct Row {
    const char* name;
    const char* text;
    CGFloat badgeX;
  };
  // Label at x 20, 100 wide, system font 10; the badge stands 5 after the
  // text's width in whole points, or after the label when the text is wider.
  const CGFloat abc = std::ceil(TextMetrics::widthOfString("abc", UIFont::systemFontOfSize(10)));
  const Row rows[] = {
      {"short name: after its text", "abc", 20 + abc + 5},
      {"long name: after the label", "abcdefghijklmnopqrstuvwxyz", 20 + 100 + 5},
      {"no name", "", 20 + 0 + 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto label = UILabel::create(CGRectMake(20, 4, 100, 20));
    label->setFont(UIFont::systemFontOfSize(10));
    label->setText(row.text);
    const auto view = badge();
    ImageViewStyle::setMasterImageWithUserNameLabel(*view, 2, *label);
    EXPECT_EQ(view->frame(), CGRectMake(row.badgeX, 7, 13, 13)) << "only x moves";
    EXPECT_FALSE(view->isHidden());
  }

  const auto icon = UIView::create(CGRectMake(10, 0, 16, 16));
  const auto view = badge();
  ImageViewStyle::setMasterImageWithUserSexIcon(*view, 0, *icon);
  EXPECT_EQ(view->frame(), CGRectMake(31, 7, 13, 13)) << "placed even when hidden";
  EXPECT_TRUE(view->isHidden());
}

TEST(ImageViewStyle, TopThreeNameIsCutUntilNarrowerThan85AndCentredWithItsBadge) {
  // Fifteen letters at 16 points are wider than 85: letters come off the
  // end (with "..." added) until the text, measured in whole points, is
  // narrower than 85.
  const auto label = UILabel::create(CGRectMake(30, 60, 96, 20));
  label->setFont(UIFont::systemFontOfSize(16));
  label->setText("abcdefghijklmno");
  const auto view = badge();
  ImageViewStyle::setMasterRankTopImage(*view, 2, *label);
  const std::string cut = label->text();
  ASSERT_GE(cut.size(), 4u);
  ASSERT_EQ(cut.substr(cut.size() - 3), "...");
  const std::string kept = cut.substr(0, cut.size() - 3);
  EXPECT_EQ(std::string("abcdefghijklmno").rfind(kept, 0), 0u);
  EXPECT_LT(measured(cut), 85);
  EXPECT_GE(measured(std::string("abcdefghijklmno").substr(0, kept.size() + 1) + "..."), 85) << "cut no further";
  // Text and badge (2 apart) centred in the label's 96 points, never
  // starting before its left edge.
  const CGFloat x = std::max<CGFloat>(0, (96 - (measured(cut) + 2 + 13)) / 2);
  EXPECT_EQ(label->textAlignment(), NSTextAlignment::Left);
  EXPECT_EQ(label->frame(), CGRectMake(x, 60, 96, 20));
  EXPECT_EQ(view->frame(), CGRectMake(x + measured(cut) + 2, 7, 13, 13));
  EXPECT_FALSE(view->isHidden());
}

TEST(ImageViewStyle, TopThreeShortNameIsCentredTextInTheWholeCell) {
  const auto label = UILabel::create(CGRectMake(30, 60, 96, 20));
  label->setFont(UIFont::systemFontOfSize(16));
  label->setText("ab");  // with its badge under 60 points
  const auto view = badge();
  ImageViewStyle::setMasterRankTopImage(*view, 1, *label);
  EXPECT_EQ(label->text(), "ab");
  EXPECT_EQ(label->textAlignment(), NSTextAlignment::Center);
  EXPECT_EQ(label->frame().origin.x, 0);
  // The centred text's right end, and the badge 2 after it.
  EXPECT_EQ(view->frame().origin.x, (96 - measured("ab")) / 2 + measured("ab") + 2);

  ImageViewStyle::setMasterRankTopImage(*view, 0, *label);
  EXPECT_TRUE(view->isHidden());
  EXPECT_EQ(label->textAlignment(), NSTextAlignment::Center);
  EXPECT_EQ(label->frame().origin.x, 0);
}

TEST(ImageViewStyle, TopThreeNameInAHugeFontStopsCutting) {
  // Even "..." is wider than 85 points at 120 points a letter: the cutting
  // must end rather than loop.
  const auto label = UILabel::create(CGRectMake(0, 0, 96, 20));
  label->setFont(UIFont::systemFontOfSize(240));
  label->setText("abcdefg");
  const auto view = badge();
  ImageViewStyle::setMasterRankTopImage(*view, 1, *label);
  EXPECT_EQ(label->text(), "a...");
  EXPECT_FALSE(view->isHidden());
}

}  // namespace
}  // namespace kelvo
