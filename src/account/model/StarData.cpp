#include "account/model/StarData.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void StarData::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<StarData>("StarData")
        .property("valueId", &StarData::valueId)
        .property("name", &StarData::name)
        .property("value", &StarData::value);
  });
}

}  // namespace kelvo
