/*
 * Sends the ticker request with offset and limit as its values. A successful reply with JSON is
 * mapped into ShopScrollMsg objects, then the block gets the result and the optional list. The
 * stop call cancels by the same path and caller object.
 */
#include "user/service/ShopScrollMsgService.h"

#include <utility>

#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "user/model/ShopScrollMsg.h"

namespace kelvo {

std::shared_ptr<ShopScrollMsgService> ShopScrollMsgService::getInstance() {
  // Never destroyed: the hall's ticker stops its request as it goes, and a
  // hall still shown at exit goes after the statics.
  static const auto* const instance = new std::shared_ptr<ShopScrollMsgService>(new ShopScrollMsgService);
  // Returns a copy of the heap-held pointer, so every caller shares the one instance.
  return *instance;
}

ShopScrollMsgService::ShopScrollMsgService() = default;
ShopScrollMsgService::~ShopScrollMsgService() = default;

void ShopScrollMsgService::startGetShopMsgs(const std::shared_ptr<void>& object, std::int64_t offset,
                                            std::int64_t limit, MsgsBlock block) {
  ShopScrollMsg::registerClass();
  startHttpRequest(getRequestUrl(kPath), Value{{"offset", offset}, {"limit", limit}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     // Starts as nullopt. It becomes a vector only when the result reports
                     // success, JSON is present and the mapping does not throw.
                     Msgs msgs;
                     if (reply.result->success() && reply.json) {
                       try {
                         msgs = JsonDeserializer::shareDeserializer()
                                    ->deserialize(*reply.json, kMapping)
                                    .objectsAs<ShopScrollMsg>();
                       } catch (const Exception& e) {
                         KXLog("ShopScrollMsgService: mapping failed: %s", e.what());
                       }
                     }
                     // Reached on failure too, so the caller always hears once per delivered
                     // reply.
                     block(reply.result, msgs);
                   }));
}

void ShopScrollMsgService::stopGetShopMsgs(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
