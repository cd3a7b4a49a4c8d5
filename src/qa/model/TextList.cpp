#include "qa/model/TextList.h"

#include <cstdint>

#include "platform/foundation/Json.h"

namespace kelvo::TextList {

std::vector<std::string> fromValue(const Value& list) {
  std::vector<std::string> texts;
  if (!list.is_array()) return texts;
  for (const Value& item : list) {
    if (item.is_string()) {
      texts.push_back(item.get<std::string>());
    } else if (item.is_number_integer()) {
      texts.push_back(std::to_string(item.get<std::int64_t>()));
    } else if (item.is_number()) {
      texts.push_back(item.dump());
    }
  }
  return texts;
}

Value toValue(const std::vector<std::string>& texts) {
  Value list = Value::array();
  for (const std::string& text : texts) list.push_back(text);
  return list;
}

}  // namespace kelvo::TextList
