// The full-screen launch adverts the server offers; the advert manager
// rebuilds fullScreenAdDics from fullScreenAds.
// A section of the unified server settings, made by the mapper and held by
// the settings object; a plain model, main thread.
#pragma once

#include <memory>
#include <vector>

#include "account/config/FullScreenAd.h"
#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class FullScreenAdConfig : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::vector<std::shared_ptr<FullScreenAd>> fullScreenAds;
  // Array of dictionaries; null until the advert manager builds it.
  Value fullScreenAdDics;
};

}  // namespace kelvo
