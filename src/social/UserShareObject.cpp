#include "social/UserShareObject.h"

#include <utility>

#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIImage.h"
#include "social/ShareCenter.h"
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

UserShareObject UserShareObject::appSharePayload(std::int32_t source, std::int32_t shareType) {
  UserShareObject payload(source, 0, shareType, kAppShareKey);
  auto config = ServerConfig::shared();
  payload.shareText = kAppShareText + payload.linkWithShareParameters(config->siteAddress(ShareCenter::kLandingPath));
  payload.shareUrl = payload.linkWithShareParameters(config->siteAddress(ShareCenter::kDownloadPath));
  // Moments show the title alone, so it carries the whole invitation.
  payload.shareTitle = shareType == 4 ? payload.shareText : kAppShareTitle;
  payload.imageData = UIImageJPEGRepresentation(UIImage::imageNamed(ShareCenter::kShareIconName), 0.7);
  return payload;
}

std::string UserShareObject::linkWithShareParameters(const std::string& url) const {
  const char* separator = url.find('?') == std::string::npos ? "?" : "&";
  return url + separator + "s=" + shareId + "&k=" + shareKey;
}

}  // namespace kelvo
