// Fetches the store's recent exchanges ("mobile/shopScrollMsg.json") that the
// question hall's ticker scrolls through, mapped with "getShopScrollMsgs".
// Process-wide singleton (getInstance); main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class ShopScrollMsg;

class ShopScrollMsgService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/shopScrollMsg.json";
  static constexpr const char* kMapping = "getShopScrollMsgs";

  using Msgs = std::optional<std::vector<std::shared_ptr<ShopScrollMsg>>>;
  // Once per request, failures included: the result and, only when it
  // reports success, the messages (none when the mapping gives none).
  using MsgsBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result, const Msgs& msgs)>;

  static std::shared_ptr<ShopScrollMsgService> getInstance();
  ~ShopScrollMsgService() override;

  void startGetShopMsgs(const std::shared_ptr<void>& object, std::int64_t offset, std::int64_t limit,
                        MsgsBlock block);
  // Stops that owner's request; its block is not called.
  void stopGetShopMsgs(const void* object);

 private:
  ShopScrollMsgService();
};

}  // namespace kelvo
