// Fetches the voice player looks that go with the bubble skins
// ("mobile/i/item/player/player.json"). Process-wide singleton
// (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "discussion/BubblePlayer.h"
#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class GetBubblePlayerInfosService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/i/item/player/player.json";

  using Players = std::vector<std::shared_ptr<BubblePlayer>>;
  // Once per request, failures included: the looks (empty unless the code
  // is 0) and the result. Code 0 without "result.value.players" becomes
  // -2049 with no looks.
  using PlayersBlock = std::function<void(const Players& players, const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetBubblePlayerInfosService> getInstance();
  ~GetBubblePlayerInfosService() override;

  void startGetBubblePlayerInfos(const std::shared_ptr<void>& object, PlayersBlock block);
  // Stops that caller's request; its block is not called.
  void stopGetBubblePlayerInfos(const void* object);

 private:
  GetBubblePlayerInfosService();
};

}  // namespace kelvo
