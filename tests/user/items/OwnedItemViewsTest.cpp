// The owned items' popups and rows, and the store's item section: the
// two-step state of a physical good or top-up, its charge area and share
// area, the expiry line and explanation of a virtual item; the bubble
// row's button following the bubble in use through a change that succeeds
// or fails; the super-card hints; the grid's geometry.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/style/ColorStyle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "user/UserItemViewsRegistration.h"
#include "user/items/BubbleItemTableCell.h"
#include "user/items/EntityItemDetailView.h"
#include "user/items/MyItemNotifications.h"
#include "user/items/PropertyItemDetailView.h"
#include "user/items/SuperCardItemTableCell.h"
#include "user/model/EntityItem.h"
#include "user/model/PropertyItem.h"
#include "user/model/ShopItem.h"
#include "user/store/StoreItemContainer.h"

namespace kelvo {
namespace {

using testing::Reply;

// Noon UTC of 2015-03-01: the same day in every zone a device may have.
constexpr double kFirstOfMarch = 1425211200;

// Checks the owned-item popups, item rows and the store's item container against a loopback site
// with a manual clock. Two factories build entity and property items with fixed name, detail,
// count and time, so expected texts can be compared with exact strings. The fixture registers the
// item views, and the tests then downcast what `itemDetailViewWithItem` and `itemCellWithItemType`
// return. Table tests loop over rows under SCOPED_TRACE and build a fresh view for each row. The
// bubble tests share one User installed in the user center and two filled bubble cells, and they
// add notification observers that are removed before their results are checked.
std::shared_ptr<EntityItem> entity(std::int64_t type, std::int64_t verify, std::int64_t faHuo) {
  auto item = std::make_shared<EntityItem>();
  item->itemTypeId = type;
  item->itemName = "台灯";
  // Top-up popups show this detail after their charge prefix, so the charge-area rows expect
  // exactly this number.
  item->itemDetail = "13800138000";
  item->introduce = "三档调光";
  item->verifyState = verify;
  item->faHuoState = faHuo;
  // The charge area's submit line is formatted from this time, which is why the charge-area test
  // can compare against a fixed date text.
  item->submitTime = kFirstOfMarch;
  return item;
}

// When `expired` is left empty the popup shows no expiry line and also drops the gap above it.
std::shared_ptr<PropertyItem> property(std::int64_t type, std::int64_t id, std::optional<double> expired = {}) {
  auto item = std::make_shared<PropertyItem>();
  item->itemTypeId = type;
  item->itemId = id;
  item->itemName = "道具" + std::to_string(id);
  // Only super card 4 shows this text as its hint; the popup tests show that other texts are
  // chosen by type and id rather than read from here.
  item->itemDetail = "自己的说明";
  // Both the popup's count label and the super-card row's count text expect this 3.
  item->itemCount = 3;
  item->expiredTime = expired;
  return item;
}

class OwnedItemViews : public testing::SiteOverLoopback {
 protected:
  OwnedItemViews() {
    // Time-based work then runs only when a test advances the main run loop.
    installManualClock();
    registerUserItemViews();
  }
  // Advancing five seconds first lets delayed replies and timers from the test finish while the
  // test user is still set; then the user and the simulated events are reset so the next test
  // starts clean.
  ~OwnedItemViews() override {
    RunLoop::main().advance(5);
    UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
    UIEventSimulator::resetForTesting();
  }
  // Returns null when the factory's view is not an EntityItemDetailView; layout is forced only on
  // a non-null view, so frame heights are final before they are read.
  static std::shared_ptr<EntityItemDetailView> entityPopup(const std::shared_ptr<EntityItem>& item) {
    auto view = std::dynamic_pointer_cast<EntityItemDetailView>(MyItemDetailView::itemDetailViewWithItem(item));
    if (view) view->layoutIfNeeded();
    return view;
  }
};

// Each row gives item type, verify state and faHuo state, plus the expected texts, colours, icons
// and share visibility of both steps; e.g. type 12 with verify 2 and faHuo 0 gives a failed left
// step, a waiting right step and no share area.
TEST_F(OwnedItemViews, EntityPopupShowsTheTwoStepsByState) {
  struct Row {
    const char* name;
    std::int64_t type, verify, faHuo;
    const char* left;
    const char* right;
    const char* leftIcon;
    const char* rightIcon;
    UIColor leftColour, rightColour;
    bool share;
  };
  // The colours come from the same ColorStyle calls the view is expected to use, so the comparison
  // is exact.
  const UIColor wait = ColorStyle::entityStateTextColorWait();
  const UIColor fail = ColorStyle::entityStateTextColorFail();
  const UIColor success = ColorStyle::entityStateTextColorSuccess();
  const std::vector<Row> rows = {
      {"good delivered", 10, 1, 1, "审核通过", "已发货", EntityItemDetailView::kStateSuccessImage,
       EntityItemDetailView::kStateSuccessImage, success, success, true},
      {"phone top-up waiting", 11, 0, 0, "等待审核", "待充值", EntityItemDetailView::kStateWaitImage,
       EntityItemDetailView::kStateWaitImage, wait, wait, true},
      {"rejected QQ top-up", 12, 2, 0, "审核不通过", "待充值", EntityItemDetailView::kStateFailImage,
       EntityItemDetailView::kStateWaitImage, fail, wait, false},
      {"good approved", 10, 1, 0, "审核通过", "待发货", EntityItemDetailView::kStateSuccessImage,
       EntityItemDetailView::kStateWaitImage, success, wait, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto view = entityPopup(entity(row.type, row.verify, row.faHuo));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->labelStateLeft->text(), row.left);
    EXPECT_EQ(view->labelStateRight->text(), row.right);
    EXPECT_EQ(view->labelStateLeft->textColor(), row.leftColour);
    EXPECT_EQ(view->labelStateRight->textColor(), row.rightColour);
    ASSERT_TRUE(view->imageViewStateLeft->image() && view->imageViewStateRight->image());
    EXPECT_EQ(view->imageViewStateLeft->image()->name(), row.leftIcon);
    EXPECT_EQ(view->imageViewStateRight->image()->name(), row.rightIcon);
    // A hidden share area must also have zero height, so the popup closes up instead of leaving an
    // empty band.
    EXPECT_EQ(view->viewShare->isHidden(), !row.share);
    EXPECT_EQ(view->viewShare->frame().size.height, row.share ? EntityItemDetailView::kShareHeight : 0);
  }
}

// Type 10 has no charge area; types 11 and 12 show the item detail after their phone or QQ prefix
// together with the submit date.
TEST_F(OwnedItemViews, OnlyTopUpsHaveAChargeArea) {
  struct Row {
    std::int64_t type;
    const char* number;  // null: no area
  };
  const std::vector<Row> rows = {{10, nullptr}, {11, "充值手机：13800138000"}, {12, "充值QQ号：13800138000"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    // Verify 1 and faHuo 1 are the same for every row, so only the type decides whether the area
    // appears.
    auto view = entityPopup(entity(row.type, 1, 1));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->viewChargeCardInfo->isHidden(), row.number == nullptr);
    EXPECT_EQ(view->viewChargeCardInfo->frame().size.height, row.number ? EntityItemDetailView::kChargeInfoHeight : 0);
    if (row.number) {
      EXPECT_EQ(view->labelChargeCardNum->text(), row.number);
      EXPECT_EQ(view->labelSubmitTime->text(), "提交日期：2015-03-01");
    }
  }
}

// Tapping feedback and then share posts one notification each, in that order, and each carries the
// very item pointer the popup was built from.
TEST_F(OwnedItemViews, EntityPopupButtonsAskTheScreen) {
  auto item = entity(10, 1, 1);
  auto view = entityPopup(item);
  ASSERT_TRUE(view);
  std::vector<std::string> heard;
  auto center = NotificationCenter::defaultCenter();
  for (const char* name : {kNotificationMyItemShowFeedbackView, kNotificationMyItemShowShareView}) {
    // `any_cast` on a pointer yields null for any other payload type, so a wrong or missing object
    // shows up as a bare name in `heard`.
    center->addObserver(this, name, nullptr, [&heard, item](const Notification& n) {
      const auto* sent = std::any_cast<std::shared_ptr<BaseItem>>(&n.object);
      heard.push_back(n.name + (sent && *sent == item ? " with the item" : ""));
    });
  }
  auto button = UIButton::create();
  view->onClickProblemBack(*button);
  view->onClickShareItem(*button);
  // The observer is removed before the check because its lambda writes to the local `heard`.
  center->removeObserver(static_cast<const void*>(this));
  EXPECT_EQ(heard, (std::vector<std::string>{"notificationMyItemShowFeedbackView with the item",
                                             "notificationMyItemShowShareView with the item"}));
}

// Explanations come by type and id rather than from itemDetail: bubble type 4 and gold card 5 get
// fixed texts, and card 6 gets empty text; only the bubble carries an expiry.
TEST_F(OwnedItemViews, PropertyPopupShowsExpiryCountAndExplanation) {
  struct Row {
    const char* name;
    std::shared_ptr<PropertyItem> item;
    const char* expiry;
    std::string detail;
  };
  const std::vector<Row> rows = {
      {"bubble with expiry", property(4, 9, kFirstOfMarch), "失效时间：2015-03-01",
       "使用讨论气泡后，在讨论页将会拥有自己专属的气泡效果哦!"},
      {"gold card without expiry", property(3, 5), "", "使用1张黄金提问卡，可以向教师提问一次，得到教师专业详尽的解答。"},
      {"card 6 has no text", property(3, 6), "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto view = std::dynamic_pointer_cast<PropertyItemDetailView>(MyItemDetailView::itemDetailViewWithItem(row.item));
    ASSERT_TRUE(view);
    view->layoutIfNeeded();
    EXPECT_EQ(view->labelExpiredTime->text(), row.expiry);
    EXPECT_EQ(view->labelItemDetail->text(), row.detail);
    EXPECT_EQ(view->labelNum->text(), "3");
    // An empty expected expiry text means no date, and it drives both the padding and the frame
    // checks.
    const bool hasExpiry = *row.expiry != '\0';
    EXPECT_EQ(view->constraintExpiredTimeLabelTopPadding->constant(),
              hasExpiry ? PropertyItemDetailView::kExpiredTimeTopPadding : 0);
    // Without a date neither the line nor its gap takes room.
    EXPECT_EQ(view->labelExpiredTime->frame().size.height, hasExpiry ? 18 : 0);
    // The expiry line starts at the bottom of the name label plus the padding, so without a date
    // it sits right on the name with zero height.
    EXPECT_EQ(view->labelExpiredTime->frame().origin.y,
              CGRectGetMaxY(view->labelItemName->frame()) + (hasExpiry ? PropertyItemDetailView::kExpiredTimeTopPadding : 0));
  }
}

// Ids 1, 2 and 5 share one hint, id 3 gets another, and id 4 falls back to the item's own
// itemDetail; every row shows the count with its prefix.
TEST_F(OwnedItemViews, SuperCardRowsShowTheirCountAndHint) {
  struct Row {
    std::int64_t id;
    const char* hint;
  };
  const std::vector<Row> rows = {{1, "可以向高级教师提问一次"}, {2, "可以向高级教师提问一次"}, {5, "可以向高级教师提问一次"},
                                 {3, "请在自己的回答下使用卡片"}, {4, "自己的说明"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    auto cell = std::dynamic_pointer_cast<SuperCardItemTableCell>(BaseItemTableCell::itemCellWithItemType(3));
    ASSERT_TRUE(cell);
    cell->setCellWithItem(property(3, row.id));
    EXPECT_EQ(cell->labelItemNum->text(), "数量 ：3");
    EXPECT_EQ(cell->labelItemDetail->text(), row.hint);
  }
}

class BubbleRows : public OwnedItemViews {
 protected:
  // The user is installed before the cells are filled, so the cells see bubble 7 as the one in
  // use.
  BubbleRows() {
    user->bubbleId = 7;
    UserCenter::myUserCenter()->setMyUserForTesting(user);
    for (std::int64_t id : {7, 9}) {
      auto cell = std::dynamic_pointer_cast<BubbleItemTableCell>(BaseItemTableCell::itemCellWithItemType(4));
      cell->setCellWithItem(property(4, id));
      rows.push_back(cell);
    }
  }
  // The order is the cell for bubble 7, then the cell for bubble 9.
  std::vector<bool> enabled() const {
    return {rows[0]->buttonUseBubble->isEnabled(), rows[1]->buttonUseBubble->isEnabled()};
  }

  // The same object sits in the user center, so a test can read bubbleId back from it after a
  // change.
  std::shared_ptr<User> user = std::make_shared<User>();
  std::vector<std::shared_ptr<BubbleItemTableCell>> rows;
};

// The reply is delayed 0.2 s so the change is still in flight when the rows are checked for
// refusing touches.
TEST_F(BubbleRows, ChoosingABubbleMovesTheDisabledButtonAndFreezesTheRowsMeanwhile) {
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true}));
  Reply slow = Reply::json(envelope(0));
  slow.delaySeconds = 0.2;
  server.route("GET", "/mobile/setQiPao.json", slow);
  std::vector<std::string> heard;
  auto center = NotificationCenter::defaultCenter();
  for (const char* name : {kNotificationBeforeBubbleChange, kNotificationAfterBubbleChange}) {
    center->addObserver(this, name, nullptr, [&heard](const Notification& n) { heard.push_back(n.name); });
  }
  // Tapping row 9's button starts the change; both rows must freeze at once, before the reply
  // arrives.
  rows[1]->onClickUseBubble(*rows[1]->buttonUseBubble);
  EXPECT_FALSE(rows[0]->isUserInteractionEnabled());
  EXPECT_FALSE(rows[1]->isUserInteractionEnabled());
  // The before and after notifications both arrive only once the reply has been handled, so the
  // later checks see the final state.
  ASSERT_TRUE(waitFor([&] { return heard.size() == 2; }));
  center->removeObserver(static_cast<const void*>(this));
  EXPECT_EQ(server.requestsTo("/mobile/setQiPao.json").at(0).queryParam("itemId"), "9");
  EXPECT_EQ(user->bubbleId, 9);
  // Success moves the disabled button to bubble 9 and enables bubble 7's button again.
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(rows[0]->isUserInteractionEnabled());
  EXPECT_TRUE(UIScreenProbe::findViewWithText("设置气泡成功"));
}

// Error code 5 fails the change: the user keeps bubble 7, the buttons stay as they were and row 9
// takes touches again.
TEST_F(BubbleRows, AFailedChangeKeepsTheButtons) {
  server.route("GET", "/mobile/setQiPao.json", Reply::json(envelope(5)));
  bool ended = false;
  NotificationCenter::defaultCenter()->addObserver(this, kNotificationAfterBubbleChange, nullptr,
                                                   [&ended](const Notification&) { ended = true; });
  rows[1]->selectThisBubble();
  ASSERT_TRUE(waitFor([&] { return ended; }));
  // The observer is removed before the checks because its lambda writes to the local `ended`.
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
  EXPECT_EQ(user->bubbleId, 7);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true}));
  EXPECT_TRUE(rows[1]->isUserInteractionEnabled());
}

// Tiles go two to a row: one item gives a height of 207, three or four give 383, so each extra row
// adds 176, which is a 175-high tile plus a 1-point gap.
TEST_F(OwnedItemViews, ContainerLaysTilesTwoToARow) {
  struct Row {
    std::size_t count;
    CGFloat height;
  };
  for (const Row& row : {Row{1, 207}, Row{3, 383}, Row{4, 383}}) {
    SCOPED_TRACE(row.count);
    StoreItemContainer::Items items;
    for (std::size_t i = 0; i < row.count; ++i) items.push_back(std::make_shared<ShopItem>());
    auto container = StoreItemContainer::initWithTitle("话费充值", items, nullptr);
    EXPECT_EQ(container->frame(), CGRectMake(0, 0, 320, row.height));
  }
  // The column x values 22 and 166 leave a 12-point gap between the 132-wide tiles; the second row
  // starts at y 177, that is 1 + 176.
  EXPECT_EQ(StoreItemContainer::tileFrame(0), CGRectMake(22, 1, 132, 175));
  EXPECT_EQ(StoreItemContainer::tileFrame(1), CGRectMake(166, 1, 132, 175));
  EXPECT_EQ(StoreItemContainer::tileFrame(2), CGRectMake(22, 177, 132, 175));
}

}  // namespace
}  // namespace kelvo
