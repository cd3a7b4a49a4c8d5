// The my-items screen over the loopback fixture server: both lists embedded
// once the bag has arrived, the tab row turning the pages, and a tapped
// row's popup laid over the screen; the placeholder and its retry, the
// indicator and tab colours following a swipe, the share payloads and the
// waiting view around a bubble change.
#include "user/screen/MyItemsViewController.h"

#include <gtest/gtest.h>

#include <memory>

#include "account/common/SiteOverLoopback.h"
#include "foundation/style/ColorStyle.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/view/FirstLoadView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "social/UserShareObject.h"
#include "user/items/MyItemNotifications.h"
#include "user/model/EntityItem.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWindow.h"
#include "user/items/EntityContentViewController.h"
#include "user/items/MyItemDetailView.h"
#include "user/items/PropertyContentViewController.h"
#include "user/model/BaseItem.h"
#include "user/screen/UserScreensRegistration.h"

namespace kelvo {
namespace {

using testing::Reply;

class MyItemsScreen : public testing::SiteOverLoopback {
 protected:
  MyItemsScreen() {
    installManualClock();
    registerUserScreens();
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
  }
  ~MyItemsScreen() override {
    window->setRootViewController(nullptr);
    window->setHidden(true);
    RunLoop::main().advance(5);
    UIEventSimulator::resetForTesting();
  }

  std::shared_ptr<UIWindow> window;
};

TEST_F(MyItemsScreen, EmbedsBothListsOnceTheBagArrivesAndPopsUpATappedItem) {
  server.route("GET", "/mobile/myBag.json",
               Reply::json(envelope(0, {{"entityItems", {{{"recordId", 1}, {"itemTypeId", 10}, {"itemName", "台灯"}}}},
                                        {"propertyItems",
                                         {{{"itemId", 3}, {"itemTypeId", 3}, {"itemName", "申优卡"}}}}})));
  auto screen = std::make_shared<MyItemsViewController>();
  window->setRootViewController(screen);
  window->layoutIfNeeded();
  ASSERT_TRUE(waitFor([&] { return screen->entityPage() != nullptr; }));
  ASSERT_TRUE(screen->propertyPage());
  EXPECT_EQ(screen->entityPage()->view()->frame().origin.x, 0);
  EXPECT_EQ(screen->propertyPage()->view()->frame().origin.x, 320);
  EXPECT_TRUE(UIScreenProbe::findViewWithText("台灯"));

  ASSERT_TRUE(UIScreenProbe::tapView(UIScreenProbe::findViewWithText("虚拟道具")));
  RunLoop::main().advance(1);
  EXPECT_EQ(screen->scrollViewContent->contentOffset().x, 320);
  ASSERT_TRUE(UIScreenProbe::tapView(UIScreenProbe::findViewWithText("申优卡")));
  RunLoop::main().advance(0.5);
  std::shared_ptr<MyItemDetailView> popup;
  for (const auto& sub : screen->view()->subviews()) {
    if (auto found = std::dynamic_pointer_cast<MyItemDetailView>(sub)) popup = found;
  }
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->frame(), screen->view()->bounds());
  EXPECT_EQ(popup->baseItem->itemName, "申优卡");
}

TEST_F(MyItemsScreen, AFailedLoadRetriesFromThePlaceholderAndEmbedsThePagesOnce) {
  server.route("GET", "/mobile/myBag.json",
               std::vector<Reply>{Reply::json(envelope(8)),
                                  Reply::json(envelope(0, {{"entityItems", Value::array()},
                                                           {"propertyItems", Value::array()}}))});
  auto screen = std::make_shared<MyItemsViewController>();
  window->setRootViewController(screen);
  window->layoutIfNeeded();
  ASSERT_TRUE(screen->firstLoadView());
  ASSERT_TRUE(waitFor([&] { return screen->firstLoadView()->loadState() == FirstLoadView::kStateFailed; }));
  EXPECT_EQ(screen->firstLoadView()->labelError()->text(), "d");
  EXPECT_FALSE(screen->entityPage());
  ASSERT_TRUE(UIScreenProbe::tapView(screen->firstLoadView()));
  ASSERT_TRUE(waitFor([&] { return screen->entityPage() != nullptr; }));
  EXPECT_FALSE(screen->firstLoadView());
  EXPECT_EQ(screen->scrollViewContent->subviews().size(), 2u);
  EXPECT_EQ(server.requestsTo("/mobile/myBag.json").size(), 2u);
}

TEST_F(MyItemsScreen, SwipesMoveTheBarAndSnapToTheEndingPage) {
  server.route("GET", "/mobile/myBag.json", Reply::json(envelope(0, {{"entityItems", Value::array()}})));
  auto screen = std::make_shared<MyItemsViewController>();
  window->setRootViewController(screen);
  window->layoutIfNeeded();
  ASSERT_TRUE(waitFor([&] { return screen->entityPage() != nullptr; }));
  auto& scroll = *screen->scrollViewContent;
  EXPECT_EQ(scroll.contentSize().width, 640);
  EXPECT_TRUE(screen->viewTouch->isUserInteractionEnabled());
  scroll.setContentOffset(CGPointMake(160, 0), false);
  EXPECT_EQ(screen->viewGreenBar->frame().origin.x, 80);
  // A half swipe whose deceleration ends on the second page.
  scroll.setContentOffset(CGPointMake(330, 0), false);
  screen->scrollViewDidEndDecelerating(scroll);
  RunLoop::main().advance(1);
  EXPECT_EQ(screen->currentItemIndex(), 1);
  EXPECT_EQ(scroll.contentOffset().x, 320);
  EXPECT_FALSE(screen->viewTouch->isUserInteractionEnabled());
  EXPECT_EQ(screen->buttonTabProperty->titleColorForState(UIControlStateNormal), ColorStyle::inviteTabHighlightColor());
  EXPECT_EQ(screen->buttonTabEntity->titleColorForState(UIControlStateNormal), ColorStyle::inviteTabNormalColor());
  // One that falls back short of the middle stays on the first.
  scroll.setContentOffset(CGPointMake(100, 0), false);
  screen->scrollViewDidEndDecelerating(scroll);
  RunLoop::main().advance(1);
  EXPECT_EQ(screen->currentItemIndex(), 0);
  EXPECT_EQ(screen->buttonTabEntity->titleColorForState(UIControlStateNormal), ColorStyle::inviteTabHighlightColor());
}

TEST_F(MyItemsScreen, ADetailOfAnItemOfNoKindAddsNothing) {
  server.route("GET", "/mobile/myBag.json", Reply::json(envelope(0)));
  auto screen = std::make_shared<MyItemsViewController>();
  window->setRootViewController(screen);
  window->layoutIfNeeded();
  ASSERT_TRUE(waitFor([&] { return screen->entityPage() != nullptr; }));
  const auto before = screen->view()->subviews().size();
  postMyItemNotification(kNotificationMyItemShowItemDetailView, std::make_shared<BaseItem>());
  EXPECT_EQ(screen->view()->subviews().size(), before);
}

TEST_F(MyItemsScreen, AWaitingViewCoversABubbleChange) {
  server.route("GET", "/mobile/myBag.json", Reply::json(envelope(0)));
  auto screen = std::make_shared<MyItemsViewController>();
  window->setRootViewController(screen);
  window->layoutIfNeeded();
  NotificationCenter::defaultCenter()->post(kNotificationBeforeBubbleChange);
  ASSERT_TRUE(screen->loadingView());
  RunLoop::main().advance(1);
  EXPECT_TRUE(screen->loadingView()->window());
  NotificationCenter::defaultCenter()->post(kNotificationAfterBubbleChange);
  EXPECT_FALSE(screen->loadingView());
  ASSERT_TRUE(waitFor([&] { return screen->entityPage() != nullptr; }));
}

TEST(MyItemsShare, PayloadsByShareType) {
  ServerConfig::shared()->setSiteURL("http://site.test/");
  EntityItem item;
  item.itemName = "台灯";
  item.imgUrlSmall = "http://img.test/s.png";
  const std::string sentence = "我在Kelvo作业上赚到了台灯，你想要吗？解答作业题，赚取台灯，学霸们快来！";
  struct Row {
    std::int32_t type;
    std::string title;
    std::string text;  // "URL" stands for the share address at the end
  };
  const std::vector<Row> rows = {
      {0, "Kelvo作业", sentence},
      {6, "Kelvo作业", sentence},
      {4, sentence, ""},
      {5, "Kelvo作业", ""},
      {1, "Kelvo作业",
       "我在#Kelvo作业#上赚到了台灯，你想要吗？在Kelvo上帮助小伙伴们，解答力所能及的学习问题，就能获得台灯在内的丰厚礼品。"
       "我行你也行，学霸们快来！URL"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    const auto share = MyItemsViewController::sharePayload(item, row.type);
    EXPECT_EQ(share.shareSource, 15);
    EXPECT_EQ(share.shareCategory, 0);
    EXPECT_EQ(share.shareKey, "kelvo");
    EXPECT_EQ(share.shareUrl,
              "http://site.test/activity/wap/20141030/a0/index.jsp?s=" + share.shareId + "&k=kelvo");
    EXPECT_EQ(share.imageUrl, item.imgUrlSmall);
    EXPECT_EQ(share.shareTitle, row.title);
    std::string text = row.text;
    if (auto at = text.find("URL"); at != std::string::npos) text.replace(at, 3, share.shareUrl);
    EXPECT_EQ(share.shareText, text);
  }
  ServerConfig::shared()->setSiteURL(std::nullopt);
}

}  // namespace
}  // namespace kelvo
