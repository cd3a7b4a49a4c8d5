// Keeps the two activities the screens announce: the configured activity
// from the unified server settings (the discover page's entry) and the
// home-page activity fetched from the server (shown while its window holds),
// and remembers on the device the id of each the user last saw, so that a
// newer id shows as new. Both properties are observable by key. Process-wide
// (sharedManager). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class ActivityBean;
class HomePageActivity;
class ServiceResultObject;

class ActivityManager : public KVCObject {
 public:
  // Posted (no object, no user info) whenever tryGetActivities finds a
  // configured activity.
  static constexpr const char* kDidGetActivityNotification = "ActivityManagerDidGetActivity";
  // The observable keys.
  static constexpr const char* kActivityBeanKey = "activityBean";
  static constexpr const char* kHomePageActivityKey = "homePageActivity";

  // Reads the settings section of the configured activity; null when it is
  // missing. The unified server settings unless a test installs its own.
  using ActivityConfigReader = std::function<std::shared_ptr<ActivityBean>()>;

  static std::shared_ptr<ActivityManager> sharedManager();
  // Drops the shared manager (the next sharedManager() makes a new one) and
  // the test's activity reader.
  static void resetForTesting();
  static void registerClass();
  ActivityManager();
  ~ActivityManager() override;

  // Null restores the unified server settings.
  static void setActivityConfigReaderForTesting(ActivityConfigReader reader);

  // Nothing to do: the start-up sequence calls it with the other managers.
  void initHomePageActivity();
  // Takes the configured activity from the settings (possibly none) and
  // posts kDidGetActivityNotification when there is one.
  void tryGetActivities();
  // False without a configured activity or without its address; otherwise
  // whether it says it is running.
  bool isActivityExisted() const;
  // Existing and its id greater than the one last opened.
  bool isActivityNew() const;
  // Remembers the existing activity's id as opened.
  void saveActivityId();
  // The id last opened ("activity_version"), 0 when absent; the setter saves
  // the user defaults at once.
  static std::int64_t getActivityVersion();
  static void setActivityVersion(std::int64_t version);

  // Fetches the home-page activity; a success replaces homePageActivity with
  // what it delivered (none included), a failure changes nothing.
  void updateHomePageActivityInfo();
  // A home-page activity exists and the device clock is within its window,
  // both ends included. An activity lacking either end is not shown.
  bool isHomePageActivityCanShow() const;
  std::shared_ptr<HomePageActivity> getLocalHomePageActivity() const { return homePageActivity_; }
  // A home-page activity exists and its id was not seen: nothing stored (or
  // 0) counts as unseen, else the stored id must be smaller.
  bool isHomePageActivityNew() const;
  // Remembers the home-page activity's id as seen.
  void saveHomePageActivityIdInfo();

  const std::shared_ptr<ActivityBean>& activityBean() const { return activityBean_; }
  void setActivityBean(std::shared_ptr<ActivityBean> bean);
  const std::shared_ptr<HomePageActivity>& homePageActivity() const { return homePageActivity_; }
  void setHomePageActivity(std::shared_ptr<HomePageActivity> activity);

 private:
  static bool isActivityTimeInRange(double start, double end);

  std::shared_ptr<ActivityBean> activityBean_;
  std::shared_ptr<HomePageActivity> homePageActivity_;
};

}  // namespace kelvo
