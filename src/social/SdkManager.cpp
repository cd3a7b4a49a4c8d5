#include "social/SdkManager.h"

#include "platform/sdk/SdkCallLog.h"

namespace kelvo {

std::shared_ptr<SdkManager> SdkManager::sharedManager() {
  static const std::shared_ptr<SdkManager> instance(new SdkManager());
  return instance;
}

void SdkManager::initData() {
  inviting_ = false;
  requesting_ = false;
  SdkCallLog::record("SdkManager registerClients");
  registered_ = true;
}

}  // namespace kelvo
