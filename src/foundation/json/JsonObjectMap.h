// The map of an object entry of a configuration: selects a value by its
// "@path", turns each dictionary there into an object (of its "@class", the
// caller's argument named by "@thiz", or the variant its "@judges" pick) and
// fills the object's properties from its attribute entries; an array is mapped
// element by element. Built by JsonMapLoader; immutable; any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json/JsonBaseMap.h"
#include "foundation/json/JsonPair.h"

namespace kelvo {

class JsonJudgeMap;

class JsonObjectMap : public JsonBaseMap {
 public:
  // `clazz`: the registered class name of the objects to create (empty for
  // none; a name no class has creates nothing). `thiz`: the "@thiz" text
  // after its first character, a key path into the caller's arguments, or
  // nullopt without "@thiz". `judge`: the "@judges" variants, or null.
  JsonObjectMap(std::string path, std::string clazz, std::optional<std::string> thiz,
                std::shared_ptr<const JsonJudgeMap> judge, std::vector<JsonPair> pairs);
  ~JsonObjectMap() override;

  const std::string& clazz() const { return clazz_; }
  const std::optional<std::string>& thiz() const { return thiz_; }
  const std::shared_ptr<const JsonJudgeMap>& judge() const { return judge_; }
  const std::vector<JsonPair>& pairs() const { return pairs_; }

  // The object this entry fills before any judge: the caller's argument at
  // thiz() when that argument is an object or a dictionary, else a new
  // object of clazz(), else nothing.
  JsonMappedValue createInstance(JsonDeserializeContext& context) const;

 protected:
  // Finds or makes the object, then sets every attribute entry whose value
  // maps to something; an attribute the object does not have, or a value the
  // property cannot hold, is skipped.
  JsonMappedValue deserializeJsonObject(JsonDeserializeContext& context, const Value& dictionary) const override;
  // Each element mapped by its kind with this entry's rules, in order; an
  // element that maps to nothing (a JSON null, no judge holding) is left out.
  JsonMappedValue deserializeJsonArray(JsonDeserializeContext& context, const Value& array) const override;

 private:
  JsonMappedValue getOrCreateInstance(JsonDeserializeContext& context) const;

  std::string clazz_;
  std::optional<std::string> thiz_;
  std::vector<std::string> thizParts_;
  std::shared_ptr<const JsonJudgeMap> judge_;
  std::vector<JsonPair> pairs_;
};

}  // namespace kelvo
