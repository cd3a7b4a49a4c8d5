#include "qa/model/Talking.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

Talking::Talking() = default;
Talking::~Talking() = default;

void Talking::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] { ClassRegistry::define<Talking>("Talking").property("text", &Talking::text); });
}

}  // namespace kelvo
