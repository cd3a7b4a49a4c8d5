#include "analytics/store/ClientDataService.h"

#include <cmath>

#include "foundation/app/AppData.h"
#include "foundation/app/AppDataProvider.h"
#include "foundation/app/KXDeviceManager.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {

std::shared_ptr<ClientDataService> ClientDataService::getInstance() {
  static const std::shared_ptr<ClientDataService> instance(new ClientDataService());
  return instance;
}

Value ClientDataService::createClientData() const {
  auto app = AppDataProvider::getInstance()->getAppData();
  if (!app) app = std::make_shared<AppData>();
  const auto device = KXDeviceManager::sharedManager();
  const auto defaults = UserDefaults::standardUserDefaults();
  return Value{{"key", app->appKey},
               {"p", app->appPlatform},
               {"de", device->getMachineModel()},
               {"s", device->getSystemVersion()},
               {"v", app->appVersionName},
               {"m", app->appChannel},
               {"mc", device->getMachineMccmnc()},
               {"im", device->getUUID()},
               {"r", device->getMachineResolution()},
               {"lo", defaults->stringForKey("lo").value_or("")},
               {"la", defaults->stringForKey("la").value_or("")},
               {"vc", static_cast<std::int32_t>(app->appVersionCode)},
               {"aid", app->appId}};
}

std::int64_t ClientDataService::getCurrentTimeNumberValue() {
  const auto now = static_cast<std::int64_t>(std::floor(currentDate())) * 1000;
  if (now == 0) KXLogText("00000");
  return now;
}

std::int32_t ClientDataService::getNetType() { return KXDeviceManager::sharedManager()->isWifiAvailable() ? 0 : 1; }

}  // namespace kelvo
