/*
 * Sends the read mark for one photo-search record as a request carrying only its recordId, and
 * hands the caller just the service result, with no body parsing. Each request is keyed by its
 * path and the caller object; stopReadOCRMessage uses that pair to cancel it.
 */
#include "messages/ocr/ReadOCRMessageService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<ReadOCRMessageService> ReadOCRMessageService::getInstance() {
  return sharedInstance<ReadOCRMessageService>([] { return new ReadOCRMessageService; });
}

ReadOCRMessageService::ReadOCRMessageService() = default;
ReadOCRMessageService::~ReadOCRMessageService() = default;

void ReadOCRMessageService::startReadOCRMessage(const std::string& recordId, const std::shared_ptr<void>& object,
                                                ResultBlock block) {
  startHttpRequest(getRequestUrl(kPath), Value{{"recordId", recordId}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     // With a null block the request is still sent, and its reply is dropped.
                     if (block) block(reply.result);
                   }));
}

void ReadOCRMessageService::stopReadOCRMessage(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
