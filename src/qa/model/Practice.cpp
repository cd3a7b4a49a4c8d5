/*
 * Gives Practice its defaulted constructor and destructor, defined after its part classes'
 * headers.
 */
#include "qa/model/Practice.h"

#include "qa/model/SystemAnswer.h"
#include "qa/model/SystemOption.h"
#include "qa/model/SystemResolving.h"
#include "qa/model/SystemTalking.h"

namespace kelvo {

Practice::Practice() = default;
Practice::~Practice() = default;

}  // namespace kelvo
