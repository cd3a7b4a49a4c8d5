// The version check end to end: what it asks, when the update dialog shows
// (server reminder rounds, manual checks, forced updates), what it counts in
// user defaults, and the toasts of a manual check.
#include "account/manager/KXVersionManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/app/AppVersion.h"
#include "account/app/AppVersionService.h"
#include "account/common/SiteOverLoopback.h"
#include "account/manager/UserDefaultKeys.h"
#include "account/screen/AccountScreensRegistration.h"
#include "kit/modal/KXToast.h"
#include "kit/modal/KXToastBaseView.h"
#include "kit/modal/KXUpdateAlertContentViewController.h"
#include "kit/modal/KXUpdateAlertView.h"
#include "kit/KitRegistration.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

using testing::Reply;

// The path the loopback server answers; tests count requests to it to learn how many checks
// reached the network.
constexpr const char* kVersionPath = "/m/v/version.json";
constexpr const char* kDownloadPage = "https://download.kelvo.example/app";

// The defaults describe a release one build newer than the bundle, aimed at the reminder and
// allowing two dialogs in round 5; serving code 420 instead makes the bundle up to date.
struct Release {
  long long code = 421;  // the bundle's build is 420
  bool isTarget = true;
  long long checkRound = 5;
  long long checkTimes = 2;
  bool isForceUpdate = false;
};

// Registers the kit, the account screens and AppVersion before any check runs, and counts each
// ApplicationHasNewVersionNotification into announced.
class KXVersionManagerOverLoopback : public testing::SiteOverLoopback {
 protected:
  KXVersionManagerOverLoopback() {
    registerKit();
    registerAccountScreens();
    AppVersion::registerClass();
    announcements_ = NotificationCenter::defaultCenter()->addObserver(
        ApplicationHasNewVersionNotification, nullptr, [this](const Notification&) { ++announced; });
  }
  // Removes the observer before the fixture goes, and closes any dialog and toasts so the next
  // test starts without them; the settle lasts a long toast plus three animations so their
  // removals run.
  ~KXVersionManagerOverLoopback() override {
    NotificationCenter::defaultCenter()->removeObserver(announcements_);
    if (auto alert = shownAlert()) alert->dismiss();
    // The toasts of a manual check go with the test.
    KXToast::dismissAllToast();
    testing::settleMainQueue(KXToast::kLongVisibleSeconds + 3 * KXToast::kAnimationSeconds);
  }

  static std::shared_ptr<KXVersionManager> manager() { return KXVersionManager::sharedManager(); }

  // Wraps the release fields in an envelope with code 0; each call replaces the route, so later
  // checks see the new release.
  void serve(const Release& release) {
    server.route("GET", kVersionPath,
                 Reply::json(envelope(0, {{"releaseVersionName", "4.2.1"},
                                          {"releaseVersionCode", release.code},
                                          {"features", {"更快的拍照搜题", "每日一练"}},
                                          {"downloadURL", kDownloadPage},
                                          {"isForceUpdate", release.isForceUpdate},
                                          {"isTarget", release.isTarget},
                                          {"checkRound", release.checkRound},
                                          {"checkTimes", release.checkTimes}})));
  }
  // Runs one check to its end (the reply handled and any toast shown).
  void check(bool manual) {
    // A check counts as done once a new request has arrived and the service has no pending
    // observables, meaning the reply has been handled; draining the main loop then runs the UI
    // work the reply posted.
    const std::size_t before = server.requestsTo(kVersionPath).size();
    manager()->checkVersion(manual);
    ASSERT_TRUE(waitFor([&] {
      return server.requestsTo(kVersionPath).size() > before && AppVersionService::getInstance()->observables().empty();
    }));
    RunLoop::main().drain();
  }
  // Only a visible update dialog counts; a hidden one still in the window list does not.
  static std::shared_ptr<KXUpdateAlertView> shownAlert() {
    for (const auto& window : UIApplication::sharedApplication()->windows()) {
      auto alert = std::dynamic_pointer_cast<KXUpdateAlertView>(window);
      if (alert && !alert->isHidden()) return alert;
    }
    return nullptr;
  }
  // Closes the shown dialog with its later button.
  static void later() {
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    // Presses the later button as a touch would, then drains so the dismissal completes.
    alert->contentViewController()->buttonLater->sendActionsForControlEvents(UIControlEventTouchUpInside);
    RunLoop::main().drain();
  }
  static std::vector<std::string> toasts() {
    std::vector<std::string> texts;
    for (const auto& window : UIApplication::sharedApplication()->windows()) {
      // Toasts sit in status-bar-level windows whose first subview is a KXToastBaseView with its
      // label first; other windows are skipped.
      if (window->windowLevel() != UIWindowLevelStatusBar || window->subviews().empty()) continue;
      auto toast = std::dynamic_pointer_cast<KXToastBaseView>(window->subviews().front());
      if (!toast || toast->subviews().empty()) continue;
      if (auto label = std::dynamic_pointer_cast<UILabel>(toast->subviews().front())) texts.push_back(label->text());
    }
    return texts;
  }
  // The per-round display counts, keyed by the round as a string; null until a dialog has been
  // counted.
  static Value rounds() {
    return UserDefaults::standardUserDefaults()->objectForKey(UserDefaultKeys::kVersionCheckingTimes);
  }

  int announced = 0;

 private:
  ObserverToken announcements_ = 0;
};

TEST_F(KXVersionManagerOverLoopback, AsksWithTheBuildNumberAndTheClientsIdentity) {
  // Code 420 equals the bundle's build, so nothing newer is offered.
  serve({.code = 420});
  check(false);
  auto sent = server.requestsTo(kVersionPath);
  ASSERT_EQ(sent.size(), 1u);
  // v carries the bundle build, and isManual is 0 for a silent check.
  EXPECT_EQ(sent[0].queryParam("v"), "420");
  EXPECT_EQ(sent[0].queryParam("platId"), "iOS");
  EXPECT_EQ(sent[0].queryParam("channel"), "AppStore");
  EXPECT_EQ(sent[0].queryParam("aid"), "kelvo");
  EXPECT_EQ(sent[0].queryParam("subcode"), "1");
  EXPECT_EQ(sent[0].queryParam("isManual"), "0");
}

TEST_F(KXVersionManagerOverLoopback, AnUpToDateBuildShowsNothingAndOnlyAManualCheckSaysSo) {
  serve({.code = 420});
  check(false);
  EXPECT_EQ(shownAlert(), nullptr);
  EXPECT_TRUE(toasts().empty());
  EXPECT_FALSE(manager()->isCheckingForTesting());
  // An up-to-date reply posts no announcement.
  EXPECT_EQ(announced, 0);

  check(true);
  // Only the manual check shows a toast, with the up-to-date text.
  EXPECT_EQ(toasts(), std::vector<std::string>{KXVersionManager::kUpToDateToast});
  EXPECT_FALSE(manager()->isCheckingForTesting());
}

TEST_F(KXVersionManagerOverLoopback, ASilentReminderShowsAsOftenAsTheRoundAllows) {
  serve({.isTarget = true, .checkRound = 5, .checkTimes = 2});
  check(false);
  auto alert = shownAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->targetURL(), kDownloadPage);
  EXPECT_EQ(alert->features(), (std::vector<std::string>{"更快的拍照搜题", "每日一练"}));
  // Round 5 now has one display counted.
  EXPECT_EQ(rounds(), (Value{{"5", 1}}));
  // No new check while the dialog is up.
  manager()->checkVersion(false);
  EXPECT_TRUE(AppVersionService::getInstance()->observables().empty());
  alert.reset();
  later();

  check(false);
  ASSERT_NE(shownAlert(), nullptr);
  EXPECT_EQ(rounds(), (Value{{"5", 2}}));
  later();

  check(false);
  // The third silent check in round 5 finds the release, but checkTimes 2 is spent, so no dialog
  // shows and the count stays at 2.
  EXPECT_EQ(shownAlert(), nullptr);
  EXPECT_EQ(rounds(), (Value{{"5", 2}}));
  // Every check that found the release announced it.
  EXPECT_EQ(announced, 3);
  EXPECT_TRUE(manager()->hasVersionUpdate());
  EXPECT_FALSE(manager()->isCheckingForTesting());

  // A new round starts counting afresh, keeping the old round's count.
  serve({.isTarget = true, .checkRound = 6, .checkTimes = 1});
  check(false);
  EXPECT_NE(shownAlert(), nullptr);
  // Round 6 allows one display; its count is added beside round 5's.
  EXPECT_EQ(rounds(), (Value{{"5", 2}, {"6", 1}}));
}

TEST_F(KXVersionManagerOverLoopback, WithoutTheReminderOnlyAManualCheckShowsTheDialogAndCountsIt) {
  serve({.isTarget = false, .checkRound = 5, .checkTimes = 2});
  check(false);
  EXPECT_EQ(shownAlert(), nullptr);
  // With isTarget false a silent check neither shows the dialog nor counts it.
  EXPECT_TRUE(rounds().is_null());
  check(true);
  EXPECT_NE(shownAlert(), nullptr);
  // A manual check shows it and counts it under the served round.
  EXPECT_EQ(rounds(), (Value{{"5", 1}}));
}

TEST_F(KXVersionManagerOverLoopback, AForcedUpdateAlwaysShowsAndStaysUpAfterItsUpdateAction) {
  // The forced update shows despite isTarget false and checkTimes 0.
  serve({.isTarget = false, .checkTimes = 0, .isForceUpdate = true});
  check(false);
  auto alert = shownAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_TRUE(alert->isForce());
  auto app = UIApplication::sharedApplication();
  const std::size_t opened = app->openedURLs().size();
  alert->contentViewController()->buttonNow->sendActionsForControlEvents(UIControlEventTouchUpInside);
  RunLoop::main().drain();
  // Only URLs opened after the press are compared, since the shared application keeps those of
  // earlier tests.
  EXPECT_EQ(std::vector<std::string>(app->openedURLs().begin() + static_cast<std::ptrdiff_t>(opened),
                                     app->openedURLs().end()),
            std::vector<std::string>{kDownloadPage});
  EXPECT_EQ(shownAlert(), alert);
  // It never closes, so no further check starts behind it.
  EXPECT_TRUE(manager()->isCheckingForTesting());
  manager()->checkVersion(true);
  EXPECT_TRUE(AppVersionService::getInstance()->observables().empty());
  // The manual call sent nothing: the request count is still the first check's one.
  EXPECT_EQ(server.requestsTo(kVersionPath).size(), 1u);
}

TEST_F(KXVersionManagerOverLoopback, AFailedCheckEndsQuietlyUnlessTheUserAsked) {
  // The connection is closed, so the check fails.
  server.route("GET", kVersionPath, Reply::closed());
  check(false);
  EXPECT_TRUE(toasts().empty());
  EXPECT_FALSE(manager()->isCheckingForTesting());
  check(true);
  // A manual failure reports the failure toast; the checking flag is cleared either way.
  EXPECT_EQ(toasts(), std::vector<std::string>{KXVersionManager::kCheckFailedToast});
  EXPECT_FALSE(manager()->isCheckingForTesting());
  EXPECT_EQ(shownAlert(), nullptr);
}

TEST_F(KXVersionManagerOverLoopback, AManualRequestDuringASilentCheckMakesThatCheckManual) {
  serve({.isTarget = false});
  // Both calls come before the reply; the second sends no request of its own.
  manager()->checkVersion(false);
  manager()->checkVersion(true);
  ASSERT_TRUE(waitFor([] { return AppVersionService::getInstance()->observables().empty(); }));
  RunLoop::main().drain();
  EXPECT_EQ(server.requestsTo(kVersionPath).size(), 1u);
  // The dialog shows though isTarget is false, as for a manual check.
  EXPECT_NE(shownAlert(), nullptr);
}

TEST_F(KXVersionManagerOverLoopback, AskingForTheUpdateMarkStartsASilentCheckUntilOneIsFound) {
  serve({.isTarget = false});
  // The first call answers false and starts a silent check in the background.
  EXPECT_FALSE(manager()->hasVersionUpdate());
  ASSERT_TRUE(waitFor([&] {
    return !server.requestsTo(kVersionPath).empty() && AppVersionService::getInstance()->observables().empty();
  }));
  // Once that check found the release the mark is true, and asking again sent no second request.
  EXPECT_TRUE(manager()->hasVersionUpdate());
  EXPECT_EQ(server.requestsTo(kVersionPath).size(), 1u);
  EXPECT_EQ(announced, 1);
}

TEST_F(KXVersionManagerOverLoopback, ABuildChangeForgetsEveryRoundsCount) {
  // Round 5 is already at its limit of two.
  UserDefaults::standardUserDefaults()->setObject(Value{{"5", 2}}, UserDefaultKeys::kVersionCheckingTimes);
  // Clearing forgets that count, so round 5 shows the dialog again and counts from 1.
  manager()->clearVersionCheckingState();
  serve({.isTarget = true, .checkRound = 5, .checkTimes = 2});
  check(false);
  EXPECT_NE(shownAlert(), nullptr);
  EXPECT_EQ(rounds(), (Value{{"5", 1}}));
}

}  // namespace
}  // namespace kelvo
