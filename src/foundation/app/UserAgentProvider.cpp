#include "foundation/app/UserAgentProvider.h"

#include <algorithm>
#include <memory>

#include "foundation/app/AppData.h"
#include "foundation/app/AppDataProvider.h"
#include "foundation/app/KXDeviceManager.h"
#include "platform/device/DeviceFacts.h"

namespace kelvo {

std::string UserAgentProvider::getUserAgent() {
  const std::shared_ptr<AppData> data = AppDataProvider::getInstance()->getAppData();
  const AppData empty;
  const AppData& app = data ? *data : empty;
  const auto device = KXDeviceManager::sharedManager();
  // The OS version is taken from the platform directly, not through the
  // device manager.
  const std::string systemVersion = DeviceFacts::sharedFacts()->systemVersion();

  std::string agent;
  agent += filterAgent(app.appPlatform) + "_";
  agent += filterAgent(systemVersion) + "_";
  agent += std::to_string(app.appVersionCode) + "_";
  agent += filterAgent(app.appVersionName) + "_";
  agent += filterAgent(app.appChannel) + "_";
  agent += filterAgent(device->getManufacturer()) + "_";
  agent += filterAgent(device->getMachineModel()) + "_";
  agent += filterAgent(device->getUUID()) + "_";
  agent += filterAgent(app.appId);
  return agent;
}

std::string UserAgentProvider::filterAgent(std::string agent) {
  std::replace(agent.begin(), agent.end(), '_', '-');
  return agent;
}

}  // namespace kelvo
