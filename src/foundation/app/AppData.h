// The app identity record: app key and id, distribution channel, platform
// name, version name and code. One record, built at launch and held by
// AppDataProvider; read-only afterwards. Registered with the class registry
// as "AppData" so that the configuration list sets it key by key.
// Main thread (written once at launch, then only read).
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class AppData : public KVCObject {
 public:
  // Registers the class and its six properties; once per process, thread-safe.
  static void registerClass();

  // From the configuration list; empty when the list did not give them.
  std::string appKey;
  std::string appId;
  std::string appChannel;
  std::string appPlatform;
  // From the bundle's version entries.
  std::string appVersionName;
  std::int64_t appVersionCode = 0;
};

}  // namespace kelvo
