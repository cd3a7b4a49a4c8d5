/*
 * Registers Answer with the class registry once, under "Answer", exposing only answerId.
 */
#include "qa/model/Answer.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

Answer::Answer() = default;
Answer::~Answer() = default;

void Answer::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] { ClassRegistry::define<Answer>("Answer").property("answerId", &Answer::answerId); });
}

}  // namespace kelvo
