// What the local web cache tells the application: the outcome of each
// initial load or update, and each cached file that failed its digest.
// Called on the main thread; every operation is optional.
#pragma once

#include <memory>

#include "platform/foundation/Result.h"

namespace kelvo {

class KXWebLocalCacheManager;
class KXWebLocalCacheSource;

class KXWebLocalCacheDelegate {
 public:
  virtual ~KXWebLocalCacheDelegate() = default;
  virtual void webLocalCacheManagerDidUpdateSuccess(KXWebLocalCacheManager& manager) { (void)manager; }
  virtual void webLocalCacheManagerDidUpdateFail(KXWebLocalCacheManager& manager, const Error& error) {
    (void)manager;
    (void)error;
  }
  virtual void webLocalCacheManagerCacheSourceDidVerifyFail(KXWebLocalCacheManager& manager,
                                                           const std::shared_ptr<KXWebLocalCacheSource>& source) {
    (void)manager;
    (void)source;
  }
};

}  // namespace kelvo
