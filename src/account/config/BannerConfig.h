// The home banners. Their elements are the banner model's objects
// ("BaseBanner"), typed loosely here.
// A section of the unified server settings, made by the mapper and held by
// the settings object; a plain model, main thread.
#pragma once

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KVCObject.h"

namespace kelvo {

class BannerConfig : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  ObjectArray bannerConfigs;
};

}  // namespace kelvo
