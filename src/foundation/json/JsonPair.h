// One attribute entry of an object entry: the attribute (property) of the
// object being filled, and the compiled map whose result is set on it.
// A value held by JsonObjectMap; immutable once compiled.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class JsonBaseMap;

struct JsonPair {
  std::string attribute;
  std::shared_ptr<const JsonBaseMap> map;
};

}  // namespace kelvo
