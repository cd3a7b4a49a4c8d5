#include "foundation/util/CommonUtil.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/ValueConversion.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIAlertView.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

constexpr CGFloat kShortScreenMaxHeight = 480;
constexpr double kOldSystemVersion = 7.0;
constexpr std::int64_t kSecondsPerDay = 86400;
// The server's day turns at midnight UTC+8.
constexpr std::int64_t kServerZoneOffset = 8 * 3600;

// Written only by updateServerTimeDelta. Lock-free, so a reader on another
// thread sees either the old or the new difference.
std::atomic<double> gServerTimeDelta{0};
std::atomic<bool> gServerTimeMeasured{false};

}  // namespace

bool CommonUtil::isShortScreen() { return UIScreen::mainScreen()->bounds().size.height <= kShortScreenMaxHeight; }

bool CommonUtil::isOldSystem() {
  return ValueConversion::doubleFromText(UIDevice::currentDevice()->systemVersion()) < kOldSystemVersion;
}

CGRect CommonUtil::getRealFitRect(CGRect rect) {
  rect.size.height = getRealHeight(rect.size.height);
  return rect;
}

CGRect CommonUtil::getRealFitRectx(CGFloat x, CGFloat y, CGFloat width, CGFloat height) {
  return CGRectMake(x, getRealY(y), width, getRealHeight(height));
}

CGFloat CommonUtil::getRealHeight(CGFloat height) {
  return isShortScreen() ? height - kShortScreenHeightLoss : height;
}

CGRect CommonUtil::getRealRectx(CGFloat x, CGFloat y, CGFloat width, CGFloat height) {
  return CGRectMake(x, getRealY(y), width, height);
}

CGRect CommonUtil::getRealRect(CGRect rect) {
  rect.origin.y = getRealY(rect.origin.y);
  return rect;
}

CGFloat CommonUtil::getRealY(CGFloat y) { return isOldSystem() ? y - kOldSystemTopShift : y; }

CGFloat CommonUtil::getRealYBaseBottom(CGFloat y) { return getRealHeight(getRealY(y)); }

CGFloat CommonUtil::getRealH(CGFloat height) { return isOldSystem() ? height + kOldSystemTopShift : height; }

void CommonUtil::adaptTopContraintForIOS6(const std::shared_ptr<NSLayoutConstraint>& constraint) {
  if (constraint && isOldSystem()) constraint->setConstant(constraint->constant() - kOldSystemTopShift);
}

void CommonUtil::adaptBottomConstraintForIOS6(const std::shared_ptr<NSLayoutConstraint>& constraint) {
  if (constraint && isOldSystem()) constraint->setConstant(0);
}

void CommonUtil::updateServerTimeDelta(double serverMilliseconds) {
  const double delta = serverMilliseconds / 1000 - currentDate();
  gServerTimeDelta.store(delta);
  gServerTimeMeasured.store(true);
  if (std::fabs(delta) > kClockAlertThresholdSeconds) {
    UIAlertView::create(kClockAlertTitle, "", nullptr, std::string(kClockAlertButtonTitle))->show();
  }
}

double CommonUtil::getCurrentServerTime() { return currentDate() + gServerTimeDelta.load(); }

double CommonUtil::getServerTimeDelta() { return gServerTimeDelta.load(); }

bool CommonUtil::hasServerTimeDelta() { return gServerTimeMeasured.load(); }

void CommonUtil::resetServerTimeDeltaForTesting() {
  gServerTimeDelta.store(0);
  gServerTimeMeasured.store(false);
}

std::int64_t CommonUtil::getCurrentServerDaySince1970() {
  // Truncation (towards zero) of both the time and the quotient, as the
  // server counts; days before 1970 never occur.
  const auto seconds = static_cast<std::int64_t>(getCurrentServerTime());
  return (seconds + kServerZoneOffset) / kSecondsPerDay;
}

double CommonUtil::getRealTimePassed(double date) { return getCurrentServerTime() - date; }

double CommonUtil::getTimeIntervalFrom(double from, double to) { return to - from; }

std::int64_t CommonUtil::timeIntervalFrom0oclock() {
  // A midnight long past in the phone's zone; whole days since it end at
  // each later midnight there (daylight-saving shifts are not corrected).
  const DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
  const std::optional<double> reference = formatter.dateFromString("2000-01-01 00:00:00");
  const auto passed = static_cast<std::int64_t>(getCurrentServerTime() - reference.value_or(0));
  return passed % kSecondsPerDay;
}

std::string CommonUtil::stringFromDate(double date, const std::string& format) {
  return DateFormatter(format).stringFromDate(date);
}

std::string CommonUtil::stringFromDate(double date, const std::string& format, bool usingSecond) {
  return stringFromDate(usingSecond ? date / 1000 : date, format);
}

}  // namespace kelvo
