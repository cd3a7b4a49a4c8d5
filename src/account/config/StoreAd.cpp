#include "account/config/StoreAd.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void StoreAd::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<StoreAd>("StoreAd")
        .property("picUrl", &StoreAd::picUrl)
        .property("url", &StoreAd::url)
        .property("title", &StoreAd::title);
  });
}

}  // namespace kelvo
