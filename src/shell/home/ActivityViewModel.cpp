/*
 * Bridges the activity manager to the home page's activity button. getActivityInfo asks the
 * manager to refresh and, while no live manager is observed yet, subscribes to its
 * homePageActivity key. Each change runs updateActivityInfo, which sets the two registered
 * properties through notifying setters, so observers of this model see the name and the new flag.
 * The destructor unsubscribes if the manager is still alive.
 */
#include "shell/home/ActivityViewModel.h"

#include "account/activity/ActivityBean.h"
#include "account/activity/ActivityManager.h"
#include "account/activity/HomePageActivity.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {
namespace {

constexpr const char* kHomePageActivityKey = "homePageActivity";

}  // namespace

void ActivityViewModel::registerClass() {
  // Registering both members under their keys is what makes them observable by key.
  ClassRegistry::define<ActivityViewModel>("ActivityViewModel")
      .property(kActivityNameKey, &ActivityViewModel::activityName_)
      .property(kIsActivityNewKey, &ActivityViewModel::isActivityNew_);
}

ActivityViewModel::~ActivityViewModel() {
  if (auto manager = observed_.lock()) ClassRegistry::removeObserver(*manager, this, kHomePageActivityKey);
}

void ActivityViewModel::getActivityInfo() {
  auto manager = ActivityManager::sharedManager();
  manager->updateHomePageActivityInfo();
  // Already observing a live manager: the refresh above is all that is needed.
  if (observed_.lock()) return;
  observed_ = manager;
  std::weak_ptr<ActivityViewModel> weak = sharedFromThisAs<ActivityViewModel>();
  // The closure holds the model weakly, so the subscription does not keep it alive.
  ClassRegistry::addObserver(*manager, this, kHomePageActivityKey, nullptr, [weak](const KeyValueChange&) {
    if (auto self = weak.lock()) self->updateActivityInfo();
  });
}

void ActivityViewModel::updateActivityInfo() {
  auto manager = ActivityManager::sharedManager();
  std::optional<std::string> name;
  bool isNew = false;
  // When the activity cannot show, the name is none and the flag false.
  if (manager->isHomePageActivityCanShow()) {
    if (auto activity = manager->getLocalHomePageActivity()) name = activity->content;
    isNew = manager->isHomePageActivityNew();
  }
  // The flag is set before the name, so an observer of the name reads the fresh flag.
  setValueNotifying(kIsActivityNewKey, isActivityNew_, isNew);
  setValueNotifying(kActivityNameKey, activityName_, std::move(name));
}

std::shared_ptr<ActivityBean> ActivityViewModel::getActivityBean() {
  auto manager = ActivityManager::sharedManager();
  if (manager->isActivityExisted()) return manager->activityBean();
  // Asks the manager to fetch activities; this call still returns null and the caller must ask
  // again later.
  manager->tryGetActivities();
  return nullptr;
}

void ActivityViewModel::saveActivityInfo() { ActivityManager::sharedManager()->saveHomePageActivityIdInfo(); }

}  // namespace kelvo
