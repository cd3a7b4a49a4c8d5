#include "foundation/json/JsonJudgeMap.h"

#include <utility>

#include "foundation/json/JsonDeserializeContext.h"
#include "foundation/json/JsonJudge.h"
#include "foundation/json/JsonObjectMap.h"

namespace kelvo {

JsonJudgeMap::JsonJudgeMap(std::vector<std::shared_ptr<const JsonJudge>> judges)
    : JsonBaseMap(std::string()), judges_(std::move(judges)) {}

JsonJudgeMap::~JsonJudgeMap() = default;

JsonMappedValue JsonJudgeMap::deserializeJson(JsonDeserializeContext& context) const {
  for (const auto& judge : judges_) {
    if (judge->tryJudge(context)) return judge->map()->deserializeJson(context);
  }
  return {};
}

}  // namespace kelvo
