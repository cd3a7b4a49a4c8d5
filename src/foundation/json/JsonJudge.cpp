#include "foundation/json/JsonJudge.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "foundation/json/JsonBaseMap.h"
#include "foundation/json/JsonDeserializeContext.h"
#include "foundation/json/JsonObjectMap.h"
#include "platform/foundation/Json.h"

namespace kelvo {

namespace {

// A JSON boolean is a number on the platform (true is 1), so it compares as one.
bool jsonEqual(const Value& a, const Value& b) {
  if (a.is_boolean() && b.is_number()) return Value(a.get<bool>() ? 1 : 0) == b;
  if (a.is_number() && b.is_boolean()) return a == Value(b.get<bool>() ? 1 : 0);
  return a == b;
}

bool mappedEqual(const JsonMappedValue& a, const JsonMappedValue& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case JsonMappedValue::Kind::Json:
      return jsonEqual(*a.json(), *b.json());
    case JsonMappedValue::Kind::Object:
      return a.object() == b.object();
    case JsonMappedValue::Kind::Array: {
      if (a.elements().size() != b.elements().size()) return false;
      for (std::size_t i = 0; i < a.elements().size(); ++i) {
        if (!mappedEqual(a.elements()[i], b.elements()[i])) return false;
      }
      return true;
    }
    case JsonMappedValue::Kind::Dictionary:
      return &a.entries() == &b.entries();
    case JsonMappedValue::Kind::Nothing:
      return true;
  }
  return false;
}

}  // namespace

JsonJudge::JsonJudge(std::shared_ptr<const JsonBaseMap> key, std::shared_ptr<const JsonBaseMap> value,
                     std::shared_ptr<const JsonObjectMap> map, bool tautology)
    : key_(std::move(key)), value_(std::move(value)), map_(std::move(map)), tautology_(tautology) {}

JsonJudge::~JsonJudge() = default;

bool JsonJudge::tryJudge(JsonDeserializeContext& context) const {
  if (tautology_) return true;
  if (!key_) return false;
  JsonMappedValue key = key_->deserializeJson(context);
  if (key.isNothing()) return false;
  if (!value_) return true;
  return mappedEqual(key, value_->deserializeJson(context));
}

}  // namespace kelvo
