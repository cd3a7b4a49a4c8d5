// The app-wide flags and counters kept in the standard user defaults (first
// visits, prompts, counters, switches, the relogin flag), the launch step's
// first-use and build-change handling, and a few flags kept in memory only.
// The key names, their defaults and owners are in UserDefaultKeys.h. Class
// operations do the work; the one instance (getInstance, created on first
// use) holds the in-memory flags. Main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace kelvo {

class UserDefaultHandler {
 public:
  static std::shared_ptr<UserDefaultHandler> getInstance();

  // ---- Launch (in this order: initDataStatus, compareVersionCode,
  // addEnterAppTimes, then app_active_already is set) ----
  // On the first start ("IsFirstUse" absent): marks it, sets the first-visit
  // keys, allows the rating prompt with its counter at 7. Always: records the
  // build number in `appversion`; writes picture mode 3 when none is stored.
  static void initDataStatus();
  // Sets the twelve first-visit keys to YES.
  static void initFirstInStatus();
  // YES when the build number is the one of the last launch. Otherwise
  // records it and resets what a new build must not inherit: the prompt and
  // entry counters, the praise counter, the review flag, the stored practice
  // levels, the version-check counts and tips events 16 and 21; answers NO.
  // The first launch counts as a build change.
  static bool compareVersionCode();
  // Counts a launch today, then one more launch since the last build change.
  static void addEnterAppTimes();
  // Launches since the last build change; 1 when none was counted.
  static std::int64_t getEnterAppTimes();
  // Counts a launch on today's UTC day (days since 1970, by the phone's clock).
  static void addEnterAppTimesToday();
  // Launches counted today; 1 when none was counted today.
  static std::int64_t getEnterAppTimesToday();

  // ---- First visits: YES while the hint of `key` is still due ----
  static void setIsFirstUserDefault(bool isFirst, const std::string& key);
  static bool getIsFirstUserDefaultWithKey(const std::string& key);
  // The instance's form of getIsFirstUserDefaultWithKey. The instance forms
  // of the other handler operations (setIsFirstUserDefault, the picture mode,
  // the auto-login and reset flags, the rating prompt counters) are those
  // members called through getInstance(); they do the same work.
  bool getIsFirstUserDefault(const std::string& key) const { return getIsFirstUserDefaultWithKey(key); }

  // ---- Session ----
  // Also kept in the instance's need_relogin.
  static void setNeedRelogin(bool needRelogin);
  // Refreshes the instance's need_relogin from the stored value (NO when absent).
  static bool getNeedRelogin();
  static bool isFirstLogin();
  static void setIsFirstLogin(bool isFirstLogin);

  // ---- Settings ----
  // 1 automatic, 2 data saving, 3 with pictures.
  static void setShowImageMode(int mode);
  // The stored mode modulo 4 (0 when none).
  static int getShowImageMode();
  static void setAutoLoginFlag(bool flag);
  static bool getAutoLoginFlag();
  static void setDidResetedPw(bool didReset);
  static bool getDidResetedPw();
  // YES when never set.
  static bool dailySwitchState();
  static void setDailySwitchState(bool on);

  // ---- Prompts ----
  static void setShowDiscribeAlertViewCount(std::int64_t count);
  static std::int64_t getShowDiscribeAlertViewCount();
  // YES while the rating prompt may still be shown (YES when never set).
  static void setShowedDiscribeAlertView(bool mayShow);
  static bool getShowedDiscribeAlertView();
  static bool isNeedShowingNotificationsSettingAlert();
  static void setNeedShowingNotificationsSettingAlert(bool need);
  static bool isNeededShowDiscribeOnMain();
  static void setIsNeededShowDiscribeOnMain(bool needed);

  // ---- Sharing after praise ----
  // Counts a praise of another user's answer: the first stores 0, each next
  // one adds 1; nothing changes once the user has shared (-1).
  static void addAdoptTimes();
  // YES on the first praise, the eighth, the fifteenth... until the user
  // has shared once.
  static bool isShowSharePanel();
  static void shareSuccess();

  // ---- Full-screen advert ----
  static void addOperatingFullScreenAdShowTimes();
  static std::int64_t getOperatingFullScreenAdShowTimes();
  static void clearOperatingFullScreenAdShowTimes();

  // In-memory flags, never stored.
  int appversion = 0;               // the build number, set by initDataStatus
  bool need_relogin = false;        // mirror of the stored relogin flag
  bool app_active_already = false;  // set by the launch step
  // Set by the base screen, page, message and name screens and by the user
  // screen when it loads; cleared when the user screen disappears.
  std::atomic<bool> userViewController_first_create{false};

 private:
  UserDefaultHandler() = default;
};

}  // namespace kelvo
