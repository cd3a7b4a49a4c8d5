// What a watcher of one photo-search record (the search handler of a result
// screen) hears from the record manager: every result message of the
// record, at each poll that lists it. The manager holds observers weakly.
// Main thread.
#pragma once

#include <memory>

namespace kelvo {

class OCRMessage;

class QKOCRMessageObserver {
 public:
  virtual ~QKOCRMessageObserver() = default;

  // A poll listed `message` for a record this observer watches. An observer
  // that wants one delivery removes itself here.
  virtual void OCRMessageObserverDidReceiveMessage(const std::shared_ptr<OCRMessage>& message) {}
};

}  // namespace kelvo
