// Holds the unified server settings for every reader: loads the local copy
// when first used, fetches at start-up, and fetches again when the app
// becomes active at least 20 minutes after the last successful fetch.
// Readers ask for one section at a time by name (the constants of
// UnifyConfig.h). Process-wide singleton (sharedManager); main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class KVCObject;
class UnifyConfig;

class UnifyConfigManager : public std::enable_shared_from_this<UnifyConfigManager> {
 public:
  // Minutes between a successful fetch and the next fetch on becoming active.
  static constexpr double kRefreshMinutes = 20.0;

  // Created on first use: observes becoming active, then loads the local
  // copy synchronously.
  static std::shared_ptr<UnifyConfigManager> sharedManager();
  // Drops the shared manager (a fetch under way ends unheard); the next
  // sharedManager() loads the local copy again.
  static void resetForTesting();
  ~UnifyConfigManager();

  // Null while no settings could be loaded or fetched.
  const std::shared_ptr<UnifyConfig>& unifyConfig() const { return unifyConfig_; }
  // Seconds since 1970 of the last successful fetch; on becoming active with
  // settings loaded and no success yet, the time of that becoming active.
  std::optional<double> lastRefreshTime() const { return lastRefreshTime_; }

  // Fetches now; a result with settings replaces them and sets the refresh
  // time, a failure changes nothing.
  void getUnifyConfigData();

  // The section named `name`, or null when the name is empty, no settings
  // are loaded or the section is missing. Requires: `name` is one of the
  // section names (another name raises kelvo::Exception).
  std::shared_ptr<KVCObject> getConfigWithName(const std::string& name) const;
  template <typename T>
  std::shared_ptr<T> getConfigWithName(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(getConfigWithName(name));
  }

 private:
  UnifyConfigManager() = default;
  void initNotifications();
  void tryGetUnifyConfigData();
  bool ifNeedRefreshConfig() const;

  std::shared_ptr<UnifyConfig> unifyConfig_;
  std::optional<double> lastRefreshTime_;
  ObserverToken activeObserver_ = 0;
};

}  // namespace kelvo
