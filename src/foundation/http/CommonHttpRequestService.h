// The base of every request service: the request machinery of
// HttpRequestService plus one step queue per caller (for flows of several
// requests) and readers of values at dotted paths in replies. Services are
// process-wide singletons. Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/http/HttpRequestService.h"

namespace kelvo {

class HttpTaskQueue;

class CommonHttpRequestService : public HttpRequestService {
 public:
  using TaskQueues = std::map<std::string, std::shared_ptr<HttpTaskQueue>>;

  CommonHttpRequestService();
  // Cancels every queue.
  ~CommonHttpRequestService() override;

  const TaskQueues& taskQueues() const { return taskQueues_; }

 protected:
  // A new queue filed under the caller's key. A queue filed earlier under
  // that key is dropped from the map without being cancelled here (it is
  // cancelled when its last holder lets go).
  std::shared_ptr<HttpTaskQueue> createAndSaveTaskQueue(const void* object);
  // Cancels the caller's queue and removes it.
  void cancelAndClearQueue(const void* object);
  // The "%p" text of `object`.
  static std::string getUniqueKey(const void* object);

  // The value at a dotted path ("result.value.n"): each name picks the entry
  // of the current dictionary. Null when a name is missing or the path runs
  // into something that is not a dictionary; a JSON null met on the way is
  // returned as it is. The pointer borrows from `json`.
  static const Value* value(const Value& json, const std::string& path);
  // The value when it is of `type`, else null.
  static const Value* value(const Value& json, const std::string& path, Value::value_t type);
  // The value when it is a string, number, list or dictionary, else
  // nullopt / null. JSON true and false count as numbers, as the phone's
  // parser gave them.
  static std::optional<std::string> string(const Value& json, const std::string& path);
  static const Value* number(const Value& json, const std::string& path);
  static const Value* array(const Value& json, const std::string& path);
  static const Value* object(const Value& json, const std::string& path);
  // The number's integer value (a fraction is cut off); 0 when there is no
  // number there (a string "12" gives 0 too).
  static std::int64_t integer(const Value& json, const std::string& path);
  // The number's truth value; false when there is no number there.
  static bool boolean(const Value& json, const std::string& path);

 private:
  TaskQueues taskQueues_;
};

}  // namespace kelvo
