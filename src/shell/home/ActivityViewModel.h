// What the home page's activity button shows: the home-page activity's name
// (none when it cannot show) and whether it is new. Both are observable by
// key-value observation ("activityName", "isActivityNew"). It observes the
// activity manager's "homePageActivity" from getActivityInfo until it is
// released. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class ActivityBean;
class ActivityManager;

class ActivityViewModel : public KVCObject {
 public:
  static constexpr const char* kActivityNameKey = "activityName";
  static constexpr const char* kIsActivityNewKey = "isActivityNew";

  static void registerClass();
  ~ActivityViewModel() override;

  const std::optional<std::string>& activityName() const { return activityName_; }
  bool isActivityNew() const { return isActivityNew_; }

  // Asks the manager for the home-page activity and observes it.
  void getActivityInfo();
  // Recomputes the two fields from the manager.
  void updateActivityInfo();
  // The activity to open; none (after asking the manager to look again)
  // when no activity is configured.
  std::shared_ptr<ActivityBean> getActivityBean();
  // The current home-page activity counts as seen.
  void saveActivityInfo();

 private:
  std::optional<std::string> activityName_;
  bool isActivityNew_ = false;
  // The manager observed; weak, as it may go first when the process ends.
  std::weak_ptr<ActivityManager> observed_;
};

}  // namespace kelvo
