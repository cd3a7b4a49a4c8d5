// What the tests of the purchase panels share: the manual clock, the
// loopback server as the site, an empty store goods list, a key window to
// lay the panels on, the purchase-success notifications heard (posted), and
// waits on the main run loop. A fixture registers the panels it shows in its
// own constructor. On the way out, shown alerts and dialogs (which hold
// themselves until dismissed) are closed, toasts run out on the clock, and
// the user, site and store are put back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/session/UserCenter.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/modal/KXStoreDialog.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "support/FixtureServer.h"
#include "user/model/PurchaseNotifications.h"
#include "user/store/StoreDataManager.h"

namespace kelvo::testing {

class PurchasePanelsFixture : public ::testing::Test {
 public:
  // A reply of the item services: the result code with "失败<code>" as its
  // detail, and `value`.
  static Value envelope(long long code, Value value = Value::object()) {
    return {{"result", {{"resultCode", {{"code", code}, {"detail", "失败" + std::to_string(code)}}}, {"value", value}}}};
  }

 protected:
  PurchasePanelsFixture() {
    installManualClock();
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    StoreDataManager::getInstance()->setDataSourceWithPibbet({}, {});
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    UserCenter::myUserCenter();  // lowers the balance on a purchase from now on
    observer = NotificationCenter::defaultCenter()->addObserver(
        PurchaseViewDidPurchaseSuccess, nullptr, [this](const Notification& n) { posted.push_back(n.userInfo()); });
  }
  ~PurchasePanelsFixture() override {
    while (auto alert = KXAlertViewManager::shareManager()->keyAlertView()) {
      alert->dismissWithButtonIndex(0);
      RunLoop::main().advance(1);
    }
    for (const auto& shown : UIApplication::sharedApplication()->windows()) {
      if (auto dialog = std::dynamic_pointer_cast<KXStoreDialog>(shown)) dialog->dismiss();
    }
    window->setHidden(true);
    RunLoop::main().advance(10);
    NotificationCenter::defaultCenter()->removeObserver(observer);
    StoreDataManager::getInstance()->setDataSourceWithPibbet({}, {});
    UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
    ServerConfig::shared()->setSiteURL(std::nullopt);
    UIEventSimulator::resetForTesting();
  }

  static bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 10); }
  static bool shows(const std::string& text) {
    RunLoop::main().advance(0);
    return UIScreenProbe::findViewWithText(text) != nullptr;
  }

  FixtureServer server;
  std::shared_ptr<UIWindow> window;
  std::vector<Value> posted;
  ObserverToken observer = 0;
};

}  // namespace kelvo::testing
