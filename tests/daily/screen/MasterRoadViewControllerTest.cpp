/*
 * Tests the master-road screen against the loopback server. The settings reply is first loaded
 * into the unified config with `fetchSettings`. Then `routeExpert` routes the star-info reply with
 * a chosen stage and expiry, and `open` pushes the screen and waits for its load to end. Tests
 * that read stage names or counts must call `fetchSettings` and `logIn` before `open`. The screen
 * is then read through its public views, timer, share payload and reload recognizer. Each road
 * page is one screen wide, so the horizontal scroll offset is checked as a multiple of the screen
 * width.
 */
#include "daily/screen/MasterRoadViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/config/UnifyConfigManager.h"
#include "account/config/UnifyConfigService.h"
#include "account/master/Master.h"
#include "daily/screen/DailyScreenFixture.h"
#include "daily/view/MasterRoadView.h"
#include "daily/view/MasterRoadViews.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "social/UserShareObject.h"

namespace kelvo {
namespace {

// One stage entry with zero base numbers and a single requirement. The requirement's id is 1, the
// same id as the `star` entry in `routeExpert`'s reply (value 60).
Value stage(int type, const char* name, int required) {
  return {{"starType", type},
          {"starName", name},
          {"minBaseNumber", 0},
          {"maxBaseNumber", 0},
          {"starRequirement", Value::array({{{"id", 1}, {"name", "回答"}, {"value", required}}})}};
}

// Wraps the level configs under `masterInfoConfig` and adds one entry stage of type 0 that needs
// 20.
Value settings(Value levels) {
  return {{"masterInfoConfig",
           {{"starLevelConfigs", std::move(levels)}, {"starEnterConfigs", Value::array({stage(0, "学霸之路", 20)})}}}};
}

// Stages of types 1, 2 and 3, needing 50, 200 and 800.
Value threeStages() {
  return Value::array({stage(1, "铜牌学霸", 50), stage(2, "银牌学霸", 200), stage(3, "金牌学霸", 800)});
}

class MasterRoadScreen : public testing::DailyScreenFixture {
 protected:
  // The screen is popped and a second of the main clock runs before the base `TearDown`. This lets
  // the countdown timer and the screen's scheduled work end while the fixture still stands.
  void TearDown() override {
    navigation->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(1);
    DailyScreenFixture::TearDown();
    RunLoop::main().advance(0.1);
  }

  // A fatal failure here returns only from this helper, so a test calling it goes on unless it
  // checks for failures. Loading counts as done once the config service's observables list is
  // empty.
  void fetchSettings(const Value& sections) {
    server.route("GET", "/m/s/setting.json", testing::Reply::json(envelope(0, sections)));
    UnifyConfigManager::sharedManager()->getUnifyConfigData();
    ASSERT_TRUE(waitFor([] { return UnifyConfigService::getInstance()->observables().empty(); }));
  }
  // The expert reply: `type` stages reached, the period ending `left`
  // seconds from now.
  void routeExpert(bool expert, int type, double left = 3600) {
    // The expiry is in milliseconds. For example, `left` = 3600 gives (now + 3600) × 1000, one
    // hour ahead.
    const double expire = (currentDate() + left) * 1000;
    server.route("GET", "/mobile/starInfo.json",
                 testing::Reply::json(envelope(0, {{"starType", type},
                                                   {"starInfoMm",
                                                    {{"isStar", expert ? 1 : 0},
                                                     {"starTypeNW", type},
                                                     {"copperNum", 2},
                                                     {"silverNum", 1},
                                                     {"goldNum", 0},
                                                     {"expireTime", expire},
                                                     {"star", Value::array({{{"id", 1}, {"value", 60}}})}}}})));
  }
  // The clock stands still until the road's reply has landed, so that the
  // time left it shows is counted from the moment the reply was routed,
  // however long the reply takes on a busy machine.
  std::shared_ptr<MasterRoadViewController> open() {
    auto screen = std::make_shared<MasterRoadViewController>();
    navigation->pushViewController(screen, false);
    EXPECT_TRUE(waitFor([&] { return !screen->isLoading(); }));
    // This runs the screen's layout and scroll, which are posted after the reply.
    RunLoop::main().advance(0.1);
    settle(0.1);
    return screen;
  }
  // Index 1 is the first real stage's page; index 0 belongs to the entry stage of type 0. `at`
  // throws if the road has fewer than two pages.
  static std::string timeText(const MasterRoadViewController& screen) {
    return screen.masterRoadViews().at(1)->labelTime->text();
  }
  // The horizontal offset of page n is n times this width.
  static CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
};

TEST_F(MasterRoadScreen, TheBackButtonSaysWhereItGoes) {
  // A reply is routed even here, because `open` waits for the load to end.
  routeExpert(false, 0);
  pushOverDiscover();
  auto screen = open();
  expectBackToDiscover(*screen->buttonBack);
}

TEST_F(MasterRoadScreen, FormatsTheTimeLeftInDaysAndPaddedClockFields) {
  struct Row {
    double seconds;
    const char* text;
  };
  // 86400 + 3600 + 60 + 1 = 90061 s reads 1 day 01:01:01. 59.9 s drops its fraction. Negative time
  // clamps to zero. Days have no upper cap.
  const Row rows[] = {{86400 + 3600 + 60 + 1, "1天 01: 01: 01"}, {59.9, "0天 00: 00: 59"}, {0, "0天 00: 00: 00"},
                      {-5, "0天 00: 00: 00"}, {40 * 86400.0, "40天 00: 00: 00"}};
  for (const auto& row : rows) EXPECT_EQ(MasterRoadViewController::formatTime(row.seconds), row.text);
}

TEST_F(MasterRoadScreen, CountsDownEachSecondWithOneTimerAcrossAppearances) {
  fetchSettings(settings(threeStages()));
  logIn();
  // 90061 s left, the same figure as the first row of the formatting test.
  routeExpert(true, 1, 86400 + 3600 + 60 + 1);
  auto screen = open();
  EXPECT_EQ(timeText(*screen), "剩余时间：1天 01: 01: 01");
  RunLoop::main().advance(1);
  EXPECT_EQ(timeText(*screen), "剩余时间：1天 01: 01: 00");
  // Another screen over the road and back: one timer ticks, once a second.
  const auto first = screen->timer();
  // Covering the road invalidates its timer.
  push(std::make_shared<BaseViewController>());
  EXPECT_FALSE(first->isValid());
  // Coming back creates a new valid timer rather than reviving the old one.
  navigation->popViewControllerAnimated(false);
  RunLoop::main().advance(0.1);
  ASSERT_NE(screen->timer(), first);
  EXPECT_TRUE(screen->timer()->isValid());
  // Each further second drops the shown seconds by exactly one, so only one timer is ticking.
  RunLoop::main().advance(1);
  EXPECT_EQ(timeText(*screen), "剩余时间：1天 01: 00: 58");
  RunLoop::main().advance(1);
  EXPECT_EQ(timeText(*screen), "剩余时间：1天 01: 00: 57");
}

TEST_F(MasterRoadScreen, ANonExpertStaysOnTheFirstPageWithoutShare) {
  fetchSettings(settings(threeStages()));
  logIn();
  routeExpert(false, 0);
  auto screen = open();
  EXPECT_TRUE(screen->buttonShare->isHidden());
  EXPECT_EQ(screen->scrollView->contentOffset().x, 0);
  EXPECT_TRUE(screen->masterRoadViews()[1]->labelTime->isHidden());
  // The reply's `copperNum` of 2 is not shown to a non-expert; the label reads 0.
  EXPECT_EQ(screen->labelCopperNum->text(), "0");
}

TEST_F(MasterRoadScreen, ABronzeExpertScrollsToSilverOnceAndSharesHisStage) {
  fetchSettings(settings(threeStages()));
  logIn();
  routeExpert(true, 1);
  auto screen = open();
  EXPECT_FALSE(screen->buttonShare->isHidden());
  EXPECT_EQ(screen->labelCopperNum->text(), "2");
  // A type-1 expert lands on the page after his own: page 2, at two screen widths.
  EXPECT_EQ(screen->scrollView->contentOffset().x, 2 * screenWidth());
  const auto payload = screen->sharePayload(4);
  EXPECT_EQ(payload->shareSource, 6);
  EXPECT_EQ(payload->shareKey, "kelvo");
  const std::string query = "?s=" + payload->shareId + "&k=kelvo";
  // The text names the stage from the settings for type 1, then gives the download page on the
  // fixture server with the share query.
  EXPECT_EQ(payload->shareText,
            "我在@Kelvo 上争当学霸，帮助同学们解答了许多作业疑难，成功晋级铜牌学霸，快来膜拜吧~ #Kelvo "
            "作业答疑神器#下载地址：" +
                server.baseUrl() + "/apps/qk/fenxiang" + query);
  EXPECT_EQ(payload->shareUrl, server.baseUrl() + "/appdownload/app_weixin_share" + query);
  EXPECT_EQ(payload->shareTitle, payload->shareText);
  EXPECT_EQ(screen->sharePayload(1)->shareTitle, "Kelvo作业");
  // The picture: the page worked towards over the 94-point template.
  ASSERT_NE(screen->imageShare(), nullptr);
  EXPECT_EQ(screen->imageShare()->size().width, screenWidth());
  EXPECT_EQ(screen->imageShare()->size().height,
            screen->viewMasterRoadContent->frame().size.height + MasterRoadViewController::kShareTemplateHeight);
  EXPECT_FALSE(UIImage::imageWithData(payload->imageData) == nullptr);

  // A reload after a failure does not scroll again.
  server.route("GET", "/mobile/starInfo.json", testing::Reply::json(envelope(-2)));
  // The offset is reset so that any scroll caused by the reload would show.
  screen->scrollView->setContentOffset(CGPointMake(0, 0));
  screen->reloadData();
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading(); }));
  EXPECT_EQ(toastsSaying(MasterRoadViewController::kNetworkFailure), 1u);
  EXPECT_TRUE(screen->reloadRecognizer()->isEnabled());
  routeExpert(true, 1);
  screen->reloadData();
  // While the request runs, the recognizer is disabled.
  EXPECT_FALSE(screen->reloadRecognizer()->isEnabled());
  // A tap while the request runs does nothing.
  screen->reloadData();
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading(); }));
  // Three requests: the opening one, the failed reload and the successful reload. The reload
  // tapped mid-request added none.
  EXPECT_EQ(server.requestsTo("/mobile/starInfo.json").size(), 3u);
  // The automatic scroll happens only once, so the successful reload leaves the offset at 0.
  EXPECT_EQ(screen->scrollView->contentOffset().x, 0);
}

TEST_F(MasterRoadScreen, AShortStageListFillsOnlyTheStagesGiven) {
  fetchSettings(settings(Value::array({stage(1, "铜牌学霸", 50)})));
  logIn();
  routeExpert(true, 3);
  auto screen = open();
  EXPECT_EQ(screen->masterRoadViews()[1]->labelTitle->text(), "铜牌学霸");
  // Stages missing from the settings leave their pages' titles empty.
  EXPECT_EQ(screen->masterRoadViews()[2]->labelTitle->text(), "");
  EXPECT_EQ(screen->masterRoadViews()[3]->labelTitle->text(), "");
  // A gold expert's road and picture show the gold page.
  EXPECT_EQ(screen->scrollView->contentOffset().x, 3 * screenWidth());
  EXPECT_NE(screen->imageShare(), nullptr);
  // A stage reached beyond the settings is named generically.
  EXPECT_NE(screen->sharePayload(4)->shareText.find("成功晋级达人"), std::string::npos);
}

}  // namespace
}  // namespace kelvo
