// The older services' key-by-key reading of replies: a reply kind writes the
// keys it requires as a table of (dotted path, kind), and an entry counts as
// complete only when every one of them is there with the kind named (a
// wrongly typed value is a missing one). Also the typed readers the parsers
// share, each with its fallback. Free functions over parsed JSON; any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace kelvo {

class ServiceResultObject;
class UserTalking;

namespace ReplyKeys {

enum class Kind {
  kText,
  // A JSON number or true/false.
  kNumber,
  kObject,
  kList,
  // An id the server writes as a text or a number.
  kId,
};

struct Required {
  const char* path;
  Kind kind;
};

// Every key of `keys` is at its path in `json` with its kind.
bool hasAll(const Value& json, std::initializer_list<Required> keys);
// At least one of the paths holds a value of `kind`.
bool hasAny(const Value& json, std::initializer_list<const char*> paths, Kind kind);

// The text at the path; nullopt when absent or not a text.
std::optional<std::string> text(const Value& json, std::string_view path);
// The number at the path as an integer (a fraction cut toward zero, true as
// 1); `fallback` when absent or not a number.
std::int64_t integer(const Value& json, std::string_view path, std::int64_t fallback = 0);
// The number at the path; nullopt when absent or not a number.
std::optional<double> real(const Value& json, std::string_view path);
// The text, or the number written as text, at the path; nullopt otherwise.
std::optional<std::string> id(const Value& json, std::string_view path);
// Whether the number at the path is not 0; false when absent.
bool flag(const Value& json, std::string_view path);

// A new content of the text at `textPath` and the picture address at
// `photoPath`, each nullopt when absent.
std::shared_ptr<UserTalking> talking(const Value& json, const char* textPath, const char* photoPath);

// Marks `result` as a reply without the keys its kind requires (-2049).
void markMissing(ServiceResultObject& result);
// Marks `result` as the reply about another object than the one asked (-2048).
void markOtherObject(ServiceResultObject& result);

}  // namespace ReplyKeys
}  // namespace kelvo
