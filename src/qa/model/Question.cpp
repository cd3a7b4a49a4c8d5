/*
 * Registers Question once under "Question", exposing questionId and type, the two fields each
 * subclass inherits.
 */
#include "qa/model/Question.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

Question::Question() = default;
Question::~Question() = default;

void Question::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<Question>("Question")
        .property("questionId", &Question::questionId)
        .property("type", &Question::type);
  });
}

}  // namespace kelvo
