// What the local web cache asks of the application: whether and with which
// package list to update, and the initial package. Called on the main
// thread; each answer is given once, on the main thread, now or later.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kelvo {

class KXWebLocalCacheManager;
class KXWebLocalCacheSourceList;

class KXWebLocalCacheDataSource {
 public:
  // (update needed, the list or nothing).
  using RequestResultBlock = std::function<void(bool shouldUpdate, std::shared_ptr<KXWebLocalCacheSourceList> list)>;
  // (the initial list, the path of its zip file).
  using InitialResultBlock = std::function<void(std::shared_ptr<KXWebLocalCacheSourceList> list, std::string zipFile)>;

  virtual ~KXWebLocalCacheDataSource() = default;

  // Each answers whether the data source implements the question; one that
  // answers false never calls its block.
  virtual bool webLocalCacheManagerShouldRequestCache(KXWebLocalCacheManager& manager, RequestResultBlock result) {
    (void)manager;
    (void)result;
    return false;
  }
  virtual bool webLocalCacheManagerShouldLoadInitialCache(KXWebLocalCacheManager& manager, InitialResultBlock result) {
    (void)manager;
    (void)result;
    return false;
  }
};

}  // namespace kelvo
