// The server's clock as one server time reply gives it. A plain value
// object, made by the common services' network side and handed to the
// server time delegate (std::shared_ptr); main thread.
#pragma once

#include <string>

namespace kelvo {

class ServerTime {
 public:
  // Server time, milliseconds since 1970; 0 when the reply had none.
  double currentMills = 0;
  // The server's date text; empty when the reply had none.
  std::string dateString;
};

}  // namespace kelvo
