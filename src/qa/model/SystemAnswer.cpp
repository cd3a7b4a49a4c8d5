/*
 * Defaulted constructor and destructor of SystemAnswer, defined out of line.
 */
#include "qa/model/SystemAnswer.h"

#include "qa/model/SystemTalking.h"

namespace kelvo {

SystemAnswer::SystemAnswer() = default;
SystemAnswer::~SystemAnswer() = default;

}  // namespace kelvo
