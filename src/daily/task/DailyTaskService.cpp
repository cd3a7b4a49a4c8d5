/*
 * Fetches the user's unfinished daily tasks through the shared HTTP request service and maps the
 * reply into DailyTask objects before handing them with the result to the caller's block.
 */
#include "daily/task/DailyTaskService.h"

#include <utility>

#include "daily/task/DailyTask.h"
#include "foundation/app/AppData.h"
#include "foundation/app/AppDataProvider.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<DailyTaskService> DailyTaskService::getInstance() {
  return sharedInstance<DailyTaskService>([] { return new DailyTaskService; });
}

DailyTaskService::DailyTaskService() = default;
DailyTaskService::~DailyTaskService() = default;

void DailyTaskService::startGetUnFinishDailyTasks(const std::shared_ptr<void>& object, TasksBlock block) {
  // Registration comes before the request, so the class is known when the mapper builds tasks.
  DailyTask::registerClass();
  auto appData = AppDataProvider::getInstance()->getAppData();
  // Without app data, "vercode" is sent as 0.
  const Value values = {{"os", "ios"}, {"vercode", appData ? appData->appVersionCode : 0}};
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kRestart), getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     Tasks tasks;
                     // On a failing code or a missing body, the block still runs, with an empty
                     // list.
                     if (reply.result->code == 0 && reply.json) {
                       try {
                         tasks = JsonDeserializer::shareDeserializer()
                                     ->deserialize(*reply.json, kMapping)
                                     .objectsAs<DailyTask>();
                       } catch (const Exception& e) {
                         // A mapping failure is only logged; the block then gets a success result
                         // with no tasks.
                         KXLog("DailyTaskService: mapping failed: %s", e.what());
                       }
                     }
                     block(reply.result, tasks);
                   }));
}

void DailyTaskService::stopGetUnFinishDailyTasks(const void* object) {
  // Stops by the same URL and caller object used to start.
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
