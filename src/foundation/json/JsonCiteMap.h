// The map of a "#" configuration value: the configuration named by the text
// after the "#", applied to the current JSON value. The name is looked up on
// use, in the table the mapping call started with, so a reference may name a
// configuration compiled later. Built by JsonMapLoader; immutable; any thread.
#pragma once

#include <string>

#include "foundation/json/JsonBaseMap.h"

namespace kelvo {

class JsonCiteMap : public JsonBaseMap {
 public:
  // The exception raised for a reference to a missing configuration.
  static constexpr const char* kNilMapException = "nil map";

  // `path`: the configuration name after the "#".
  explicit JsonCiteMap(std::string path);
  ~JsonCiteMap() override;

  // Throws kelvo::Exception kNilMapException, reason "not existed map named :
  // <name>", when no configuration has the name.
  JsonMappedValue deserializeJson(JsonDeserializeContext& context) const override;
};

}  // namespace kelvo
