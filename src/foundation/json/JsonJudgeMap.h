// The "@judges" list of an object entry: conditional variants tried in
// order, the first whose condition holds mapping the dictionary (filling the
// entry's object, or making one of its own class). It has no path. Built by
// JsonMapLoader; immutable; any thread.
#pragma once

#include <memory>
#include <vector>

#include "foundation/json/JsonBaseMap.h"

namespace kelvo {

class JsonJudge;

class JsonJudgeMap : public JsonBaseMap {
 public:
  explicit JsonJudgeMap(std::vector<std::shared_ptr<const JsonJudge>> judges);
  ~JsonJudgeMap() override;

  const std::vector<std::shared_ptr<const JsonJudge>>& judges() const { return judges_; }

  // The map of the first judge that holds, applied to the same context;
  // nothing when none holds. Applied by an object entry to a dictionary.
  JsonMappedValue deserializeJson(JsonDeserializeContext& context) const override;

 private:
  std::vector<std::shared_ptr<const JsonJudge>> judges_;
};

}  // namespace kelvo
