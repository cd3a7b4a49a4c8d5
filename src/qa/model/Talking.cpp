#include "qa/model/Talking.h"

namespace kelvo {

Talking::Talking() = default;
Talking::~Talking() = default;

}  // namespace kelvo
