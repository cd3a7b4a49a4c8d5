// Small helpers shared by the request pipeline's tests: a caller that
// records what its handler saw, task building, and a listener for the
// exception notification.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ExceptionGuard.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/http/HttpRequestTask.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo::testing {

// One caller object and everything its handler was called with.
struct RecordingCaller {
  struct Call {
    std::shared_ptr<HttpRequestObservable> observable;
    std::uint64_t state;
    std::string body;
    std::optional<Error> error;
  };

  std::shared_ptr<int> object = std::make_shared<int>(0);
  std::vector<Call> calls;

  HttpRequestHandler handler() {
    return [this](const std::shared_ptr<HttpRequestObservable>& observable) {
      const auto& source = *observable->source;
      calls.push_back({observable, source.requestState,
                       std::string(source.receiveData.begin(), source.receiveData.end()), source.error});
    };
  }

  std::shared_ptr<HttpRequestTask> task(std::uint64_t type, const std::string& target, Value values = Value()) {
    auto task = HttpRequestTask::task();
    task->option = HttpRequestOption::option(type);
    task->target = target;
    task->values = std::move(values);
    task->setObject(object);
    task->handler = handler();
    return task;
  }
};

// Records every exception announced while it lives.
class ExceptionListener {
 public:
  ExceptionListener() {
    token_ = NotificationCenter::defaultCenter()->addObserver(
        kNSExceptionDidOccurNotification, nullptr,
        [this](const Notification& note) { exceptions.push_back(std::any_cast<Exception>(note.object)); });
  }
  ~ExceptionListener() { NotificationCenter::defaultCenter()->removeObserver(token_); }

  std::vector<Exception> exceptions;

 private:
  ObserverToken token_;
};

}  // namespace kelvo::testing
