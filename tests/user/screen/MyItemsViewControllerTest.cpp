// The my-items screen over the loopback fixture server: both lists embedded
// once the bag has arrived, the tab row turning the pages, and a tapped
// row's popup laid over the screen.
#include "user/screen/MyItemsViewController.h"

#include <gtest/gtest.h>

#include <memory>

#include "account/common/SiteOverLoopback.h"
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

}  // namespace
}  // namespace kelvo
