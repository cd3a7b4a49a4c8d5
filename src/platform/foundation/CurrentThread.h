// The name of the calling thread, as the platform's thread object keeps it:
// set by the thread itself and read back exactly; the system's own thread
// name (what debuggers and `top` show) gets the first 15 bytes.
#pragma once

#include <string>

namespace kelvo {

class CurrentThread {
 public:
  CurrentThread() = delete;

  static void setName(const std::string& name);
  // Empty until the thread names itself.
  static std::string name();
};

}  // namespace kelvo
