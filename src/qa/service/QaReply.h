// Helper of the question-and-answer services' reply handlers: a reply mapped into models with a named
// configuration of the JSON mapper. Free functions; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/json/JsonMappedValue.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class ServiceResultObject;
class UserAnswer;
class UserQuestion;

namespace QaReply {

// `json` mapped with the configuration `name` (the models registered
// first). A configuration error or a reply the mapper refuses is logged and
// gives nothing: bad server data never ends a request path.
JsonMappedValue map(const Value& json, const char* name, const JsonMappedValue& arguments = {});

// The mapped objects of type T, in order; empty when the mapping gives none.
template <typename T>
std::vector<std::shared_ptr<T>> mapList(const Value& json, const char* name, const JsonMappedValue& arguments = {}) {
  return map(json, name, arguments).template objectsAs<T>();
}

// The values naming an answer of a question in the answer actions
// ("wenTiId", "daAnId"); nullopt when the answer, the question or its id is
// missing.
std::optional<Value> answerActionValues(const std::shared_ptr<UserAnswer>& answer,
                                        const std::shared_ptr<UserQuestion>& question);

// The client failure of a request that lacks a value it must carry (an id,
// a photo's address, a logged-in user): nothing is sent.
inline constexpr std::int64_t kMissingValue = -1998;
inline constexpr const char* kMissingValueDetail = "请求缺少必要的信息";

// Calls `fail` with a kMissingValue result on a later turn of the main
// queue, while `caller` is still alive: a refused request answers like a
// sent one, never inside the start call.
void refuseLater(const std::shared_ptr<void>& caller,
                 std::function<void(const std::shared_ptr<ServiceResultObject>& result)> fail);

}  // namespace QaReply
}  // namespace kelvo
