// The blur check of new photos: whether it runs, the score below which a
// photo counts as blurred, and the day's limit of blurred photos.
// A section of the unified server settings, made by the mapper and held by
// the settings object; a plain model, main thread.
#pragma once

#include <cstdint>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class BlurVerifyConfig : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  bool blurVerifySwitch = false;
  std::int64_t blurThreshold = 0;
  std::int64_t blurMaxFailedTime = 0;
};

}  // namespace kelvo
