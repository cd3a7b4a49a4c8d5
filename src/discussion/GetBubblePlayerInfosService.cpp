/*
 * Requests the list of player looks and turns the reply into BubblePlayer values, with one
 * callback per request. The reply handler is tied to the caller's object through
 * ServiceReply::whenFinished. When the code is 0 it reads "result.value.players", and it turns a
 * reply without that array into kMalformedReply.
 */
#include "discussion/GetBubblePlayerInfosService.h"

#include <utility>

#include "foundation/legacy/DataServiceTool.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ValueConversion.h"

namespace kelvo {

std::shared_ptr<GetBubblePlayerInfosService> GetBubblePlayerInfosService::getInstance() {
  // Goes through a factory lambda because the constructor is private.
  return sharedInstance<GetBubblePlayerInfosService>([] { return new GetBubblePlayerInfosService; });
}

GetBubblePlayerInfosService::GetBubblePlayerInfosService() = default;
GetBubblePlayerInfosService::~GetBubblePlayerInfosService() = default;

void GetBubblePlayerInfosService::startGetBubblePlayerInfos(const std::shared_ptr<void>& object, PlayersBlock block) {
  // Sends an empty parameter object. The caller's object is what stopGetBubblePlayerInfos later
  // matches.
  startHttpRequest(getRequestUrl(kPath), Value::object(), object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     Players players;
                     auto result = reply.result;
                     if (result->code == 0) {
                       // A reply with no JSON body is treated the same as one without the array.
                       const Value* list =
                           reply.json ? DataServiceTool::arrayFromJsonObject(*reply.json, "result.value.players")
                                      : nullptr;
                       if (!list) {
                         result->code = ServiceResultObject::kMalformedReply;
                       } else {
                         for (const Value& entry : *list) {
                           // A field that is missing, or an entry that is not an object, reads as
                           // 0, so a bad entry still yields a look with bubbleId 0.
                           const auto number = [&](const char* key) -> std::int64_t {
                             return entry.is_object() && entry.contains(key) ? ValueConversion::integerFromValue(entry.at(key)) : 0;
                           };
                           players.push_back(std::make_shared<BubblePlayer>(
                               BubblePlayer{number("bubbleId"), number("direction"), number("playerId")}));
                         }
                       }
                     }
                     // Also called on failure, with players left empty.
                     if (block) block(players, result);
                   }));
}

void GetBubblePlayerInfosService::stopGetBubblePlayerInfos(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
