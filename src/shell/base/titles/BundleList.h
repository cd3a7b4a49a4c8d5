// A dictionary property list of the application bundle, read by name; an
// empty dictionary when it is missing or not a dictionary.
#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

Value readBundleDictionary(const std::string& name);

}  // namespace kelvo
