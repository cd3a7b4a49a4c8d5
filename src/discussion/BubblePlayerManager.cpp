#include "discussion/BubblePlayerManager.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {

std::shared_ptr<BubblePlayerManager> BubblePlayerManager::sharedManager() {
  static const std::shared_ptr<BubblePlayerManager> instance(new BubblePlayerManager());
  return instance;
}

void BubblePlayerManager::getBubblePlayerInfos() {
  const Value stored = UserDefaults::standardUserDefaults()->objectForKey(kPlayerInfosKey);
  playerInfos_ = stored.is_array() ? stored : Value::array();
}

}  // namespace kelvo
