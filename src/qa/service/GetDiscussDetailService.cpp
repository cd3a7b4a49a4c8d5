#include "qa/service/GetDiscussDetailService.h"

#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestTask.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/Discuss.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/QaReply.h"

namespace kelvo {
namespace {

bool isComplete(const std::shared_ptr<UserAnswer>& answer) {
  return answer && answer->question && answer->question->questionId;
}

// Every entry read is loaded and belongs to the answer; the current user's
// entries take the user's new name and picture.
JsonMappedValue discussArguments(const std::shared_ptr<UserAnswer>& answer) {
  auto arguments = JsonMappedValue::dictionary(
      {{"state", JsonMappedValue(Value(Discuss::kLoaded))}, {"answer", answer}});
  if (const auto& user = UserCenter::myUserCenter()->myUser()) {
    arguments.set("current_user_id", JsonMappedValue(Value(user->userId)));
  }
  return arguments;
}

}  // namespace

std::shared_ptr<GetDiscussDetailService> GetDiscussDetailService::getInstance() {
  return sharedInstance<GetDiscussDetailService>([] { return new GetDiscussDetailService; });
}

GetDiscussDetailService::GetDiscussDetailService() = default;
GetDiscussDetailService::~GetDiscussDetailService() = default;

void GetDiscussDetailService::startGetDiscussDetail(const std::shared_ptr<UserAnswer>& answer,
                                                    const std::shared_ptr<void>& object, DetailBlock block) {
  if (!isComplete(answer)) {
    return QaReply::refuseLater(object, [answer, block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(answer, {}, result);
    });
  }
  const Value values{
      {"wenTiId", *answer->question->questionId}, {"daAnId", answer->answerId}, {"offset", 0}, {"limit", kFirstPageLimit}};
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kRestart), getRequestUrl(kDetailPath), values, object,
                   ServiceReply::whenFinished(object, [answer, block = std::move(block)](const ServiceReply& reply) {
                     Entries entries;
                     if (reply.result->code == 0 && reply.json) {
                       const Value& json = *reply.json;
                       const Value* answers = value(json, "result.value.daAnMms", Value::value_t::array);
                       if (answers && !answers->empty()) {
                         QaReply::map(answers->front(), "getUserAnswerDetail",
                                      JsonMappedValue::dictionary({{"answer", answer}}));
                       }
                       const auto question = answer->question;
                       QaReply::map(json, "getUserQuestionDetail", JsonMappedValue::dictionary({{"question", question}}));
                       question->supplyQuestions = QaReply::mapList<SupplyQuestion>(json, "getSupplyQuestionList");
                       entries = QaReply::mapList<Discuss>(json, "getDiscussList", discussArguments(answer));
                     }
                     if (block) block(answer, entries, reply.result);
                   }));
}

void GetDiscussDetailService::stopGetDiscussDetail(const void* object) {
  stopHttpRequest(getRequestUrl(kDetailPath), object);
}

void GetDiscussDetailService::startGetDiscusses(const std::shared_ptr<UserAnswer>& answer, std::int64_t offset,
                                                std::int64_t limit, const std::shared_ptr<void>& object,
                                                PageBlock block) {
  if (auto task = getDiscussesTask(answer, offset, limit, object, block)) {
    startHttpTask(task);
    return;
  }
  QaReply::refuseLater(object, [block](const std::shared_ptr<ServiceResultObject>& result) {
    if (block) block({}, result);
  });
}

std::shared_ptr<HttpRequestTask> GetDiscussDetailService::getDiscussesTask(const std::shared_ptr<UserAnswer>& answer,
                                                                           std::int64_t offset, std::int64_t limit,
                                                                           const std::shared_ptr<void>& object,
                                                                           PageBlock block) {
  if (!isComplete(answer)) return nullptr;
  auto task = HttpRequestTask::task();
  task->service = weak_from_this();
  task->option = HttpRequestOption::option(HttpRequestOption::kPost);
  task->target = getRequestUrl(kPagePath);
  task->values = Value{{"aid", answer->answerId}, {"qid", *answer->question->questionId}, {"offset", offset},
                       {"limit", limit}};
  task->setObject(object);
  task->handler = ServiceReply::whenFinished(object, [answer, block = std::move(block)](const ServiceReply& reply) {
    Entries entries;
    if (reply.result->code == 0 && reply.json) {
      entries = QaReply::mapList<Discuss>(*reply.json, "getDiscussList", discussArguments(answer));
    }
    if (block) block(entries, reply.result);
  });
  return task;
}

}  // namespace kelvo
