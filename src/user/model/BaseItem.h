// The root of the owned items of the newer bag lists (virtual items and
// physical or charge items): type, name, detail (for a charge record the
// charged phone or QQ number) and count. Plain values, made by the JSON
// mapper; main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class BaseItem : public KVCObject {
 public:
  static constexpr const char* kClassName = "BaseItem";
  // Registers the class and its properties with the class registry; once.
  static void registerClass();

  std::int64_t itemTypeId = 0;
  std::string itemName;
  std::string itemDetail;
  std::int64_t itemCount = 0;
};

}  // namespace kelvo
