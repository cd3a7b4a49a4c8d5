#include "question/QuestionRegistration.h"

namespace kelvo {

// The question detail services register no class, hook or observer yet.
void registerQuestion() {}

}  // namespace kelvo
