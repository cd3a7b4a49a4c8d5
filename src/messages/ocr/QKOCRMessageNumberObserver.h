// What a counter of photo-search results (the unread message counts) hears
// from the record manager: the number of current result messages, each time
// it changes and after every close. The manager holds observers weakly.
// Main thread.
#pragma once

#include <cstdint>

namespace kelvo {

class QKOCRMessageNumberObserver {
 public:
  virtual ~QKOCRMessageNumberObserver() = default;

  virtual void OCRMessageNumberDidUpdate(std::int64_t messageNumber) {}
};

}  // namespace kelvo
