// A parsed in-app command URL: its scheme, its host and the positional list
// of its query values (texts, and the "args" value as a dictionary or, when
// it is not a JSON object, none). Plain value.
#pragma once

#include <string>

#include "platform/foundation/Json.h"

namespace kelvo {

struct KXCommand {
  std::string commandScheme;
  std::string commandHost;
  // A list; an "args" item that is not a JSON object keeps its position as
  // null.
  Value arguments;
};

}  // namespace kelvo
