#include "platform/uikit/UITableViewCell.h"

#include <gtest/gtest.h>

#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"

namespace kelvo {
namespace {

TEST(UITableViewCell, TheContentViewIsNamedAsThePlatformNamesIt) {
  auto cell = UITableViewCell::create(UITableViewCellStyle::Default, "row");
  EXPECT_EQ(UIScreenProbe::classNameOf(*cell->contentView()), "UITableViewCellContentView");
  EXPECT_EQ(cell->textLabel()->superview(), cell->contentView());
}

TEST(UITableViewCell, EachStylePlacesItsLabels) {
  enum class Detail { None, RightOfTitle, BelowTitle };
  struct Case {
    const char* name;
    UITableViewCellStyle style;
    Detail detail;
  };
  const Case cases[] = {
      {"default", UITableViewCellStyle::Default, Detail::None},
      {"value 1", UITableViewCellStyle::Value1, Detail::RightOfTitle},
      {"value 2", UITableViewCellStyle::Value2, Detail::RightOfTitle},
      {"subtitle", UITableViewCellStyle::Subtitle, Detail::BelowTitle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto cell = UITableViewCell::create(c.style, "Id");
    cell->textLabel()->setText("Title");
    if (cell->detailTextLabel()) cell->detailTextLabel()->setText("Detail");
    cell->layoutIfNeeded();
    const CGRect title = cell->textLabel()->frame();
    EXPECT_TRUE(CGRectContainsRect(cell->contentView()->bounds(), title));
    switch (c.detail) {
      case Detail::None: EXPECT_EQ(cell->detailTextLabel(), nullptr); break;
      case Detail::RightOfTitle:
        ASSERT_NE(cell->detailTextLabel(), nullptr);
        EXPECT_GE(CGRectGetMinX(cell->detailTextLabel()->frame()), CGRectGetMaxX(title));
        break;
      case Detail::BelowTitle:
        ASSERT_NE(cell->detailTextLabel(), nullptr);
        EXPECT_GE(CGRectGetMinY(cell->detailTextLabel()->frame()), CGRectGetMaxY(title));
        break;
    }
  }
}

TEST(UITableViewCell, AnImageAndAnAccessoryTakeRoomFromTheText) {
  auto cell = UITableViewCell::create(UITableViewCellStyle::Default, "Id");
  cell->layoutIfNeeded();
  const CGRect plain = cell->textLabel()->frame();
  EXPECT_EQ(cell->contentView()->frame(), cell->bounds());

  UIGraphicsBeginImageContext(CGSizeMake(30, 30));
  cell->imageView()->setImage(UIGraphicsGetImageFromCurrentImageContext());
  UIGraphicsEndImageContext();
  cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
  cell->layoutIfNeeded();
  EXPECT_LT(cell->contentView()->frame().size.width, cell->bounds().size.width);
  EXPECT_GE(CGRectGetMinX(cell->textLabel()->frame()), CGRectGetMaxX(cell->imageView()->frame()));
  EXPECT_LT(cell->textLabel()->frame().size.width, plain.size.width);
}

TEST(UITableViewCell, SelectionShowsUnlessTheStyleIsNoneAndReuseClearsIt) {
  auto cell = UITableViewCell::create(UITableViewCellStyle::Subtitle, "Id");
  cell->setSelected(true, true);
  EXPECT_TRUE(cell->textLabel()->isHighlighted());
  EXPECT_TRUE(cell->detailTextLabel()->isHighlighted());

  cell->prepareForReuse();
  EXPECT_FALSE(cell->isSelected());
  EXPECT_FALSE(cell->textLabel()->isHighlighted());

  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setHighlighted(true);
  EXPECT_TRUE(cell->isHighlighted());
  EXPECT_FALSE(cell->textLabel()->isHighlighted());
}

}  // namespace
}  // namespace kelvo
