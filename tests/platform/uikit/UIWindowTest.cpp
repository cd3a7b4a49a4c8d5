#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoggingController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {

using testing::CallLog;
using testing::makeController;
using Windows = std::vector<std::shared_ptr<UIWindow>>;

std::shared_ptr<UIWindow> windowAt(UIWindowLevel level) {
  auto window = UIWindow::create();
  window->setWindowLevel(level);
  return window;
}

TEST(UIWindow, TheApplicationListsWindowsByLevelThenByWhenShown) {
  auto alert = windowAt(UIWindowLevelAlert);
  auto statusBar = windowAt(UIWindowLevelStatusBar);
  auto main = windowAt(UIWindowLevelNormal);
  auto second = windowAt(UIWindowLevelNormal);
  for (auto& w : {alert, statusBar, second, main}) w->makeKeyAndVisible();
  auto app = UIApplication::sharedApplication();
  EXPECT_EQ(app->windows(), (Windows{second, main, statusBar, alert}));

  // Shown again, a window comes in front of those of its level only.
  second->setHidden(true);
  second->setHidden(false);
  EXPECT_EQ(app->windows(), (Windows{main, second, statusBar, alert}));
  main->makeKeyAndVisible();
  EXPECT_EQ(app->windows(), (Windows{second, main, statusBar, alert}));

  // The application does not keep windows alive.
  statusBar.reset();
  EXPECT_EQ(app->windows(), (Windows{second, main, alert}));
}

TEST(UIWindow, TheKeyGoesBackToTheFormerKeyWindowWhenTheKeyWindowHides) {
  auto log = std::make_shared<CallLog>();
  auto main = UIWindow::create();
  auto overlay = windowAt(UIWindowLevelAlert);
  auto center = NotificationCenter::defaultCenter();
  auto name = [&](const void* sender) { return sender == main.get() ? "main" : "overlay"; };
  const auto becomeKey = center->addObserver(UIWindowDidBecomeKeyNotification, nullptr, [&](const Notification& n) {
    log->push_back(std::string("key:") + name(n.sender));
  });
  const auto resignKey = center->addObserver(UIWindowDidResignKeyNotification, nullptr, [&](const Notification& n) {
    log->push_back(std::string("resign:") + name(n.sender));
  });

  main->makeKeyAndVisible();
  overlay->makeKeyAndVisible();
  EXPECT_TRUE(overlay->isKeyWindow());
  EXPECT_FALSE(main->isKeyWindow());
  overlay->setHidden(true);

  EXPECT_EQ(UIApplication::sharedApplication()->keyWindow(), main);
  EXPECT_EQ(*log, (CallLog{"key:main", "resign:main", "key:overlay", "resign:overlay", "key:main"}));
  center->removeObserver(becomeKey);
  center->removeObserver(resignKey);
}

TEST(UIWindow, TheRootControllerAppearsWithTheWindow) {
  auto log = std::make_shared<CallLog>();
  auto window = UIWindow::create();
  auto a = makeController("A", log);

  window->setRootViewController(a);
  EXPECT_EQ(*log, CallLog{"A.viewDidLoad"});
  EXPECT_EQ(a->view()->frame(), window->bounds());
  window->makeKeyAndVisible();
  window->setHidden(true);
  EXPECT_EQ(*log, (CallLog{"A.viewDidLoad", "A.willAppear", "A.didAppear", "A.willDisappear", "A.didDisappear"}));

  window->setHidden(false);
  log->clear();
  auto b = makeController("B", log);
  window->setRootViewController(b);
  EXPECT_EQ(*log, (CallLog{"A.willDisappear", "B.viewDidLoad", "B.willAppear", "A.didDisappear", "B.didAppear"}));
  EXPECT_EQ(a->view()->window(), nullptr);
  EXPECT_EQ(b->view()->window(), window);
}

}  // namespace
}  // namespace kelvo
