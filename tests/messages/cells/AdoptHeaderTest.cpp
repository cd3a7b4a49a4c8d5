// The adoption list's header: the level its text and store button follow,
// chosen from the balance and the settings' limits, and the sparkles that
// start one by one on the manual clock, restart after the background and
// are drawn as a pale four-pointed star.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "messages/MessagesOverLoopback.h"
#include "account/AccountRegistration.h"
#include "account/config/UnifyConfigManager.h"
#include "account/config/UnifyConfigService.h"
#include "account/model/UserMoney.h"
#include "kit/KitRegistration.h"
#include "messages/cells/AdoptHeadKelvitoCell.h"
#include "messages/cells/AdoptViewControllerBlingMaker.h"
#include "messages/cells/MessageCellsRegistration.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/uikit/CAAnimation.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/CALayerDelegate.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "support/Reply.h"

namespace kelvo {
namespace {

class AdoptHeader : public testing::MessagesOverLoopback {
 protected:
  AdoptHeader() {
    registerAccount();
    registerKit();
    registerMessageCells();
  }
  ~AdoptHeader() override { RunLoop::main().advance(1); }

  void fetchSettings(const Value& sections) {
    server.route("GET", "/m/s/setting.json", testing::Reply::json(envelope(0, sections)));
    UnifyConfigManager::sharedManager()->getUnifyConfigData();
    ASSERT_TRUE(waitFor([] { return UnifyConfigService::getInstance()->observables().empty(); }));
  }
  static std::shared_ptr<AdoptHeadKelvitoCell> loadHeader() {
    auto objects = loadNibNamed(AdoptHeadKelvitoCell::kNibName, nullptr);
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<AdoptHeadKelvitoCell>(objects.front());
  }
  static void logInWithBalance(std::int32_t balance) {
    auto user = logInAs();
    user->money = std::make_shared<UserMoney>();
    user->money->pibbetNum = balance;
  }
  // How many of the views carry a sparkle.
  static std::size_t sparkling(const AdoptViewControllerBlingMaker& maker) {
    std::size_t count = 0;
    for (const auto& view : maker.views()) count += view->layer()->sublayers().size();
    return count;
  }
};

TEST_F(AdoptHeader, TheBalanceChoosesTheLevelOnce) {
  fetchSettings({{"msgAdoptPibbetRangeConfig", {{"msgAdoptPibbetlevel1", 100}, {"msgAdoptPibbetlevel2", 500}}}});
  struct Case {
    std::int32_t balance;
    int level;
  };
  for (const Case& row : {Case{100, 1}, Case{101, 2}, Case{500, 2}, Case{501, 3}}) {
    SCOPED_TRACE(row.balance);
    logInWithBalance(row.balance);
    auto header = loadHeader();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->level(), row.level);
    EXPECT_EQ(header->buttonStore->isHidden(), row.level < 3);
    EXPECT_EQ(header->viewRightPibbet->isHidden(), row.level == 3);
    EXPECT_EQ(header->constraintButtonCenterX->constant(), row.level == 3 ? -96 : -134);
    EXPECT_EQ(header->labelContent->text(), row.level == 1   ? AdoptHeadKelvitoCell::kLevel1Text
                                            : row.level == 2 ? AdoptHeadKelvitoCell::kLevel2Text
                                                             : AdoptHeadKelvitoCell::kLevel3Text);
  }
  // Logged out the balance is 0.
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
  EXPECT_EQ(loadHeader()->level(), 1);
}

TEST_F(AdoptHeader, WithoutTheSettingsSectionEveryBalanceIsLevelOne) {
  fetchSettings(Value::object());
  logInWithBalance(100000);
  EXPECT_EQ(loadHeader()->level(), 1);
}

TEST_F(AdoptHeader, SparklesStartOneATickAndTheTimerEndsATickAfterTheLast) {
  auto header = loadHeader();
  const auto& maker = *header->blingMaker();
  ASSERT_EQ(maker.views().size(), 3u);
  header->addBling();
  const std::vector<std::size_t> expected = {0, 1, 2, 3, 3};
  for (std::size_t tick = 0; tick < expected.size(); ++tick) {
    SCOPED_TRACE(tick);
    EXPECT_EQ(sparkling(maker), expected[tick]);
    EXPECT_EQ(maker.timer() != nullptr, tick < 4);
    RunLoop::main().advance(0.2);
  }
  // Each sparkle pulses forever under "bling".
  auto sparkle = maker.views()[0]->layer()->sublayers().front();
  auto animation = sparkle->animationForKey(AdoptViewControllerBlingMaker::kAnimationKey);
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->duration(), 0.8);

  // The background clears them; the foreground starts over from the first.
  NotificationCenter::defaultCenter()->post(UIApplicationDidEnterBackgroundNotification);
  EXPECT_EQ(sparkling(maker), 0u);
  EXPECT_FALSE(maker.timer());
  NotificationCenter::defaultCenter()->post(UIApplicationWillEnterForegroundNotification);
  RunLoop::main().advance(0.2);
  EXPECT_EQ(sparkling(maker), 1u);
  RunLoop::main().advance(1);
  EXPECT_EQ(sparkling(maker), 3u);
  header->clearBling();
  EXPECT_EQ(sparkling(maker), 0u);
}

TEST_F(AdoptHeader, WithoutViewsTheTimerEndsAtItsFirstTick) {
  auto maker = AdoptViewControllerBlingMaker::initWithViews({});
  maker->drawBlingOnViews();
  ASSERT_TRUE(maker->timer());
  RunLoop::main().advance(0.2);
  EXPECT_FALSE(maker->timer());
}

TEST_F(AdoptHeader, ASparkleIsDrawnAsAPaleStarIntoItsLayer) {
  auto view = UIView::create(CGRectMake(0, 0, 20, 20));
  auto maker = AdoptViewControllerBlingMaker::initWithViews({view});
  maker->drawBlingOnView(*view);
  auto sparkle = std::dynamic_pointer_cast<CADelegateLayer>(view->layer()->sublayers().front());
  ASSERT_TRUE(sparkle);
  // Drawn once, by the renderer: the delegate lets go after drawing.
  sparkle->removeAllAnimations();
  auto context = CGContext::createBitmap(20, 20, 1, false);
  view->layer()->renderInContext(context);
  EXPECT_FALSE(sparkle->delegate());
  ASSERT_TRUE(sparkle->contents());
  const auto image = context->makeImage();
  struct Point {
    const char* name;
    int x, y;
    bool filled;
  };
  for (const Point& p : {Point{"centre", 10, 10, true}, Point{"towards the top point", 10, 5, true},
                         Point{"towards the right point", 14, 10, true},
                         Point{"top left corner", 1, 1, false}, Point{"bottom right corner", 18, 18, false}}) {
    SCOPED_TRACE(p.name);
    const auto pixel = image->pixelAt(static_cast<std::size_t>(p.x), static_cast<std::size_t>(p.y));
    if (p.filled) {
      EXPECT_EQ(pixel.r, 255);
      EXPECT_GE(pixel.g, 250);
      EXPECT_NEAR(pixel.b, 130, 3);
      EXPECT_EQ(pixel.a, 255);
    } else {
      EXPECT_EQ(pixel.a, 0);
    }
  }
}

}  // namespace
}  // namespace kelvo
