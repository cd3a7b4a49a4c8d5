/*
 * Parses one result piece from the recognizer and joins the word texts it holds into one string.
 */
#include "capture/dictation/ISRDataHelper.h"

#include "foundation/data/CollectionExtension.h"
#include "platform/foundation/Json.h"

namespace kelvo {

// Function-local static, so it is made on the first call and every later call returns the same
// instance.
std::shared_ptr<ISRDataHelper> ISRDataHelper::shareInstance() {
  static const auto helper = std::make_shared<ISRDataHelper>();
  return helper;
}

std::optional<std::string> ISRDataHelper::getResultFromJson(const std::optional<std::string>& json) const {
  if (!json) return std::nullopt;
  std::string text;
  const auto piece = CollectionExtension::dictionaryWithJSONString(*json);
  // Input that parses to nothing, or to something other than an object, gives the empty string;
  // only a missing input gives nullopt.
  if (!piece || !piece->is_object()) return text;
  const auto ws = piece->find("ws");
  if (ws == piece->end() || !ws->is_array()) return text;
  for (const auto& word : *ws) {
    // Malformed entries are skipped rather than failing the piece:
    // {"ws":[{"cw":[{"w":"a"}]},3,{"cw":[{"w":"b"}]}]} gives "ab".
    if (!word.is_object() || !word.contains("cw") || !word["cw"].is_array()) continue;
    for (const auto& candidate : word["cw"]) {
      if (candidate.is_object() && candidate.contains("w") && candidate["w"].is_string()) {
        text += candidate["w"].get<std::string>();
      }
    }
  }
  return text;
}

}  // namespace kelvo
