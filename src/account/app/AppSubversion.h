// A channel's sub-release record, available to mapping configurations of the
// version reply; nothing in the client reads it. A plain model; main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class AppSubversion : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::string channelName;
  std::int64_t versionCode = 0;
  std::int64_t subVersion = 0;
  std::string versionName;
  Value subFeatures;
  std::string downloadURL;
};

}  // namespace kelvo
