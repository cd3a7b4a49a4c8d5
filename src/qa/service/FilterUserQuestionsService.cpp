#include "qa/service/FilterUserQuestionsService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/data/CollectionExtension.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/FileCacheManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/QaReply.h"
#include "qa/subject/Subject.h"
#include "qa/subject/SubjectManager.h"

namespace kelvo {

std::shared_ptr<FilterUserQuestionsService> FilterUserQuestionsService::getInstance() {
  return sharedInstance<FilterUserQuestionsService>([] { return new FilterUserQuestionsService; });
}

FilterUserQuestionsService::FilterUserQuestionsService() = default;
FilterUserQuestionsService::~FilterUserQuestionsService() = default;

Value FilterUserQuestionsService::getValuesForQuestionList(std::int64_t offset, std::int64_t limit) {
  const UserFilterResult& filter = SubjectManager::sharedManager()->getFilterResult();
  return hallValues(offset, limit, filter.subjects, filter.isReward, filter.isNoAnswer);
}

Value FilterUserQuestionsService::hallValues(std::int64_t offset, std::int64_t limit,
                                             const std::vector<std::shared_ptr<Subject>>& subjects, bool forAward,
                                             bool withoutAnswer) {
  Value values = {
      {"offset", offset}, {"limit", limit}, {"forAward", forAward ? 1 : 0}, {"withoutAnswer", withoutAnswer ? 1 : 0}};
  Value filters = Value::array();
  for (const auto& subject : subjects) {
    if (subject) filters.push_back(std::to_string(subject->gradeId) + "-" + std::to_string(subject->courseId));
  }
  // The request sends a list as one query item per element.
  values["filters"] = filters.empty() ? Value("0-0") : std::move(filters);
  return values;
}

void FilterUserQuestionsService::startFilterUserQuestions(std::int64_t offset, std::int64_t limit,
                                                          const std::shared_ptr<void>& object, FilterBlock block) {
  const UserFilterResult filter = SubjectManager::sharedManager()->getFilterResult();
  const std::string url = getRequestUrl(kPath);
  startHttpRequest(url, getValuesForQuestionList(offset, limit), object,
                   ServiceReply::whenFinished(object, [url, offset, isReward = filter.isReward,
                                                       isNoAnswer = filter.isNoAnswer,
                                                       block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     const auto result = reply.result;
                     Questions questions;
                     const Value* json = reply.json;
                     if (result->success() && json) {
                       // Only a good first page replaces the one the next
                       // start shows; the bytes go in as they came.
                       if (offset == 0) {
                         DataManager::getInstance()->fileCacheManager()->saveJsonData(
                             reply.observable->source->receiveData, url);
                       }
                       questions = QaReply::mapList<UserQuestion>(*json, kMapping);
                     }
                     block(questions, isReward, isNoAnswer, result);
                   }));
}

void FilterUserQuestionsService::stopFilterUserQuestions(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

std::optional<FilterUserQuestionsService::Questions> FilterUserQuestionsService::getCachedUserQuestions() const {
  std::optional<Bytes> data = DataManager::getInstance()->fileCacheManager()->jsonDataWithUrl(getRequestUrl(kPath));
  if (!data) return std::nullopt;
  Result<Value> json = CollectionExtension::dictionaryWithJSONData(*data);
  if (!json.ok() || !json.value().is_object()) return std::nullopt;
  return QaReply::mapList<UserQuestion>(json.value(), kMapping);
}

}  // namespace kelvo
