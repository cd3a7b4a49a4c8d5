#include "qa/model/UserQuestion.h"

namespace kelvo {

UserQuestion::UserQuestion() { type = 1; }
UserQuestion::~UserQuestion() = default;

}  // namespace kelvo
