#include "social/screen/InviteCodeShareDataSource.h"

#include <string>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIImage.h"
#include "social/ShareCenter.h"

namespace kelvo {
namespace {

constexpr double kIconQuality = 0.7;

std::string myInviteCode() {
  const auto& user = UserCenter::myUserCenter()->myUser();
  return user ? user->talletId : std::string();
}

}  // namespace

std::shared_ptr<UserShareObject> InviteCodeShareDataSource::payload(std::int32_t shareType) {
  auto object = std::make_shared<UserShareObject>(kSource, 0, shareType, UserShareObject::kAppShareKey);
  const std::string code = myInviteCode();
  const std::string sentence = "注册后填写邀请码" + code + ",保证有惊喜!";
  auto config = ServerConfig::shared();
  const std::string landing = object->linkWithShareParameters(config->siteAddress(ShareCenter::kLandingPath));
  switch (shareType) {
    case 6:
      object->shareTitle = kQZoneTitle;
      object->shareText = sentence;
      break;
    case 4:
      // Moments show only the title, so the code rides in it.
      object->shareTitle = "下载Kelvo，注册后填写邀请码" + code + "，秒杀作业！";
      object->shareText = kSlogan;
      break;
    case 1:
    case 2:
      object->shareTitle = sentence;
      object->shareText = std::string(kSlogan) + sentence + "下载请戳：" + landing;
      break;
    default:
      object->shareTitle = sentence;
      object->shareText = kSlogan;
      break;
  }
  object->shareUrl = object->linkWithShareParameters(config->siteAddress(ShareCenter::kDownloadPath));
  object->imageData = UIImageJPEGRepresentation(UIImage::imageNamed(ShareCenter::kShareIconName), kIconQuality);
  return object;
}

SoftwareShareDataBlock InviteCodeShareDataSource::getShareBlock() const {
  return [](std::int32_t shareType) { return payload(shareType); };
}

}  // namespace kelvo
