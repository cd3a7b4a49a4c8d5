/*
 * Keeps the player looks for bubble skins from two sources: the list an earlier run stored in user
 * defaults, and the list fetched from the server in this run. getBubblePlayerInfos loads the
 * stored list into the cache, then asks GetBubblePlayerInfosService for the current list. On
 * success the reply is stored and kept in bubblePlayers_. getBubblePlayer searches bubblePlayers_
 * when it has entries, and the cache otherwise.
 */
#include "discussion/BubblePlayerManager.h"

#include "discussion/GetBubblePlayerInfosService.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/ValueConversion.h"

namespace kelvo {

namespace {

std::shared_ptr<BubblePlayerManager>& sharedPlayerManagerSlot() {
  // Allocated once and never freed, so the slot outlives static destruction at exit.
  static auto* const slot = new std::shared_ptr<BubblePlayerManager>();
  return *slot;
}

std::int64_t playerNumber(const Value& entry, const char* key) {
  // Entries that are not objects, and missing keys, read as 0.
  return entry.is_object() && entry.contains(key) ? ValueConversion::integerFromValue(entry.at(key)) : 0;
}

}  // namespace

std::shared_ptr<BubblePlayerManager> BubblePlayerManager::sharedManager() {
  auto& slot = sharedPlayerManagerSlot();
  // Uses new rather than make_shared because the constructor is private. The owning shared_ptr
  // must exist before getBubblePlayerInfos calls shared_from_this.
  if (!slot) slot.reset(new BubblePlayerManager());
  return slot;
}

void BubblePlayerManager::resetSharedManagerForTesting() { sharedPlayerManagerSlot().reset(); }

void BubblePlayerManager::getBubblePlayerInfos() {
  const Value stored = UserDefaults::standardUserDefaults()->objectForKey(kPlayerInfosKey);
  // An absent or empty stored list leaves the cache as it was.
  if (stored.is_array() && !stored.empty()) {
    bubblePlayersCache_.clear();
    for (const Value& entry : stored) {
      bubblePlayersCache_.push_back(std::make_shared<BubblePlayer>(BubblePlayer{
          playerNumber(entry, "bubbleId"), playerNumber(entry, "direction"), playerNumber(entry, "playerId")}));
    }
  }
  std::weak_ptr<BubblePlayerManager> weak = weak_from_this();
  GetBubblePlayerInfosService::getInstance()->startGetBubblePlayerInfos(
      shared_from_this(), [weak](const GetBubblePlayerInfosService::Players& players,
                                 const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        // The manager may be gone by the time the reply arrives. Any nonzero code keeps both lists
        // and the stored value.
        if (!self || result->code != 0) return;
        Value list = Value::array();
        for (const auto& player : players) {
          list.push_back({{"bubbleId", player->bubbleId},
                          {"direction", player->direction},
                          {"playerId", player->playerId}});
        }
        auto defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(list, kPlayerInfosKey);
        defaults->synchronize();
        // Only the server list is replaced; the cache keeps the earlier entries until the next
        // launch reads the newly stored list. A successful empty reply leaves bubblePlayers_
        // empty, so look-ups keep using the cache.
        self->bubblePlayers_ = players;
      });
}

std::shared_ptr<BubblePlayer> BubblePlayerManager::getBubblePlayer(std::int64_t bubbleId,
                                                                   std::int64_t direction) const {
  const auto& list = bubblePlayers_.empty() ? bubblePlayersCache_ : bubblePlayers_;
  for (const auto& player : list) {
    if (player->bubbleId == bubbleId && player->direction == direction) return player;
  }
  return nullptr;
}

}  // namespace kelvo
