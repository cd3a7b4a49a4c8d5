// The parameters of a phone binding as the server gives them (op value,
// account number, game id, key, sid); nothing in the client reads them
// beyond handing them on. Decoded by GetBindPhoneInfoService with the mapping
// configuration "getBindPhoneInfo"; held by std::shared_ptr. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class BindPhoneInfo : public KVCObject {
 public:
  // Registers the class and its five properties with the class registry
  // (once).
  static void registerClass();

  std::string op;
  std::int64_t talletId = 0;
  std::int64_t gameId = 0;
  std::string key;
  std::string sid;
};

}  // namespace kelvo
