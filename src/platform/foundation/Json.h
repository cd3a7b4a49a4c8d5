// The full definition of `Value`; include only in sources and in headers that
// need Value by value.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/foundation/Value.h"
