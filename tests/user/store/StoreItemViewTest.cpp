// The store tiles and their section badge: sizes from the title, the offer
// badge, the picture each currency's tile asks for, and taps to the
// delegate.
#include "user/store/StoreItemView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "user/model/ShopItem.h"
#include "user/model/SholloItem.h"
#include "user/store/ContainerTitleView.h"
#include "user/store/StoreItemViewDelegate.h"

namespace kelvo {
namespace {

using testing::Reply;

class TapHeard : public StoreItemViewDelegate {
 public:
  void storeItemViewDidTap(StoreItemView&, const std::shared_ptr<Item>& item) override { items.push_back(item); }
  std::vector<std::shared_ptr<Item>> items;
};

TEST(ContainerTitleView, BadgeAndLabelGrowWithTheTitle) {
  auto badge = ContainerTitleView::getItemTitleView("超能卡片");
  EXPECT_EQ(badge->frame(), CGRectMake(0, 0, 72, 30));
  ASSERT_EQ(badge->subviews().size(), 2u);
  EXPECT_EQ(badge->subviews()[0]->frame(), CGRectMake(0, 0, 72, 30));
  auto label = std::dynamic_pointer_cast<UILabel>(badge->subviews()[1]);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->frame(), CGRectMake(10, 10, 52, 13));
  EXPECT_EQ(label->text(), "超能卡片");
  EXPECT_EQ(label->font().fontName(), "Helvetica-Bold");
  EXPECT_EQ(label->textColor(), UIColor::colorWithRed(211 / 255.0, 84 / 255.0, 0, 1));
}

class StoreTiles : public testing::SiteOverLoopback {
 protected:
  StoreTiles() { StoreItemView::registerNib(); }
  ~StoreTiles() override { UIEventSimulator::resetForTesting(); }
};

TEST_F(StoreTiles, OfferBadgeFollowsTheGood) {
  for (const bool onOffer : {false, true}) {
    SCOPED_TRACE(onOffer ? "on offer" : "full price");
    auto good = std::make_shared<ShopItem>();
    good->itemTypeId = 3;
    good->itemId = 3;
    good->itemName = "申优卡";
    good->pibbetPrice = 30;
    good->isSpecialOffer = onOffer;
    auto tile = StoreItemView::itemViewWithItem(good, nullptr);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->imageViewSpecial->isHidden(), !onOffer);
    EXPECT_EQ(tile->labelItemPrice->text(), "30");
  }
  ASSERT_TRUE(waitFor([&] { return !server.requestsTo("/mobile/i/item/storeIcon/pibbet_icon_3_3.png").empty(); }));
}

TEST_F(StoreTiles, SholloTileAsksForItsOwnPictureAndTellsTaps) {
  auto good = std::make_shared<SholloItem>();
  good->itemId = 7;
  good->itemName = "套餐卡";
  good->sholloPrice = 20;
  auto heard = std::make_shared<TapHeard>();
  auto tile = StoreItemView::itemViewWithItem(good, heard);
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->labelItemPrice->text(), "20");
  ASSERT_TRUE(waitFor([&] { return !server.requestsTo("/mobile/i/item/storeIcon/shollo_icon_7.png").empty(); }));

  auto window = UIWindow::create(UIScreen::mainScreen()->bounds());
  window->makeKeyAndVisible();
  window->addSubview(tile);
  ASSERT_TRUE(UIScreenProbe::tapView(tile));
  window->setHidden(true);
  ASSERT_EQ(heard->items.size(), 1u);
  EXPECT_EQ(heard->items[0], good);
}

}  // namespace
}  // namespace kelvo
