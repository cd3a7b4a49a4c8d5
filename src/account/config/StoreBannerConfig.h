// The store's advert pictures and their targets.
// A section of the unified server settings, made by the mapper and held by
// the settings object; a plain model, main thread.
#pragma once

#include <memory>
#include <vector>

#include "account/config/StoreAd.h"
#include "platform/foundation/KVCObject.h"

namespace kelvo {

class StoreBannerConfig : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::vector<std::shared_ptr<StoreAd>> bannerConfigs;
};

}  // namespace kelvo
