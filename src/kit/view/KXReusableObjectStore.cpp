#include "kit/view/KXReusableObjectStore.h"

#include <algorithm>

#include "platform/foundation/ClassRegistry.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

std::shared_ptr<KXReusableObjectStore> KXReusableObjectStore::shareStore() {
  static const std::shared_ptr<KXReusableObjectStore> instance = [] {
    auto store = std::shared_ptr<KXReusableObjectStore>(new KXReusableObjectStore());
    store->memoryObserver_ = NotificationCenter::defaultCenter()->addObserver(
        store, &KXReusableObjectStore::didReceiveMemoryWarning, UIApplicationDidReceiveMemoryWarningNotification);
    return store;
  }();
  return instance;
}

KXReusableObjectStore::~KXReusableObjectStore() {
  if (memoryObserver_ != 0) NotificationCenter::defaultCenter()->removeObserver(memoryObserver_);
}

std::shared_ptr<UIView> KXReusableObjectStore::dequeueReusableView(const std::string& className,
                                                                   const std::optional<std::string>& nibName) {
  std::shared_ptr<UIView> view;
  Views& idle = reusableViews_[className];
  if (!idle.empty()) {
    view = std::move(idle.back());
    idle.pop_back();
  } else if (nibName) {
    const NibObjects objects = loadNibNamed(*nibName, nullptr);
    if (objects.empty()) return nullptr;
    view = std::dynamic_pointer_cast<UIView>(objects.back());
  } else {
    view = std::dynamic_pointer_cast<UIView>(ClassRegistry::create(className));
  }
  if (!view) return nullptr;
  beingUsedViews_[view->className()].push_back(view);
  return view;
}

void KXReusableObjectStore::recycleReusableView(const std::shared_ptr<UIView>& view) {
  if (!view) return;
  const std::string name = view->className();
  Views& used = beingUsedViews_[name];
  if (const auto found = std::find(used.begin(), used.end(), view); found != used.end()) used.erase(found);
  reusableViews_[name].push_back(view);
}

void KXReusableObjectStore::didReceiveMemoryWarning(const Notification&) { reusableViews_.clear(); }

}  // namespace kelvo
