/*
 * Requests two kinds of paged answer lists: the logged-in user's own and those of a given user.
 * Both map the reply through answersOf with the owning user as mapping context. They differ in
 * what counts as success: own answers need code 0, while another user's accept any success() code.
 * Only the other-user request checks its input, refusing bad input without sending.
 */
#include "qa/service/GetUserAnswersService.h"

#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/legacy/Page.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/UserAnswer.h"
#include "qa/service/QaReply.h"

namespace kelvo {
namespace {

// Returns nullopt on failure or a missing body, so callers can tell a failed page from an empty
// one.
GetUserAnswersService::Answers answersOf(const ServiceReply& reply, bool succeeded, const std::shared_ptr<User>& user) {
  if (!succeeded || !reply.json) return std::nullopt;
  return QaReply::mapList<UserAnswer>(*reply.json, "getUserAnswers", JsonMappedValue::dictionary({{"user", user}}));
}

}  // namespace

std::shared_ptr<GetUserAnswersService> GetUserAnswersService::getInstance() {
  return sharedInstance<GetUserAnswersService>([] { return new GetUserAnswersService; });
}

GetUserAnswersService::GetUserAnswersService() = default;
GetUserAnswersService::~GetUserAnswersService() = default;

void GetUserAnswersService::startGetMyAnswers(std::int64_t offset, std::int64_t limit,
                                              const std::shared_ptr<void>& object, MyAnswersBlock block) {
  startHttpRequest(getRequestUrl(kMyAnswersPath), Value{{"offset", offset}, {"limit", limit}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     // The user is read when the reply arrives, not when the request started, so a
                     // login change in between attributes the answers to the new user.
                     const auto answers =
                         answersOf(reply, reply.result->code == 0, UserCenter::myUserCenter()->myUser());
                     if (block) block(reply.result, answers);
                   }));
}

void GetUserAnswersService::stopGetMyAnswers(const void* object) {
  stopHttpRequest(getRequestUrl(kMyAnswersPath), object);
}

void GetUserAnswersService::startGetOtherAnswers(const std::shared_ptr<User>& user, const std::shared_ptr<Page>& page,
                                                 const std::shared_ptr<void>& object, OtherAnswersBlock block) {
  // A null user, an empty user id or a null page is refused; the block gets nullopt.
  if (!user || user->userId.empty() || !page) {
    return QaReply::refuseLater(object, [block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(std::nullopt, result);
    });
  }
  const Value values{{"userIdString", user->userId}, {"offset", page->offset}, {"limit", page->limit}};
  startHttpRequest(getRequestUrl(kOtherAnswersPath), values, object,
                   ServiceReply::whenFinished(object, [user, block = std::move(block)](const ServiceReply& reply) {
                     // Another user's answers are mapped on any success() code and attributed to
                     // the captured user.
                     const auto answers = answersOf(reply, reply.result->success(), user);
                     if (block) block(answers, reply.result);
                   }));
}

void GetUserAnswersService::stopGetOtherAnswers(const void* object) {
  stopHttpRequest(getRequestUrl(kOtherAnswersPath), object);
}

}  // namespace kelvo
