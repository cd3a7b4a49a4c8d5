// What every fuzz target shares: the input as bytes or text, and a sandbox of
// its own under the system's temporary folder so targets that keep files
// never touch a user's data. Fuzz targets only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

namespace kelvo::fuzz {

inline Bytes bytesOf(const std::uint8_t* data, std::size_t size) { return Bytes(data, data + size); }

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The input cut at each newline; the lines keep every other byte.
inline std::vector<std::string> linesOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(static_cast<char>(data[i]));
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

// Points the sandbox at a folder of this process, once; returns its root.
const std::string& useScratchSandbox();

}  // namespace kelvo::fuzz
