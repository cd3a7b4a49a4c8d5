// The system log: one formatted line per call written straight to the
// process's standard error, bypassing LoggerManager and its observers. Used
// for the client's own diagnostics and by the console log observer.
// Any thread; each line is written whole.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace kelvo {

// printf-style format (the platform's object placeholder "%@" is written
// "%s" with a C string here).
void KXLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void KXLogv(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// One line of finished text, written as it is (no format is applied).
void KXLogText(std::string_view text);

// The text `format` and `args` make, as KXLog would write it (without the
// line end). Shared with LoggerManager so both roads format alike.
std::string formatLogText(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace kelvo
