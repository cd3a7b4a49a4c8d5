/*
 * Runs two requests through the KXHttpRequestService base: fetching the bag and choosing the chat
 * bubble. Each request is keyed by its request URL and the caller object, so the matching stop
 * call, built from the same path, cancels only that caller's request. Replies arrive through
 * ServiceReply::whenFinished bound to the caller object. The bag reply's JSON is mapped twice,
 * once per mapping name, into entity and property item lists.
 */
#include "user/service/MyItemService.h"

#include <string>
#include <utility>

#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "user/model/EntityItem.h"
#include "user/model/PropertyItem.h"
#include "user/service/ItemRequests.h"

namespace kelvo {
namespace {

// Runs one named mapping over the reply JSON and returns its objects as T. A deserializer
// Exception is logged and becomes an empty list, so one failing mapping spoils neither the other
// list nor the success result.
template <typename T>
std::vector<std::shared_ptr<T>> mapBag(const Value& json, const char* mapping) {
  try {
    return JsonDeserializer::shareDeserializer()->deserialize(json, mapping).objectsAs<T>();
  } catch (const Exception& e) {
    KXLog("MyItemService: mapping %s failed: %s", mapping, e.what());
    return {};
  }
}

}  // namespace

std::shared_ptr<MyItemService> MyItemService::getInstance() {
  return sharedInstance<MyItemService>([] { return new MyItemService; });
}

MyItemService::MyItemService() = default;
MyItemService::~MyItemService() = default;

void MyItemService::startGetMyItems(const std::shared_ptr<void>& object, MyItemsBlock block) {
  // Both item classes are registered before every bag request, ahead of the mappings that produce
  // them.
  EntityItem::registerClass();
  PropertyItem::registerClass();
  startHttpRequest(getRequestUrl(ItemRequests::kMyBagPath), Value::object(), object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     // A failed result, or a success without JSON, gives nullopt for both lists.
                     // That keeps a failure apart from an empty bag.
                     if (!reply.result->success() || !reply.json) {
                       block(reply.result, std::nullopt, std::nullopt);
                       return;
                     }
                     // Both lists come from the same JSON. An empty list here means success with
                     // nothing mapped, or a mapping that threw.
                     block(reply.result, mapBag<EntityItem>(*reply.json, kEntityItemsMapping),
                           mapBag<PropertyItem>(*reply.json, kPropertyItemsMapping));
                   }));
}

void MyItemService::stopGetMyItems(const void* object) {
  stopHttpRequest(getRequestUrl(ItemRequests::kMyBagPath), object);
}

void MyItemService::startSetBubble(const std::shared_ptr<void>& object, const std::shared_ptr<PropertyItem>& bubble,
                                   ResultBlock block) {
  // A null bubble sends item id 0.
  const std::int64_t itemId = bubble ? bubble->itemId : 0;
  startHttpRequest(getRequestUrl(ItemRequests::kSetBubblePath), ItemRequests::setBubbleValues(itemId), object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     // The bubble reply carries no data, only its result.
                     if (block) block(reply.result);
                   }));
}

void MyItemService::stopSetBubble(const void* object) {
  stopHttpRequest(getRequestUrl(ItemRequests::kSetBubblePath), object);
}

}  // namespace kelvo
