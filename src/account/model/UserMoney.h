// A user's balances: the two currencies and the question cards owned.
// A plain model held by its User; filled by the user decoders. Main thread.
#pragma once

#include <cstdint>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class UserMoney : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::int32_t pibbetNum = 0;   // Pibbet balance (the main currency)
  std::int32_t sholloNum = 0;   // Shollo balance (the second currency)
  std::int32_t tiwenkaNum = 0;  // question cards owned
};

}  // namespace kelvo
