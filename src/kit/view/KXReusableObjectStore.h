// A process-wide pool of views that are costly to build from interface
// files, by class name: a request takes the view given back last of that
// class, else builds one (from the interface file when named, else the
// class's plain initialiser through the class registry); the view counts as
// in use until given back. A view is filed under its own class's name (a
// subclass loaded from a file is filed as the subclass). Idle views are
// released when memory runs low; views in use stay recorded. The store
// owns every view in both lists. Process-wide (shareStore); main thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class UIView;

class KXReusableObjectStore {
 public:
  using Views = std::vector<std::shared_ptr<UIView>>;

  static std::shared_ptr<KXReusableObjectStore> shareStore();
  ~KXReusableObjectStore();

  // dequeueReusableView:nibName:. Null (and nothing recorded) when the
  // interface file holds no top-level view or the class cannot be made.
  std::shared_ptr<UIView> dequeueReusableView(const std::string& className,
                                              const std::optional<std::string>& nibName = std::nullopt);
  void recycleReusableView(const std::shared_ptr<UIView>& view);

  // Class name -> idle views, oldest first / views handed out.
  const std::map<std::string, Views>& reusableViews() const { return reusableViews_; }
  const std::map<std::string, Views>& beingUsedViews() const { return beingUsedViews_; }

 private:
  KXReusableObjectStore() = default;
  void didReceiveMemoryWarning(const Notification& notification);

  std::map<std::string, Views> reusableViews_;
  std::map<std::string, Views> beingUsedViews_;
  ObserverToken memoryObserver_ = 0;
};

}  // namespace kelvo
