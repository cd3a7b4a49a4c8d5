// Dynamic values and raw bytes shared by every layer.
// `Value` stands for every dynamic object the client passes around (parsed
// JSON, property-list contents, notification user info, request values); it is
// an insertion-ordered JSON value so a map keeps the order it was built in.
// Include "platform/foundation/Json.h" where the full type is needed.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kelvo {

using Value = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

}  // namespace kelvo
