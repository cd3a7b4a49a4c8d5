// Reading JSON text that comes from outside the process (replies, files the
// client keeps, settings): the one entry every such parse goes through, so
// hostile input meets one set of limits. Stateless functions; any thread.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo::JsonText {

inline constexpr const char* kErrorDomain = "KelvoJsonErrorDomain";
enum ErrorCode : long {
  kNotJson = 1,  // not JSON text (truncated, garbage, trailing bytes)
  kTooDeep = 2,  // arrays and objects nested deeper than kMaxDepth
};

// Far more than any reply or stored file holds. Deeper input is refused
// before it is parsed: copying and printing a value recurse per level, so a
// small hostile text could otherwise exhaust the stack.
inline constexpr std::size_t kMaxDepth = 256;

// The value `text` holds, whatever its kind (a bare number or text too).
Result<Value> parse(std::string_view text);

}  // namespace kelvo::JsonText
