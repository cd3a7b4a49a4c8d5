// One variant of an object entry's "@judges": the condition K=V (K and V
// compiled as configuration values) and the object entry that maps the
// dictionary when it holds. A judge without "@judge" always holds. Built by
// JsonMapLoader; immutable; any thread.
#pragma once

#include <memory>

namespace kelvo {

class JsonBaseMap;
class JsonDeserializeContext;
class JsonObjectMap;

class JsonJudge {
 public:
  // `key` null with `tautology` set for a judge without "@judge"; `value`
  // null for a condition without "=", which holds when K maps to something.
  JsonJudge(std::shared_ptr<const JsonBaseMap> key, std::shared_ptr<const JsonBaseMap> value,
            std::shared_ptr<const JsonObjectMap> map, bool tautology);
  ~JsonJudge();

  const std::shared_ptr<const JsonBaseMap>& key() const { return key_; }
  const std::shared_ptr<const JsonBaseMap>& value() const { return value_; }
  const std::shared_ptr<const JsonObjectMap>& map() const { return map_; }
  bool tautology() const { return tautology_; }

  // Whether the condition holds for the context's current JSON value: K maps
  // to something equal to what V maps to. JSON values compare by kind: a
  // number (or boolean) equals only an equal number, a text only an equal
  // text; objects are equal only to themselves.
  bool tryJudge(JsonDeserializeContext& context) const;

 private:
  std::shared_ptr<const JsonBaseMap> key_;
  std::shared_ptr<const JsonBaseMap> value_;
  std::shared_ptr<const JsonObjectMap> map_;
  bool tautology_;
};

}  // namespace kelvo
