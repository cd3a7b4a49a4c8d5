#include "foundation/log/KXLog.h"

#include <cstdio>
#include <vector>

namespace kelvo {

std::string formatLogText(const char* format, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

void KXLogv(const char* format, va_list args) {
  std::string line = formatLogText(format, args);
  line.push_back('\n');
  // One fwrite per line: stdio locks the stream for the call, so lines from
  // several threads never interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void KXLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  KXLogv(format, args);
  va_end(args);
}

}  // namespace kelvo
