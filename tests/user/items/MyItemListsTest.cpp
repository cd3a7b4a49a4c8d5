// The my-items lists over a bag from the loopback fixture server, on the
// manual clock: sections of the usable virtual items in a fixed order,
// entity rows with their date and state, the empty note added once, row
// taps announced, and the item popup fading in and out.
#include "user/items/MyItemDataManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIWindow.h"
#include "user/UserItemViewsRegistration.h"
#include "user/items/EntityContentViewController.h"
#include "user/items/EntityItemTableCell.h"
#include "user/items/MyItemDataSourceDelegate.h"
#include "user/items/MyItemDetailView.h"
#include "user/items/MyItemNotifications.h"
#include "user/items/NoItemsView.h"
#include "user/items/PropertyContentViewController.h"
#include "user/model/BaseItem.h"
#include "user/model/PropertyItem.h"

namespace kelvo {
namespace {

using testing::Reply;

// Records 0 for each success and 1 for each failure, in order. The tests wait for this list to
// grow.
class LoadHeard : public MyItemDataSourceDelegate {
 public:
  void didGetMyItemsSuccess() override { heard.push_back(0); }
  void didGetMyItemsFail(const std::shared_ptr<ServiceResultObject>&) override { heard.push_back(1); }
  std::vector<int> heard;
};

// Every entry has a count of 1. minStarType is checked against the user's masterType, as the
// hidden-items test below shows.
Value propertyEntry(int type, int id, const char* name, int minStar) {
  return {{"itemId", id}, {"itemTypeId", type}, {"itemName", name}, {"itemCount", 1}, {"minStarType", minStar}};
}

class MyItemLists : public testing::SiteOverLoopback {
 protected:
  MyItemLists() {
    // The manual clock is installed before anything else, so every later timer and animation runs
    // on it.
    installManualClock();
    registerUserItemViews();
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    manager->setDataSourceDelegate(heard);
  }
  // Hides the window, runs five seconds of clock to finish animations, then clears the user and
  // the simulator state for the next test.
  ~MyItemLists() override {
    window->setHidden(true);
    RunLoop::main().advance(5);
    UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
    UIEventSimulator::resetForTesting();
  }

  void logInAtLevel(std::int64_t masterType) {
    auto user = std::make_shared<User>();
    user->userId = "20817";
    user->masterType = masterType;
    UserCenter::myUserCenter()->setMyUserForTesting(user);
  }
  void load(Value entities, Value properties) {
    server.route("GET", "/mobile/myBag.json",
                 Reply::json(envelope(0, {{"entityItems", std::move(entities)}, {"propertyItems", std::move(properties)}})));
    // The count is taken before the request, so the wait also works when load is called more than
    // once in a test, and either callback ends it.
    const std::size_t before = heard->heard.size();
    manager->requestDataSource();
    ASSERT_TRUE(waitFor([&] { return heard->heard.size() > before; }));
  }
  template <typename Page>
  std::shared_ptr<Page> shownPage() {
    auto page = Page::initWithDataManager(manager);
    page->beginAppearanceTransition(true, false);
    window->addSubview(page->view());
    page->endAppearanceTransition();
    page->reloadData();
    page->view()->layoutIfNeeded();
    return page;
  }
  // Counts only the direct subviews of the view, which is where the empty note is expected.
  static std::size_t noItemsViewsIn(const std::shared_ptr<UIView>& view) {
    std::size_t count = 0;
    for (const auto& sub : view->subviews()) count += std::dynamic_pointer_cast<NoItemsView>(sub) ? 1 : 0;
    return count;
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<MyItemDataManager> manager = std::make_shared<MyItemDataManager>();
  std::shared_ptr<LoadHeard> heard = std::make_shared<LoadHeard>();
};

TEST_F(MyItemLists, SuperCardsComeFirstWhateverTheReplyOrder) {
  logInAtLevel(3);
  // The reply order is type 4, 3, 4. Type 3 comes first, and inside a section the reply order is
  // kept, so "红气泡" is row 1 of section 1.
  load(Value::array(), Value::array({propertyEntry(4, 1, "蓝气泡", 0), propertyEntry(3, 3, "申优卡", 0),
                                     propertyEntry(4, 2, "红气泡", 0)}));
  ASSERT_EQ(manager->sectionNumOfPropertyItems(), 2);
  EXPECT_EQ(manager->getPropertyItemsTypeWithSection(0), 3);
  EXPECT_EQ(manager->getNumOfPropertyItemsInSection(1), 2);
  EXPECT_EQ(manager->getPropertyItemWithSection(1, 1)->itemName, "红气泡");

  auto page = shownPage<PropertyContentViewController>();
  EXPECT_EQ(page->tableView->numberOfSections(), 2);
  EXPECT_TRUE(UIScreenProbe::findViewWithText("超能卡", page->view()));
  EXPECT_TRUE(UIScreenProbe::findViewWithText("讨论气泡", page->view()));
  auto row = page->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->reuseIdentifier(), PropertyContentViewController::kSuperCardReuseIdentifier);
  // A super-card row uses its own reuse identifier and is 93 points tall.
  EXPECT_EQ(row->frame().size.height, 93);
}

TEST_F(MyItemLists, VirtualItemsAboveTheUsersLevelAreHidden) {
  struct Row {
    const char* name;
    std::optional<std::int64_t> level;  // logged out when absent
    std::int64_t sections;
  };
  // An item with minStarType 2 shows for level 2, not for level 1, and nothing shows when logged
  // out.
  const Row rows[] = {{"level 1", 1, 0}, {"level 2", 2, 1}, {"logged out", std::nullopt, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The user is cleared at the start of each row, so the logged-out row really has no user.
    UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
    if (row.level) logInAtLevel(*row.level);
    load(Value::array(), Value::array({propertyEntry(3, 5, "黄金提问卡", 2)}));
    EXPECT_EQ(manager->sectionNumOfPropertyItems(), row.sections);
    auto page = shownPage<PropertyContentViewController>();
    EXPECT_EQ(page->tableView->numberOfSections(), row.sections);
    // The user owns a virtual item, hidden or not: no empty note.
    EXPECT_EQ(noItemsViewsIn(page->tableView), 0u);
    page->view()->removeFromSuperview();
  }
}

TEST_F(MyItemLists, EntityRowShowsItsDateAndStateAndHidesShareWhenRefused) {
  struct Row {
    const char* name;
    int verify;
    int type;
    const char* state;
    bool shareHidden;
  };
  const Row rows[] = {
      {"refused", 2, 10, "审核不通过", true},
      {"charged", 1, 11, "充值成功", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // 2023-11-15 12:00 UTC: the same day in every zone a phone is set to.
    load(Value::array({{{"recordId", 1}, {"itemTypeId", row.type}, {"itemName", "台灯"}, {"verifyState", row.verify},
                        {"faHuoState", 1}, {"submitTime", 1700049600000LL}}}),
         Value::array());
    // The entity page lists the single record from the reply.
    auto page = shownPage<EntityContentViewController>();
    auto cell = std::dynamic_pointer_cast<EntityItemTableCell>(
        page->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labelDate->text(), "申请日期：2023-11-15");
    EXPECT_EQ(cell->labelState->text(), row.state);
    // The share button is hidden only for the refused record.
    EXPECT_EQ(cell->buttonShare->isHidden(), row.shareHidden);
    page->view()->removeFromSuperview();
  }
}

TEST_F(MyItemLists, EmptyNoteIsAddedOnceHoweverOftenTheListAppears) {
  // Only a property item, so the entity list is empty.
  load(Value::array(), Value::array({propertyEntry(3, 3, "申优卡", 0)}));
  auto page = shownPage<EntityContentViewController>();
  // Three hide-and-show cycles, then a reload, must still leave a single note.
  for (int i = 0; i < 3; ++i) {
    page->beginAppearanceTransition(false, false);
    page->endAppearanceTransition();
    page->beginAppearanceTransition(true, false);
    page->endAppearanceTransition();
  }
  page->reloadData();
  EXPECT_EQ(noItemsViewsIn(page->tableView), 1u);
  // The note covers the table's bounds.
  EXPECT_EQ(page->noItemsView->frame(), page->tableView->bounds());

  // Items arriving later take the note away.
  load(Value::array({{{"recordId", 1}, {"itemTypeId", 10}, {"itemName", "台灯"}}}), Value::array());
  page->reloadData();
  EXPECT_EQ(noItemsViewsIn(page->tableView), 0u);
}

TEST_F(MyItemLists, TappedRowsAnnounceTheirItem) {
  logInAtLevel(3);
  load(Value::array({{{"recordId", 1}, {"itemTypeId", 10}, {"itemName", "台灯"}, {"verifyState", 1}}}),
       Value::array({propertyEntry(3, 3, "申优卡", 0)}));
  std::vector<std::string> tapped;
  std::vector<std::string> shared;
  auto center = NotificationCenter::defaultCenter();
  // The notification object must be a shared_ptr to BaseItem, or any_cast throws. Both observers
  // are removed before the checks.
  const auto onDetail = center->addObserver(kNotificationMyItemShowItemDetailView, nullptr, [&](const Notification& n) {
    tapped.push_back(std::any_cast<std::shared_ptr<BaseItem>>(n.object)->itemName);
  });
  const auto onShare = center->addObserver(kNotificationMyItemShowShareView, nullptr, [&](const Notification& n) {
    shared.push_back(std::any_cast<std::shared_ptr<BaseItem>>(n.object)->itemName);
  });

  auto properties = shownPage<PropertyContentViewController>();
  // Tapping the property row announces it as a detail.
  ASSERT_TRUE(UIScreenProbe::tapView(properties->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
  properties->view()->removeFromSuperview();
  auto entities = shownPage<EntityContentViewController>();
  auto cell = std::dynamic_pointer_cast<EntityItemTableCell>(
      entities->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_TRUE(cell);
  // On the entity row, the name label announces a detail and the share button announces a share.
  ASSERT_TRUE(UIScreenProbe::tapView(cell->labelItemName));
  ASSERT_TRUE(UIScreenProbe::tapView(cell->buttonShare));
  RunLoop::main().advance(1);
  center->removeObserver(onDetail);
  center->removeObserver(onShare);
  EXPECT_EQ(tapped, (std::vector<std::string>{"申优卡", "台灯"}));
  EXPECT_EQ(shared, std::vector<std::string>{"台灯"});
}

TEST_F(MyItemLists, PopupFadesInAndOutAndLeaves) {
  auto item = std::make_shared<PropertyItem>();
  item->itemTypeId = 3;
  item->itemId = 3;
  item->itemName = "申优卡";
  auto popup = MyItemDetailView::itemDetailViewWithItem(item);
  ASSERT_TRUE(popup);
  popup->setFrame(window->bounds());
  window->addSubview(popup);
  EXPECT_EQ(popup->labelItemName->text(), "申优卡");
  // Adding the popup starts a fade from opacity 0 to 1 over 0.2 seconds, and after 0.25 seconds it
  // is fully opaque.
  auto fadeIn = std::dynamic_pointer_cast<CABasicAnimation>(popup->layer()->animationForKey("opacity"));
  ASSERT_TRUE(fadeIn);
  EXPECT_EQ(fadeIn->fromValue(), CAAnimationValue{0.0});
  EXPECT_EQ(fadeIn->toValue(), CAAnimationValue{1.0});
  EXPECT_EQ(fadeIn->duration(), 0.2);
  RunLoop::main().advance(0.25);
  EXPECT_EQ(popup->alpha(), 1);

  // A tap on the panel keeps it; one beside it closes it.
  ASSERT_TRUE(UIScreenProbe::tapView(popup->labelItemName));
  RunLoop::main().advance(0.5);
  EXPECT_EQ(popup->superview(), window);
  // A tap at (10, 10), beside the panel, starts a 0.2-second fade to 0.
  UIEventSimulator::tapAtPoint(window, CGPointMake(10, 10));
  auto fadeOut = std::dynamic_pointer_cast<CABasicAnimation>(popup->layer()->animationForKey("opacity"));
  ASSERT_TRUE(fadeOut);
  EXPECT_EQ(fadeOut->toValue(), CAAnimationValue{0.0});
  EXPECT_EQ(fadeOut->duration(), 0.2);
  // The popup is still attached at 0.1 seconds and has left the window by 0.25.
  RunLoop::main().advance(0.1);
  EXPECT_EQ(popup->superview(), window);
  RunLoop::main().advance(0.15);
  EXPECT_EQ(popup->superview(), nullptr);
  // A plain BaseItem yields no popup.
  EXPECT_EQ(MyItemDetailView::itemDetailViewWithItem(std::make_shared<BaseItem>()), nullptr);
}

}  // namespace
}  // namespace kelvo
