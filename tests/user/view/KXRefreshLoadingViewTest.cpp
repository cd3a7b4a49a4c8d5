#include "user/view/KXRefreshLoadingView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PictureAngle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"

namespace kelvo {
namespace {

constexpr const char* kSpinKey = "autor_rotation_animation";

using testing::angleOf;

class KXRefreshLoadingViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    screen->addSubview(table);
    screen->addSubview(header);
    header->setOriginalFrame(kResting);
    header->setPhaseOneFrame(kSpinning);
    header->setMaxOffsetY(20);
    header->setPhaseOneOffsetY(65);
    header->changeStateTo(KXRefreshLoadingView::kStatePull);
  }
  // The layers' stop notices of removed animations come on the next turn.
  void TearDown() override { advance(0); }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }
  void report(double y) {
    table->setContentOffset(CGPointMake(0, y));
    header->scrollWithScrollview(*table);
  }
  std::string text() const { return header->rotationStateText()->text(); }
  double angle() const { return angleOf(*header->rotationView()); }
  std::shared_ptr<CALayer> picture() const { return header->rotationView()->layer(); }

  static constexpr CGRect kResting{{0, -60}, {320, 60}};
  static constexpr CGRect kSpinning{{0, 0}, {320, 60}};
  std::shared_ptr<UIView> screen = UIView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<UIScrollView> table = UIScrollView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<KXRefreshLoadingView> header = KXRefreshLoadingView::create(kResting);
};

TEST_F(KXRefreshLoadingViewTest, ScrollReportsMoveTurnAndSwitchAtTheThreshold) {
  struct Report {
    const char* name;
    double y;
    int state;
    const char* text;
    double top;
    double angle;
  };
  const Report reports[] = {
      {"small pull", -30, 0, "下拉刷新", -30, 0.1},
      {"still short of the threshold", -50, 0, "下拉刷新", -10, 0.2},
      {"past the threshold", -70, 1, "松手刷新", 10, 0.3},
      {"top held at maxOffsetY", -120, 1, "松手刷新", 20, 0.4},
      {"far beyond", -300, 1, "松手刷新", 20, 0.5},
      {"easing back turns backwards", -100, 1, "松手刷新", 20, 0.4},
      {"back under the threshold", -40, 0, "下拉刷新", -20, 0.3},
      {"nearly closed", -0.5, 0, "下拉刷新", -59.5, 0.2},
      // Not pulled: nothing moves or turns.
      {"scrolled into the content", 40, 0, "下拉刷新", -59.5, 0.2},
  };
  for (const Report& r : reports) {
    SCOPED_TRACE(r.name);
    report(r.y);
    EXPECT_EQ(header->currentSate(), r.state);
    EXPECT_EQ(text(), r.text);
    EXPECT_DOUBLE_EQ(header->frame().origin.y, r.top);
    EXPECT_NEAR(angle(), r.angle, 1e-9);
  }
}

TEST_F(KXRefreshLoadingViewTest, APullThatNeverReachesTheThresholdNeverOffersRelease) {
  for (double y = -1; y > -65; y -= 4) {
    report(y);
    ASSERT_EQ(header->currentSate(), KXRefreshLoadingView::kStatePull) << "at " << y;
    ASSERT_EQ(text(), "下拉刷新");
  }
}

TEST_F(KXRefreshLoadingViewTest, RefreshSpinsAtPhaseOneIgnoresReportsAndFinishesAtRest) {
  report(-90);
  header->changeStateTo(KXRefreshLoadingView::kStateRefreshing);
  EXPECT_EQ(text(), "正在刷新");
  ASSERT_NE(picture()->animationForKey(kSpinKey), nullptr);
  advance(0.5);
  EXPECT_EQ(header->frame(), kSpinning);

  const double turned = angle();
  report(-200);
  report(-10);
  EXPECT_EQ(header->frame(), kSpinning) << "reports while refreshing do not move it";
  EXPECT_EQ(text(), "正在刷新");
  EXPECT_EQ(header->currentSate(), KXRefreshLoadingView::kStateRefreshing);
  EXPECT_NEAR(angle(), turned, 1e-9);

  advance(4);
  header->changeStateTo(KXRefreshLoadingView::kStateFinishing);
  const double frozenAt = picture()->localTime();
  report(-200);
  advance(0.2);
  EXPECT_EQ(picture()->localTime(), frozenAt) << "the picture stops where it is";
  EXPECT_EQ(header->currentSate(), KXRefreshLoadingView::kStateFinishing);

  advance(0.1);
  EXPECT_EQ(header->currentSate(), KXRefreshLoadingView::kStatePull);
  EXPECT_EQ(text(), "下拉刷新");
  EXPECT_EQ(header->frame(), kResting);
  EXPECT_EQ(picture()->animationForKey(kSpinKey), nullptr);
  EXPECT_EQ(picture()->speed(), 1.0);
  EXPECT_NEAR(angle(), turned, 1e-9) << "the steps' angle shows again";
}

TEST_F(KXRefreshLoadingViewTest, ForcedBackToPullWhileRefreshingRestsAtOnce) {
  report(-90);
  header->changeStateTo(KXRefreshLoadingView::kStateRefreshing);
  header->changeStateTo(KXRefreshLoadingView::kStatePull);
  EXPECT_EQ(header->frame(), kResting);
  EXPECT_EQ(picture()->animationForKey(kSpinKey), nullptr);
  advance(0.5);
  EXPECT_EQ(header->frame(), kResting) << "the unfinished slide to the spinning place is gone";
  header->changeStateTo(7);
  EXPECT_EQ(header->currentSate(), KXRefreshLoadingView::kStatePull) << "an unknown state changes nothing";
  report(-70);
  EXPECT_EQ(text(), "松手刷新") << "reports count again";
}

}  // namespace
}  // namespace kelvo
