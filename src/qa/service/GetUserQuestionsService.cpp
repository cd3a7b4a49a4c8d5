/*
 * Loads pages of the questions a user has asked, all through one request path. startGetMyQuestions
 * only wraps offset and limit in a Page and forwards the logged-in user to startGetOtherQuestions,
 * so both share its checks, request and mapping. Because both use kPath, the two stop methods
 * cancel the same owner's request either way.
 */
#include "qa/service/GetUserQuestionsService.h"

#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/legacy/Page.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<GetUserQuestionsService> GetUserQuestionsService::getInstance() {
  return sharedInstance<GetUserQuestionsService>([] { return new GetUserQuestionsService; });
}

GetUserQuestionsService::GetUserQuestionsService() = default;
GetUserQuestionsService::~GetUserQuestionsService() = default;

void GetUserQuestionsService::startGetMyQuestions(std::uint64_t offset, std::uint64_t limit,
                                                  const std::shared_ptr<void>& object, QuestionsBlock block) {
  // The user is taken from UserCenter at call time; when it is null, the refusal in
  // startGetOtherQuestions applies.
  startGetOtherQuestions(UserCenter::myUserCenter()->myUser(), Page::pageWithOffset(offset, limit), object,
                         std::move(block));
}

Value GetUserQuestionsService::userQuestionValues(const std::string& userId, std::uint64_t offset,
                                                  std::uint64_t limit) {
  // The id is sent as a string under userIdString, and offset and limit go out unchanged as the
  // caller's unsigned values.
  return Value{{"userIdString", userId}, {"offset", offset}, {"limit", limit}};
}

void GetUserQuestionsService::startGetOtherQuestions(const std::shared_ptr<User>& user,
                                                     const std::shared_ptr<Page>& page,
                                                     const std::shared_ptr<void>& object, QuestionsBlock block) {
  // A null user, an empty id or a null page is refused without sending; the block gets nullopt.
  if (!user || user->userId.empty() || !page) {
    return QaReply::refuseLater(object, [block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(result, std::nullopt);
    });
  }
  const Value values = userQuestionValues(user->userId, page->offset, page->limit);
  startHttpRequest(getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [user, block = std::move(block)](const ServiceReply& reply) {
                     std::optional<std::vector<std::shared_ptr<UserQuestion>>> list;
                     // Any success() code maps the page; each question gets the requested user as
                     // context under "user".
                     if (reply.result->success() && reply.json) {
                       list = QaReply::mapList<UserQuestion>(*reply.json, "getUserQuestions",
                                                             JsonMappedValue::dictionary({{"user", user}}));
                     }
                     if (block) block(reply.result, list);
                   }));
}

// This uses the same path as stopGetOtherQuestions, so either one stops the owner's request of
// kPath.
void GetUserQuestionsService::stopGetMyQuestions(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

void GetUserQuestionsService::stopGetOtherQuestions(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
