#include "social/UserShareObject.h"

#include <utility>

#include "social/ShareHelper.h"

namespace kelvo {

UserShareObject::UserShareObject(std::int32_t source, std::int32_t category, std::int32_t shareType,
                                 std::string shareKey)
    : shareSource(source),
      shareCategory(category),
      shareType(shareType),
      shareKey(std::move(shareKey)),
      shareId(ShareHelper::generateShareIdWithSource(source, shareType, category)) {}

UserShareObject UserShareObject::withShareParam(std::int32_t source, std::int32_t category, std::int32_t shareParam,
                                                std::string shareKey) {
  return UserShareObject(source, category, ShareHelper::generateShareTypeWithParam(shareParam), std::move(shareKey));
}

std::string UserShareObject::linkWithShareParameters(const std::string& url) const {
  const char* separator = url.find('?') == std::string::npos ? "?" : "&";
  return url + separator + "s=" + shareId + "&k=" + shareKey;
}

}  // namespace kelvo
