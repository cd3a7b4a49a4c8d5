// The map of a "$" configuration value: the caller's argument at the key path
// after the "$" (the arguments themselves for "$" alone); the current JSON
// value is not used. Built by JsonMapLoader; immutable; any thread.
#pragma once

#include <string>

#include "foundation/json/JsonBaseMap.h"

namespace kelvo {

class JsonSelfMap : public JsonBaseMap {
 public:
  // `path`: the text after the "$".
  explicit JsonSelfMap(std::string path);
  ~JsonSelfMap() override;

  // Nothing without arguments or when the path finds nothing.
  JsonMappedValue deserializeJson(JsonDeserializeContext& context) const override;
};

}  // namespace kelvo
