#include "qa/model/Answer.h"

namespace kelvo {

Answer::Answer() = default;
Answer::~Answer() = default;

}  // namespace kelvo
