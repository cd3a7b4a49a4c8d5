// The error store "ex" and the crash capture it installs when the stores
// start: the nine signals and the uncaught-exception path become error
// reports, and caught exceptions are stored on request. A report is in "ex"
// before its handler ends, except a signal's: a signal handler may only do
// what is safe there, so it writes its record to a file opened at the start
// and the next start moves it into "ex" before any upload. One process-wide
// instance (getInstance); reports are written on the thread that fails.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "analytics/store/UMSDataService.h"
#include "platform/foundation/Exception.h"

namespace kelvo {

class ErrorDataService : public UMSDataService {
 public:
  static std::shared_ptr<ErrorDataService> getInstance();

  // initExArray: reads and re-saves "ex", moves the signal records the last
  // run left into it, then installs the signal handlers (hang-up, interrupt,
  // quit, illegal instruction, abort, floating-point error, bus error,
  // segmentation fault, broken pipe) and the uncaught-exception handler.
  // Main thread, at the agent's start.
  void initExArray();
  // addErrorData:: stores a report of `message` made now with the top
  // screen's name; it is in "ex" (and the defaults file) when this returns.
  void addErrorData(const std::string& message);
  // addException:: stores a "ce" report of a caught exception.
  void addException(const Exception& exception);
  Value getPostData();
  // Removes the reports the last getPostData gave out.
  void cleanData() override { removeSent(); }

  // topControllerName: the screen named in new reports ("null" at first).
  std::string topControllerName() const;
  void setTopControllerName(const std::string& name);

  // The report message of an exception: "<prefix>Name:…/////<prefix>Reason:…
  // /////<prefix>Symbols:" and the current call stack, one "\r\n" and
  // filtered line per frame.
  static std::string exceptionMessage(const std::string& prefix, const std::string& name,
                                      const std::string& reason);
  // A stack line without its "0x…" tokens (any case).
  static std::string filterStackLine(const std::string& line);
  // Where signal records wait for the next start.
  static std::string signalRecordPath();

 private:
  ErrorDataService() : UMSDataService("ex") {}
  Value makeRecord(const std::string& message, std::int64_t time, const std::string& controllerName) const;
  void appendRecords(const Value& records);
  void moveSignalRecords();

  mutable std::mutex mutex_;
  std::string topControllerName_ = "null";  // guarded by mutex_
};

}  // namespace kelvo
