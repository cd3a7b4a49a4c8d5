#include "account/config/NumericalManager.h"

#include "account/config/NumericalConfig.h"
#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigManager.h"

namespace kelvo {

std::shared_ptr<NumericalManager> NumericalManager::sharedManager() {
  static const std::shared_ptr<NumericalManager> instance(new NumericalManager);
  return instance;
}

std::int32_t NumericalManager::getNumericalValueWithType(std::int64_t kind) const {
  auto config = UnifyConfigManager::sharedManager()->getConfigWithName<NumericalConfig>(KXNumericalConfig);
  return config ? config->valueForType(kind) : 0;
}

}  // namespace kelvo
