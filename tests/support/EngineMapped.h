// Whether this process has the web engine's libraries mapped: a process that
// shows no page and warms nothing up must not pay for them. Any thread.
#pragma once

#include <fstream>
#include <string>

namespace kelvo::testing {

inline bool webEngineMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("webkit") != std::string::npos) return true;
  }
  return false;
}

}  // namespace kelvo::testing
