// The compiled configurations by name, as JsonMapLoader builds them and
// JsonDeserializer keeps them. Immutable once built.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace kelvo {

class JsonBaseMap;

using JsonMapTable = std::unordered_map<std::string, std::shared_ptr<const JsonBaseMap>>;

}  // namespace kelvo
