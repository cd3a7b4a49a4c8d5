#include "foundation/util/CommonUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIAlertView.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"

namespace kelvo {
namespace {

// 2024-01-01 00:00:00 UTC, which is 08:00 in UTC+8; day 19723 since 1970.
constexpr double kNewYearUtc = 1704067200;
constexpr std::int64_t kNewYearDay = 19723;
constexpr double kHour = 3600;

TEST(CommonUtil, ServerDayTurnsAtMidnightUtc8NotAtTheDevicesMidnight) {
  // The phone is in New York (UTC-5 in January): its own midnight is 05:00 UTC.
  ::setenv("TZ", "America/New_York", 1);
  const auto clock = installManualClock(kNewYearUtc + 4 * kHour + 1800);  // 04:30 UTC, 23:30 in New York
  EXPECT_EQ(CommonUtil::getCurrentServerDaySince1970(), kNewYearDay);
  RunLoop::main().advance(kHour);  // past the phone's midnight
  EXPECT_EQ(CommonUtil::getCurrentServerDaySince1970(), kNewYearDay) << "the phone's midnight is not the server's";

  clock->setDate(kNewYearUtc + 16 * kHour - 1);  // 23:59:59 in UTC+8
  EXPECT_EQ(CommonUtil::getCurrentServerDaySince1970(), kNewYearDay);
  RunLoop::main().advance(1);  // 16:00:00 UTC: midnight in UTC+8
  EXPECT_EQ(CommonUtil::getCurrentServerDaySince1970(), kNewYearDay + 1);
}

TEST(CommonUtil, ServerDayFollowsTheServerClockDifference) {
  // 15:00 UTC on the phone; the server is one hour ahead, so it is already
  // past midnight in UTC+8 by the server's clock.
  installManualClock(kNewYearUtc + 15 * kHour);
  EXPECT_EQ(CommonUtil::getCurrentServerDaySince1970(), kNewYearDay);
  CommonUtil::updateServerTimeDelta((kNewYearUtc + 16 * kHour) * 1000);
  EXPECT_EQ(CommonUtil::getServerTimeDelta(), kHour);
  EXPECT_EQ(CommonUtil::getCurrentServerTime(), kNewYearUtc + 16 * kHour);
  EXPECT_EQ(CommonUtil::getCurrentServerDaySince1970(), kNewYearDay + 1);
  EXPECT_EQ(CommonUtil::getRealTimePassed(kNewYearUtc + 15 * kHour), kHour)
      << "time passed is measured on the server clock";

  // A server behind the phone moves the day back again.
  CommonUtil::updateServerTimeDelta((kNewYearUtc + 14 * kHour) * 1000);
  EXPECT_EQ(CommonUtil::getServerTimeDelta(), -kHour);
  EXPECT_EQ(CommonUtil::getCurrentServerDaySince1970(), kNewYearDay);
}

TEST(CommonUtil, ClockAlertOnlyBeyondOneDayEitherWay) {
  installManualClock(kNewYearUtc);
  struct Row {
    const char* name;
    double serverOffset;
    bool alert;
  };
  const Row rows[] = {
      {"exactly one day ahead", 86400, false},
      {"one day and a second ahead", 86401, true},
      {"exactly one day behind", -86400, false},
      {"one day and a second behind", -86401, true},
      {"in step", 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const auto& shown : UIAlertView::visibleAlertViews()) shown->dismissWithClickedButtonIndex(0, false);
    CommonUtil::updateServerTimeDelta((kNewYearUtc + row.serverOffset) * 1000);
    EXPECT_EQ(CommonUtil::getServerTimeDelta(), row.serverOffset) << "the difference is stored either way";
    const auto alerts = UIAlertView::visibleAlertViews();
    ASSERT_EQ(alerts.size(), row.alert ? 1u : 0u);
    if (!row.alert) continue;
    EXPECT_EQ(alerts[0]->title(), "系统时间可能存在异常，为了您能正常地使用应用，请检查核对手机时间设置！");
    EXPECT_EQ(alerts[0]->message(), "");
    ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "好的");
  }
}

TEST(CommonUtil, ClockAlertShowsOnEveryUpdateBeyondTheLimit) {
  installManualClock(kNewYearUtc);
  CommonUtil::updateServerTimeDelta((kNewYearUtc + 2 * 86400) * 1000);
  CommonUtil::updateServerTimeDelta((kNewYearUtc + 3 * 86400) * 1000);
  EXPECT_EQ(UIAlertView::visibleAlertViews().size(), 2u);
  for (const auto& shown : UIAlertView::visibleAlertViews()) shown->dismissWithClickedButtonIndex(0, false);
}

TEST(CommonUtil, LayoutCorrectionsForShortScreensAndOldSystems) {
  struct Row {
    const char* name;
    CGFloat screenHeight;
    const char* systemVersion;
    CGFloat fitHeight;       // getRealHeight(400)
    CGFloat realY;           // getRealY(100)
    CGFloat yBaseBottom;     // getRealYBaseBottom(500)
    CGFloat realH;           // getRealH(44)
    CGFloat topConstant;     // adaptTopContraintForIOS6 on 30
    CGFloat bottomConstant;  // adaptBottomConstraintForIOS6 on 30
  };
  const Row rows[] = {
      {"tall screen, 7.1", 568, "7.1", 400, 100, 500, 44, 30, 30},
      {"short screen, 7.0", 480, "7.0", 312, 100, 412, 44, 30, 30},
      {"tall screen, 6.1.3", 568, "6.1.3", 400, 80, 480, 64, 10, 0},
      {"short screen, 6.0", 480, "6.0", 312, 80, 392, 64, 10, 0},
      {"481 points is not short", 481, "8.0", 400, 100, 500, 44, 30, 30},
      {"10.0 is newer, not older, than 7.0", 568, "10.0", 400, 100, 500, 44, 30, 30},
      {"an unreadable version counts as old", 568, "", 400, 80, 480, 64, 10, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, row.screenHeight));
    UIDevice::currentDevice()->setSystemVersion(row.systemVersion);

    EXPECT_EQ(CommonUtil::getRealHeight(400), row.fitHeight);
    EXPECT_EQ(CommonUtil::getRealFitRect(CGRectMake(5, 100, 320, 400)), CGRectMake(5, 100, 320, row.fitHeight));
    EXPECT_EQ(CommonUtil::getRealFitRectx(5, 100, 320, 400), CGRectMake(5, row.realY, 320, row.fitHeight));
    EXPECT_EQ(CommonUtil::getRealY(100), row.realY);
    EXPECT_EQ(CommonUtil::getRealRect(CGRectMake(5, 100, 320, 400)), CGRectMake(5, row.realY, 320, 400));
    EXPECT_EQ(CommonUtil::getRealRectx(5, 100, 320, 400), CGRectMake(5, row.realY, 320, 400));
    EXPECT_EQ(CommonUtil::getRealYBaseBottom(500), row.yBaseBottom);
    EXPECT_EQ(CommonUtil::getRealH(44), row.realH);

    const auto holder = UIView::create(CGRectMake(0, 0, 320, 480));
    const auto top = NSLayoutConstraint::constraintWithItem(holder, NSLayoutAttribute::Top, NSLayoutRelation::Equal,
                                                            nullptr, NSLayoutAttribute::NotAnAttribute, 1, 30);
    const auto bottom = NSLayoutConstraint::constraintWithItem(
        holder, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal, nullptr, NSLayoutAttribute::NotAnAttribute, 1, 30);
    CommonUtil::adaptTopContraintForIOS6(top);
    CommonUtil::adaptBottomConstraintForIOS6(bottom);
    EXPECT_EQ(top->constant(), row.topConstant);
    EXPECT_EQ(bottom->constant(), row.bottomConstant);
  }
  CommonUtil::adaptTopContraintForIOS6(nullptr);  // a missing outlet is no crash
}

TEST(CommonUtil, SecondsSinceMidnightCountInThePhonesZoneOnTheServerClock) {
  // 2024-01-01 02:30 in UTC+8 (2023-12-31 18:30 UTC).
  constexpr double kMoment = 1704047400;
  installManualClock(kMoment);
  ::setenv("TZ", "Asia/Shanghai", 1);
  EXPECT_EQ(CommonUtil::timeIntervalFrom0oclock(), 9000);
  ::setenv("TZ", "America/New_York", 1);  // 13:30 there
  EXPECT_EQ(CommonUtil::timeIntervalFrom0oclock(), 48600);
  CommonUtil::updateServerTimeDelta((kMoment + 11 * kHour) * 1000);  // 00:30 the next day by the server
  EXPECT_EQ(CommonUtil::timeIntervalFrom0oclock(), 1800);
}

TEST(CommonUtil, DateTextsInThePhonesZoneFromSecondsOrMilliseconds) {
  ::setenv("TZ", "Asia/Shanghai", 1);
  EXPECT_EQ(CommonUtil::stringFromDate(kNewYearUtc, "yyyy-MM-dd HH:mm"), "2024-01-01 08:00");
  EXPECT_EQ(CommonUtil::stringFromDate(kNewYearUtc, "yyyy-MM-dd HH:mm", false), "2024-01-01 08:00");
  EXPECT_EQ(CommonUtil::stringFromDate(kNewYearUtc * 1000, "yyyy-MM-dd HH:mm", true), "2024-01-01 08:00");
  EXPECT_EQ(CommonUtil::stringFromDate(kNewYearUtc - 1, "MM月dd日 HH:mm:ss"), "01月01日 07:59:59");
  ::setenv("TZ", "UTC", 1);
  EXPECT_EQ(CommonUtil::stringFromDate(kNewYearUtc - 1, "MM月dd日 HH:mm:ss"), "12月31日 23:59:59");
  EXPECT_EQ(CommonUtil::getTimeIntervalFrom(kNewYearUtc, kNewYearUtc - 90), -90);
}

}  // namespace
}  // namespace kelvo
