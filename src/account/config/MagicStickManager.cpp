#include "account/config/MagicStickManager.h"

#include "account/config/SwitchConfig.h"
#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigManager.h"

namespace kelvo {

std::shared_ptr<MagicStickManager> MagicStickManager::sharedManager() {
  static const std::shared_ptr<MagicStickManager> instance(new MagicStickManager);
  return instance;
}

bool MagicStickManager::isUseMagicStick() const {
  auto config = UnifyConfigManager::sharedManager()->getConfigWithName<SwitchConfig>(KXSwitchConfig);
  return config ? config->isUseMagicStick : true;
}

}  // namespace kelvo
