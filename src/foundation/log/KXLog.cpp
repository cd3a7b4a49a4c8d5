#include "foundation/log/KXLog.h"

#include <cstdio>
#include <string>

namespace kelvo {

std::string formatLogText(const char* format, va_list args) {
  // Most lines are short: one pass into a small buffer, a second only for a
  // line that does not fit.
  char small[512];
  va_list first;
  va_copy(first, args);
  const int length = std::vsnprintf(small, sizeof small, format, first);
  va_end(first);
  if (length <= 0) return {};
  const auto size = static_cast<std::size_t>(length);
  if (size < sizeof small) return std::string(small, size);
  std::string text(size, '\0');
  std::vsnprintf(text.data(), size + 1, format, args);
  return text;
}

void KXLogText(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 1);
  line.append(text);
  line.push_back('\n');
  // One fwrite per line: stdio locks the stream for the call, so lines from
  // several threads never interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void KXLogv(const char* format, va_list args) { KXLogText(formatLogText(format, args)); }

void KXLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  KXLogv(format, args);
  va_end(args);
}

}  // namespace kelvo
