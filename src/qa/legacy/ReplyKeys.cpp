/*
 * Implements the key checks and typed readers over parsed JSON. holds tests one path against one
 * Kind through DataServiceTool's lookups, and hasAll and hasAny fold it over a list of paths. The
 * readers wrap the same lookups with their fallbacks. markMissing and markOtherObject stamp a
 * result with a failure code.
 */
#include "qa/legacy/ReplyKeys.h"

#include "foundation/legacy/DataServiceTool.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ValueConversion.h"
#include "qa/model/UserTalking.h"

namespace kelvo::ReplyKeys {
namespace {

// A value of another type fails the lookup of its kind and so counts as absent; kId accepts either
// a text or a number at the path.
bool holds(const Value& json, std::string_view path, Kind kind) {
  switch (kind) {
    case Kind::kText:
      return DataServiceTool::stringFromJsonObject(json, path).has_value();
    case Kind::kNumber:
      return DataServiceTool::numberFromJsonObject(json, path) != nullptr;
    case Kind::kObject:
      return DataServiceTool::objectFromJsonObject(json, path) != nullptr;
    case Kind::kList:
      return DataServiceTool::arrayFromJsonObject(json, path) != nullptr;
    case Kind::kId:
      return DataServiceTool::stringFromJsonObject(json, path) || DataServiceTool::numberFromJsonObject(json, path);
  }
  // Reached only for a value outside the enumerators the switch names.
  return false;
}

}  // namespace

// Stops at the first key that fails; an empty list yields true.
bool hasAll(const Value& json, std::initializer_list<Required> keys) {
  for (const Required& key : keys) {
    if (!holds(json, key.path, key.kind)) return false;
  }
  return true;
}

// Returns at the first path that holds `kind`; an empty list yields false.
bool hasAny(const Value& json, std::initializer_list<const char*> paths, Kind kind) {
  for (const char* path : paths) {
    if (holds(json, path, kind)) return true;
  }
  return false;
}

std::optional<std::string> text(const Value& json, std::string_view path) {
  return DataServiceTool::stringFromJsonObject(json, path);
}

std::int64_t integer(const Value& json, std::string_view path, std::int64_t fallback) {
  const Value* number = DataServiceTool::numberFromJsonObject(json, path);
  return number ? ValueConversion::integerFromValue(*number) : fallback;
}

std::optional<double> real(const Value& json, std::string_view path) {
  const Value* number = DataServiceTool::numberFromJsonObject(json, path);
  if (!number) return std::nullopt;
  return ValueConversion::doubleFromValue(*number);
}

// Prefers a text; failing that, a number at the path is turned into text by
// ValueConversion::textFromValue, so ids sent either way read the same.
std::optional<std::string> id(const Value& json, std::string_view path) {
  if (auto found = text(json, path)) return found;
  const Value* number = DataServiceTool::numberFromJsonObject(json, path);
  if (!number) return std::nullopt;
  return ValueConversion::textFromValue(*number);
}

bool flag(const Value& json, std::string_view path) { return DataServiceTool::booleanFromJsonObject(json, path); }

std::shared_ptr<UserTalking> talking(const Value& json, const char* textPath, const char* photoPath) {
  auto content = std::make_shared<UserTalking>();
  content->text = text(json, textPath);
  content->photoURL = text(json, photoPath);
  return content;
}

// The two markers share the malformed-reply detail and differ only in the code they set.
void markMissing(ServiceResultObject& result) {
  result.code = ServiceResultObject::kMalformedReply;
  result.detail = ServiceResultObject::kMalformedReplyDetail;
}

void markOtherObject(ServiceResultObject& result) {
  result.code = ServiceResultObject::kOlderParserNoCode;
  result.detail = ServiceResultObject::kMalformedReplyDetail;
}

}  // namespace kelvo::ReplyKeys
