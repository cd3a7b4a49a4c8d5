// Layout corrections for old systems and short screens, the one server clock
// (the difference between the server's clock and the phone's, set from each
// server time reply) and a few date helpers. Class operations only; never
// instantiated. Main thread (the screen, the device and the alert live there);
// the clock difference itself may be read from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class NSLayoutConstraint;

class CommonUtil {
 public:
  CommonUtil() = delete;

  // A main screen 480 points high or less is short: layouts made for the
  // taller screens lose this much height on it.
  static constexpr CGFloat kShortScreenHeightLoss = 88;
  // On a system older than 7.0 top positions move up by this much (the
  // status bar was not under the content there).
  static constexpr CGFloat kOldSystemTopShift = 20;
  // A server clock further than this from the phone's (strictly) makes
  // updateServerTimeDelta show the clock alert.
  static constexpr double kClockAlertThresholdSeconds = 86400;
  // The alert's title and its one button.
  static constexpr const char* kClockAlertTitle =
      "系统时间可能存在异常，为了您能正常地使用应用，请检查核对手机时间设置！";
  static constexpr const char* kClockAlertButtonTitle = "好的";

  // ---- Layout (rectangles are x, y, width, height in points) ----
  static bool isShortScreen();
  // The system version (read as a leading number, "7.1" -> 7.1, "" -> 0) is
  // below 7.0.
  static bool isOldSystem();

  // The height reduced by 88 on a short screen.
  static CGRect getRealFitRect(CGRect rect);
  // y reduced by 20 on an old system, the height by 88 on a short screen.
  static CGRect getRealFitRectx(CGFloat x, CGFloat y, CGFloat width, CGFloat height);
  static CGFloat getRealHeight(CGFloat height);
  // y reduced by 20 on an old system.
  static CGRect getRealRectx(CGFloat x, CGFloat y, CGFloat width, CGFloat height);
  static CGRect getRealRect(CGRect rect);
  static CGFloat getRealY(CGFloat y);
  // y reduced by 20 on an old system, then by 88 on a short screen.
  static CGFloat getRealYBaseBottom(CGFloat y);
  // The height increased by 20 on an old system.
  static CGFloat getRealH(CGFloat height);
  // On an old system: the constant reduced by 20 / set to 0. Null does nothing.
  static void adaptTopContraintForIOS6(const std::shared_ptr<NSLayoutConstraint>& constraint);
  static void adaptBottomConstraintForIOS6(const std::shared_ptr<NSLayoutConstraint>& constraint);

  // ---- Server clock (dates are seconds since 1970 UTC) ----
  // The one writer of the clock difference: `serverMilliseconds` (the
  // server's time, milliseconds since 1970) / 1000 minus the phone's date.
  // When that is more than 86400 s either way it shows the system alert
  // kClockAlertTitle with the one button kClockAlertButtonTitle (no message,
  // nothing follows the button), on every such update.
  static void updateServerTimeDelta(double serverMilliseconds);
  // The phone's date plus the difference.
  static double getCurrentServerTime();
  // Seconds, the server's clock minus the phone's; 0 until the first update.
  static double getServerTimeDelta();
  // Whether an update set the difference yet.
  static bool hasServerTimeDelta();
  // No difference measured yet, as the process starts (between tests, which
  // share one process).
  static void resetServerTimeDeltaForTesting();
  // The number of the server's day: days since 1970 that turn at midnight
  // UTC+8, whatever the phone's time zone.
  static std::int64_t getCurrentServerDaySince1970();
  // Server time now minus `date`, seconds.
  static double getRealTimePassed(double date);
  // Seconds from `from` to `to`.
  static double getTimeIntervalFrom(double from, double to);
  // Seconds since the last midnight by the server clock, midnight taken in
  // the phone's time zone (counted from 2000-01-01 00:00:00 there).
  static std::int64_t timeIntervalFrom0oclock();

  // ---- Date texts (the phone's time zone, Chinese names) ----
  // `date` in `format` ("yyyy-MM-dd HH:mm", "MM月dd日"...).
  static std::string stringFromDate(double date, const std::string& format);
  // With `usingSecond` true, `date` is taken as milliseconds since 1970 (a
  // date built from a server's millisecond value) and first divided by 1000.
  static std::string stringFromDate(double date, const std::string& format, bool usingSecond);
};

}  // namespace kelvo
