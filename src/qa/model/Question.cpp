#include "qa/model/Question.h"

namespace kelvo {

Question::Question() = default;
Question::~Question() = default;

}  // namespace kelvo
