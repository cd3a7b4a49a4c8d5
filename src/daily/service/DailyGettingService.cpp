/*
 * Issues the newer daily requests through the base HTTP service. Each start posts values to a path
 * and wraps its handler in whenFinished, keyed by the owner object. Each stop cancels with that
 * same path and owner pointer. The detail reply yields the value at "result.value". The recommend
 * reply is mapped into DailyPaper records stamped with the category, and their titles are
 * unescaped.
 */
#include "daily/service/DailyGettingService.h"

#include <utility>

#include "daily/model/DailyPaper.h"
#include "daily/service/DailyRequestValues.h"
#include "foundation/json/JsonMappedValue.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/StringStyle.h"
#include "platform/foundation/Json.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<DailyGettingService> DailyGettingService::getInstance() {
  // The instance is made lazily through sharedInstance, since the constructor is private.
  return sharedInstance<DailyGettingService>([] { return new DailyGettingService; });
}

// DailyPaper is registered in the constructor, so it is in place before any reply is mapped.
DailyGettingService::DailyGettingService() { DailyPaper::registerClass(); }

void DailyGettingService::startGetDailyPaperDetail(std::int64_t dailyId, const std::shared_ptr<void>& object,
                                                   DetailBlock block) {
  startHttpRequest(getRequestUrl(DailyRequestValues::kDetailExtInfoPath), DailyRequestValues::articleValues(dailyId),
                   object, ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     std::optional<Value> detail;
                     // A nonzero code or a missing JSON body leaves the detail empty. The block
                     // still runs and gets the result object.
                     if (reply.result->code == 0 && reply.json) {
                       // The dotted path is looked up in the reply; when nothing is found there,
                       // the detail stays nullopt.
                       if (const Value* value = DataServiceTool::objectFromJsonObject(*reply.json, "result.value")) {
                         detail = *value;
                       }
                     }
                     if (block) block(detail, reply.result);
                   }));
}

// The stop must build the same URL the start used, because requests are matched by URL and owner
// pointer.
void DailyGettingService::stopGetDailyPaperDetail(const void* object) {
  stopHttpRequest(getRequestUrl(DailyRequestValues::kDetailExtInfoPath), object);
}

void DailyGettingService::startGetRecommendDailyPaperItems(std::int64_t cateId, std::int64_t offset,
                                                           std::int64_t limit, const std::shared_ptr<void>& object,
                                                           PapersBlock block) {
  const Value values = {{"cateId", cateId}, {"offset", offset}, {"limit", limit}};
  startHttpRequest(
      getRequestUrl(kRecommendPath), values, object,
      ServiceReply::whenFinished(object, [cateId, block = std::move(block)](const ServiceReply& reply) {
        std::optional<Papers> papers;
        // Any nonzero code leaves papers as nullopt. Code 0 with no JSON body gives an empty list
        // instead, so callers can tell failure from an empty result.
        if (reply.result->code == 0) {
          papers = reply.json ? QaReply::mapList<DailyPaper>(
                                    *reply.json, kRecommendMapping,
                                    JsonMappedValue::dictionary({{"cateId", JsonMappedValue(Value(cateId))}}))
                              : Papers{};
          // Titles are rewritten in place after mapping, before the block sees them.
          for (const auto& paper : *papers) paper->title = StringStyle::stringByReplacingHTMLChars(paper->title);
        }
        if (block) block(papers, reply.result);
      }));
}

void DailyGettingService::stopGetRecommendDailyPaperItems(const void* object) {
  stopHttpRequest(getRequestUrl(kRecommendPath), object);
}

}  // namespace kelvo
