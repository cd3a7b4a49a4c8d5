// The guard around every call from the request library and the step queues
// into caller code (handlers, steps, client callbacks): an exception is caught,
// announced on the default notification centre and swallowed, so one faulty
// handler never stops the others. Any thread (it posts on the calling thread).
#pragma once

#include <utility>

#include "platform/foundation/Exception.h"

namespace kelvo {

// Posted with the caught exception as the notification's object: a
// std::any holding a kelvo::Exception (other exceptions are converted, their
// text becoming the reason). The analytics agent records it.
inline constexpr const char* kNSExceptionDidOccurNotification =
    "CommonUtility/Macros/NSExceptionDidOccurNotification";

// The name given to an exception that was not a kelvo::Exception.
inline constexpr const char* kGenericExceptionName = "NSGenericException";

// Requires: called inside a catch block. Converts the exception in flight,
// posts kNSExceptionDidOccurNotification with it and returns it.
Exception announceCurrentException();

// Runs `block`; returns false when it threw (the exception was announced).
template <typename Block>
bool runGuarded(Block&& block) {
  try {
    std::forward<Block>(block)();
    return true;
  } catch (...) {
    announceCurrentException();
    return false;
  }
}

}  // namespace kelvo
