#include "foundation/util/ImageViewStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/TextMetrics.h"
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
  // System font 16: a letter is 8 points, "..." 14.4. Fifteen letters are 120
  // points; dropping four letters (and adding "...") leaves 102.4, each later
  // pass one letter: 94.4, 86.4, then 78.4, measured as 79.
  const auto label = UILabel::create(CGRectMake(30, 60, 96, 20));
  label->setFont(UIFont::systemFontOfSize(16));
  label->setText("abcdefghijklmno");
  const auto view = badge();
  ImageViewStyle::setMasterRankTopImage(*view, 2, *label);
  EXPECT_EQ(label->text(), "abcdefgh...");
  // Text and badge: 79 + 2 + 13 = 94, so 1 point either side in 96.
  EXPECT_EQ(label->textAlignment(), NSTextAlignment::Left);
  EXPECT_EQ(label->frame(), CGRectMake(1, 60, 96, 20));
  EXPECT_EQ(view->frame(), CGRectMake(1 + 79 + 2, 7, 13, 13));
  EXPECT_FALSE(view->isHidden());
}

TEST(ImageViewStyle, TopThreeShortNameIsCentredTextInTheWholeCell) {
  const auto label = UILabel::create(CGRectMake(30, 60, 96, 20));
  label->setFont(UIFont::systemFontOfSize(16));
  label->setText("ab");  // 16 points: with its badge 31, under 60
  const auto view = badge();
  ImageViewStyle::setMasterRankTopImage(*view, 1, *label);
  EXPECT_EQ(label->text(), "ab");
  EXPECT_EQ(label->textAlignment(), NSTextAlignment::Center);
  EXPECT_EQ(label->frame().origin.x, 0);
  // The centred text starts at (96 - 16) / 2 = 40; the badge 2 after it.
  EXPECT_EQ(view->frame().origin.x, 40 + 16 + 2);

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
