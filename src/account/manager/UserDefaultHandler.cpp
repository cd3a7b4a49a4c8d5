#include "account/manager/UserDefaultHandler.h"

#include <cmath>

#include "account/manager/KXVersionManager.h"
#include "account/manager/TipsEventManager.h"
#include "account/manager/UserDefaultKeys.h"
#include "daily/PracticeDayCountManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

namespace Keys = UserDefaultKeys;

constexpr std::int64_t kSharedAdoptTimes = -1;
constexpr std::int64_t kSharePanelEvery = 7;
constexpr int kDefaultShowImageMode = 3;
constexpr std::int64_t kFirstUseDiscribeCount = 7;

std::shared_ptr<UserDefaults> defaults() { return UserDefaults::standardUserDefaults(); }

bool has(const char* key) { return defaults()->hasObjectForKey(key); }

// A BOOL whose absence reads as YES.
bool boolOrYes(const char* key) { return !has(key) || defaults()->boolForKey(key); }

void storeBool(bool value, const char* key) {
  defaults()->setBool(value, key);
  defaults()->synchronize();
}

void storeInteger(std::int64_t value, const char* key) {
  defaults()->setInteger(value, key);
  defaults()->synchronize();
}

// Today's UTC day number by the phone's clock: seconds since 1970 / 86400,
// truncated toward zero.
std::int64_t utcDayIndex() { return static_cast<std::int64_t>(std::trunc(currentDate() / 86400.0)); }

}  // namespace

std::shared_ptr<UserDefaultHandler> UserDefaultHandler::getInstance() {
  static const std::shared_ptr<UserDefaultHandler> instance(new UserDefaultHandler());
  return instance;
}

void UserDefaultHandler::initDataStatus() {
  if (!defaults()->stringForKey(Keys::kIsFirstUse)) {
    defaults()->setBool(false, Keys::kIsFirstUse);
    initFirstInStatus();
    setShowedDiscribeAlertView(true);
    setShowDiscribeAlertViewCount(kFirstUseDiscribeCount);
  }
  getInstance()->appversion = static_cast<int>(KXVersionManager::sharedManager()->getVersionCode());
  if (!has(Keys::kShowImageMode)) setShowImageMode(kDefaultShowImageMode);
}

void UserDefaultHandler::initFirstInStatus() {
  for (const char* key : Keys::kFirstVisitKeys) setIsFirstUserDefault(true, key);
}

bool UserDefaultHandler::compareVersionCode() {
  const auto versionManager = KXVersionManager::sharedManager();
  const std::int64_t build = versionManager->getVersionCode();
  if (has(Keys::kVersionCodeRecord) && defaults()->integerForKey(Keys::kVersionCodeRecord) == build) return true;

  defaults()->setInteger(build, Keys::kVersionCodeRecord);
  for (const char* key : Keys::kBuildChangeResetKeys) defaults()->removeObjectForKey(key);
  defaults()->synchronize();
  {
    PracticeDayCountManager practice;
    practice.cleanType();
  }
  auto tips = TipsEventManager::sharedManager();
  tips->resetTipsEvent(TipsEventManager::kWebCacheConfigFirstLoad);
  versionManager->clearVersionCheckingState();
  tips->resetTipsEvent(TipsEventManager::kNewVersionHintSeen);
  return false;
}

void UserDefaultHandler::addEnterAppTimes() {
  addEnterAppTimesToday();
  storeInteger(has(Keys::kEnterTimes) ? defaults()->integerForKey(Keys::kEnterTimes) + 1 : 1, Keys::kEnterTimes);
}

std::int64_t UserDefaultHandler::getEnterAppTimes() {
  return has(Keys::kEnterTimes) ? defaults()->integerForKey(Keys::kEnterTimes) : 1;
}

void UserDefaultHandler::addEnterAppTimesToday() {
  const std::int64_t today = utcDayIndex();
  if (has(Keys::kDaysFrom1970) && defaults()->integerForKey(Keys::kDaysFrom1970) == today) {
    defaults()->setInteger(defaults()->integerForKey(Keys::kEnterAppTimesToday) + 1, Keys::kEnterAppTimesToday);
  } else {
    defaults()->setInteger(today, Keys::kDaysFrom1970);
    defaults()->setInteger(1, Keys::kEnterAppTimesToday);
  }
}

std::int64_t UserDefaultHandler::getEnterAppTimesToday() {
  if (!has(Keys::kDaysFrom1970) || defaults()->integerForKey(Keys::kDaysFrom1970) != utcDayIndex()) return 1;
  const std::int64_t count = defaults()->integerForKey(Keys::kEnterAppTimesToday);
  return count < 1 ? 1 : count;
}

void UserDefaultHandler::setIsFirstUserDefault(bool isFirst, const std::string& key) {
  defaults()->setInteger(isFirst ? 1 : 0, key);
  defaults()->synchronize();
}

bool UserDefaultHandler::getIsFirstUserDefaultWithKey(const std::string& key) {
  return !defaults()->hasObjectForKey(key) || defaults()->boolForKey(key);
}

void UserDefaultHandler::setNeedRelogin(bool needRelogin) {
  getInstance()->need_relogin = needRelogin;
  storeBool(needRelogin, Keys::kNeedRelogin);
}

bool UserDefaultHandler::getNeedRelogin() {
  auto instance = getInstance();
  instance->need_relogin = defaults()->boolForKey(Keys::kNeedRelogin);
  return instance->need_relogin;
}

bool UserDefaultHandler::isFirstLogin() { return defaults()->boolForKey(Keys::kIsFirstLogin); }

void UserDefaultHandler::setIsFirstLogin(bool isFirstLogin) { storeBool(isFirstLogin, Keys::kIsFirstLogin); }

void UserDefaultHandler::setShowImageMode(int mode) { storeInteger(mode, Keys::kShowImageMode); }

int UserDefaultHandler::getShowImageMode() {
  return static_cast<int>(defaults()->integerForKey(Keys::kShowImageMode) % 4);
}

void UserDefaultHandler::setAutoLoginFlag(bool flag) { storeBool(flag, Keys::kAutoLoginFlag); }

bool UserDefaultHandler::getAutoLoginFlag() { return defaults()->boolForKey(Keys::kAutoLoginFlag); }

void UserDefaultHandler::setDidResetedPw(bool didReset) { storeBool(didReset, Keys::kDidResetedPw); }

bool UserDefaultHandler::getDidResetedPw() { return defaults()->boolForKey(Keys::kDidResetedPw); }

bool UserDefaultHandler::dailySwitchState() { return boolOrYes(Keys::kDailySwitchState); }

void UserDefaultHandler::setDailySwitchState(bool on) { storeBool(on, Keys::kDailySwitchState); }

void UserDefaultHandler::setShowDiscribeAlertViewCount(std::int64_t count) {
  storeInteger(count, Keys::kShowDiscribeAlertViewCount);
}

std::int64_t UserDefaultHandler::getShowDiscribeAlertViewCount() {
  return defaults()->integerForKey(Keys::kShowDiscribeAlertViewCount);
}

void UserDefaultHandler::setShowedDiscribeAlertView(bool mayShow) { storeBool(mayShow, Keys::kNeedShowDiscribe); }

bool UserDefaultHandler::getShowedDiscribeAlertView() { return boolOrYes(Keys::kNeedShowDiscribe); }

bool UserDefaultHandler::isNeedShowingNotificationsSettingAlert() {
  return boolOrYes(Keys::kNeedAlertNotificationsSetting);
}

void UserDefaultHandler::setNeedShowingNotificationsSettingAlert(bool need) {
  storeBool(need, Keys::kNeedAlertNotificationsSetting);
}

bool UserDefaultHandler::isNeededShowDiscribeOnMain() { return boolOrYes(Keys::kIsNeededShowDiscribeOnMain); }

void UserDefaultHandler::setIsNeededShowDiscribeOnMain(bool needed) {
  storeBool(needed, Keys::kIsNeededShowDiscribeOnMain);
}

void UserDefaultHandler::addAdoptTimes() {
  if (!has(Keys::kAdoptTimes)) {
    storeInteger(0, Keys::kAdoptTimes);
    return;
  }
  const std::int64_t times = defaults()->integerForKey(Keys::kAdoptTimes);
  if (times == kSharedAdoptTimes) return;
  storeInteger(times + 1, Keys::kAdoptTimes);
}

bool UserDefaultHandler::isShowSharePanel() {
  if (!has(Keys::kAdoptTimes)) return false;
  const std::int64_t times = defaults()->integerForKey(Keys::kAdoptTimes);
  return times != kSharedAdoptTimes && times % kSharePanelEvery == 0;
}

void UserDefaultHandler::shareSuccess() { defaults()->setInteger(kSharedAdoptTimes, Keys::kAdoptTimes); }

void UserDefaultHandler::addOperatingFullScreenAdShowTimes() {
  storeInteger(defaults()->integerForKey(Keys::kOperatingFullScreenAdShowTimes) + 1,
               Keys::kOperatingFullScreenAdShowTimes);
}

std::int64_t UserDefaultHandler::getOperatingFullScreenAdShowTimes() {
  return defaults()->integerForKey(Keys::kOperatingFullScreenAdShowTimes);
}

void UserDefaultHandler::clearOperatingFullScreenAdShowTimes() {
  defaults()->removeObjectForKey(Keys::kOperatingFullScreenAdShowTimes);
  defaults()->synchronize();
}

}  // namespace kelvo
