#include "qa/model/UserAnswer.h"

namespace kelvo {

UserAnswer::UserAnswer() = default;
UserAnswer::~UserAnswer() = default;

}  // namespace kelvo
