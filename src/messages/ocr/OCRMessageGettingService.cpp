/*
 * Asks the server for photo-search result messages and turns the reply into OCRMessage objects
 * through the "getOCRMessageList" mapping. startGetOCRMessages posts the paging values and
 * optional record ids. The finished reply is checked for success, a JSON body and a list at
 * result.value.msgs, and only then does messagesWithJSON map it. stopGetOCRMessages cancels by the
 * same path and caller object that the start used.
 */
#include "messages/ocr/OCRMessageGettingService.h"

#include <utility>

#include "account/common/ClientPropsService.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "messages/ocr/OCRMessage.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"

namespace kelvo {

// A reply the mapper refuses is logged and lists no message: bad server
// data never ends the poll.
std::vector<std::shared_ptr<OCRMessage>> OCRMessageGettingService::messagesWithJSON(const Value& json) {
  // Registered before mapping so the deserializer can fill OCRMessage by property name; later
  // calls do nothing more.
  OCRMessage::registerClass();
  try {
    return JsonDeserializer::shareDeserializer()
        ->deserialize(json, OCRMessageGettingService::kMappingName)
        .objectsAs<OCRMessage>();
  } catch (const Exception& e) {
    // Because the exception is caught here, a list the mapper refuses reaches the caller as an
    // empty vector together with the server's success result.
    KXLog("mapping %s failed: %s", OCRMessageGettingService::kMappingName, e.what());
    return {};
  }
}

std::shared_ptr<OCRMessageGettingService> OCRMessageGettingService::getInstance() {
  return sharedInstance<OCRMessageGettingService>([] { return new OCRMessageGettingService; });
}

OCRMessageGettingService::OCRMessageGettingService() = default;
OCRMessageGettingService::~OCRMessageGettingService() = default;

void OCRMessageGettingService::startGetOCRMessages(const std::vector<std::string>& recordIds, std::int64_t offset,
                                                   std::int64_t limit, const std::shared_ptr<void>& object,
                                                   MessagesBlock block) {
  // offset and limit are always sent; recordIds only for a non-empty list, so an empty list asks
  // for the user's own records.
  Value values{{"offset", offset}, {"limit", limit}};
  if (!recordIds.empty()) values["recordIds"] = ClientPropsService::joinList(recordIds);
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     // A failed result or a reply without JSON reaches the block as nullopt with
                     // the service's own result unchanged.
                     if (!reply.result->success() || !reply.json) return block(std::nullopt, reply.result);
                     // A success without the list is no answer: an empty
                     // list would clear the messages the client holds.
                     if (!array(*reply.json, kListPath)) {
                       // A malformed-reply result replaces the server's success, so the caller
                       // sees this reply as a failure.
                       return block(std::nullopt,
                                    ServiceResultObject::resultObjectWithCode(ServiceResultObject::kMalformedReply,
                                                                              ServiceResultObject::kMalformedReplyDetail));
                     }
                     // The list is present here; it may still map to an empty vector, which the
                     // caller receives as a real empty answer.
                     block(messagesWithJSON(*reply.json), reply.result);
                   }));
}

// Cancels by the path and the caller's pointer, the same pair startGetOCRMessages used.
void OCRMessageGettingService::stopGetOCRMessages(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
