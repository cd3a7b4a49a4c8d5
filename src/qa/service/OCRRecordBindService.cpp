/*
 * Sends one POST that binds a list of photo-search record ids to the current user, and lets a
 * caller stop it by path and caller; the single instance comes from sharedInstance.
 */
#include "qa/service/OCRRecordBindService.h"

#include <utility>

#include "account/common/ClientPropsService.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<OCRRecordBindService> OCRRecordBindService::getInstance() {
  return sharedInstance<OCRRecordBindService>([] { return new OCRRecordBindService; });
}

OCRRecordBindService::OCRRecordBindService() = default;
OCRRecordBindService::~OCRRecordBindService() = default;

void OCRRecordBindService::startBindRecordIds(const std::vector<std::string>& recordIds,
                                              const std::shared_ptr<void>& object, ResultBlock block) {
  // An empty list sends nothing; the block still gets a refusal through QaReply::refuseLater.
  if (recordIds.empty()) return QaReply::refuseLater(object, std::move(block));
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kPath),
                   Value{{"recordIds", ClientPropsService::joinList(recordIds)}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     // The block gets the reply's result whatever its code; nothing is read from
                     // the reply's JSON.
                     if (block) block(reply.result);
                   }));
}

// Stops only this caller's request on kPath.
void OCRRecordBindService::stopBindRecordIds(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
