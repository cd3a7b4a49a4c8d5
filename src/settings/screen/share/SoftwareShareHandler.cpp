#include "settings/screen/share/SoftwareShareHandler.h"

#include <utility>

#include "social/ShareCenter.h"

namespace kelvo {

SoftwareShareHandler::SoftwareShareHandler() { setDefaultBlocks(); }

void SoftwareShareHandler::setDefaultBlocks() {
  getShareDataBlock_ = [](std::int32_t shareType) {
    return std::make_shared<UserShareObject>(UserShareObject::appSharePayload(0, shareType));
  };
}

void SoftwareShareHandler::setGetShareDataBlock(SoftwareShareDataBlock block) {
  if (!block) {
    setDefaultBlocks();
    return;
  }
  getShareDataBlock_ = std::move(block);
}

void SoftwareShareHandler::shareContentWithType(std::int32_t shareType) {
  const auto payload = getShareDataBlock_(shareType);
  if (payload) ShareCenter::getInstance()->shareWithShareObject(*payload);
}

}  // namespace kelvo
