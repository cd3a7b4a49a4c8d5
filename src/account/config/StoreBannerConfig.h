// The store's advert pictures and their targets.
// A section of the unified server settings, made by the mapper and held by
// the settings object; a plain model, main thread.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "account/config/StoreAd.h"
#include "platform/foundation/KVCObject.h"

namespace kelvo {

class StoreBannerConfig : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::vector<std::shared_ptr<StoreAd>> bannerConfigs;
  // Whether the section carried the list at all: an empty list still
  // replaces the store's adverts, a missing one leaves them.
  bool hasBannerConfigs = false;

  std::vector<std::shared_ptr<StoreAd>> getBannerConfigs() const { return bannerConfigs; }
  void setBannerConfigs(std::vector<std::shared_ptr<StoreAd>> list) {
    bannerConfigs = std::move(list);
    hasBannerConfigs = true;
  }
};

}  // namespace kelvo
