#include "social/ShareHelper.h"

#include "analytics/KXUMSAgent.h"

namespace kelvo {

std::string ShareHelper::generateShareIdWithSource(std::int32_t source, std::int32_t type, std::int32_t category) {
  if (source < 0 || type < 0 || category < 0) return "undefined";
  return std::to_string(source) + "_" + std::to_string(type) + "_" + std::to_string(category);
}

std::int32_t ShareHelper::generateShareTypeWithParam(std::int32_t param) {
  for (std::int32_t shareType = 0; shareType <= 6; ++shareType) {
    if (param == (1 << shareType)) return shareType;
  }
  return -1;
}

std::string ShareHelper::generateShareIdWithSourceParam(std::int32_t source, std::int32_t param,
                                                        std::int32_t category) {
  return generateShareIdWithSource(source, generateShareTypeWithParam(param), category);
}

void ShareHelper::logShareId(const std::optional<std::string>& shareId, const std::optional<std::string>& shareKey) {
  if (!shareId || !shareKey) return;
  KXUMSAgent::getInstance()->logShare(*shareId, *shareKey);
}

}  // namespace kelvo
