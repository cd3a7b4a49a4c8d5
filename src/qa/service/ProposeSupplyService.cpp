/*
 * Posts a supplement to a question: the question, held weakly by the supplement, must still exist
 * with a non-empty id; startFlow uploads the supplement's photo, and the post sends the id with
 * the text and picture address. On a successful reply carrying a numeric questionExId the
 * supplement takes that id and its content takes the photo's address.
 */
#include "qa/service/ProposeSupplyService.h"

#include <utility>

#include "capture/model/PhotoSource.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/QaReply.h"

namespace kelvo {

std::shared_ptr<ProposeSupplyService> ProposeSupplyService::getInstance() {
  static const std::shared_ptr<ProposeSupplyService> instance(new ProposeSupplyService);
  return instance;
}

ProposeSupplyService::ProposeSupplyService() = default;
ProposeSupplyService::~ProposeSupplyService() = default;

void ProposeSupplyService::startProposeSupply(const std::shared_ptr<SupplyQuestion>& supply,
                                              const std::shared_ptr<void>& object, SupplyBlock block) {
  // If the question has been released, or its id is empty, nothing is uploaded and the block gets
  // the refusal with false.
  const auto question = supply ? supply->question.lock() : nullptr;
  if (!question || !question->questionId || question->questionId->empty()) {
    return QaReply::refuseLater(object, [supply, block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(result, supply, false);
    });
  }
  const auto photo = supply->content ? supply->content->photo : nullptr;
  std::weak_ptr<ProposeSupplyService> self = std::static_pointer_cast<ProposeSupplyService>(shared_from_this());
  // Copied now, so the post uses this id even if the question is released during the upload.
  const std::string questionId = *question->questionId;
  startFlow(
      object, Uploads{photo, nullptr, false},
      [supply, block](const std::shared_ptr<ServiceResultObject>& result) {
        // The third argument is true only on this path; both the refusal and the post's reply pass
        // false.
        if (block) block(result, supply, true);
      },
      [self, supply, questionId, block](const std::shared_ptr<void>& owner, std::function<void()> finished) {
        auto service = self.lock();
        if (!service) return;
        service->startHttpRequest(
            HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kPath), supplyValues(questionId, *supply), owner,
            ServiceReply::whenFinished(owner, [supply, block, finished = std::move(finished)](const ServiceReply& reply) {
              // A reply without a numeric questionExId leaves the supplement as it was, even on
              // success.
              const Value* id = reply.json ? number(*reply.json, "result.value.questionExId") : nullptr;
              if (reply.result->success() && id) {
                supply->supplyId = integer(*reply.json, "result.value.questionExId");
                const auto& content = supply->content;
                if (content && content->photo && content->photo->netURL()) content->photoURL = content->photo->netURL();
              }
              finished();
              if (block) block(reply.result, supply, false);
            }));
      });
}

Value ProposeSupplyService::supplyValues(const std::string& questionId, const SupplyQuestion& supply) {
  Value values{{"qid", questionId}};
  const auto& content = supply.content;
  // Unlike the answer post, no content key is sent when there is no text, and no imgUrl without an
  // address.
  if (content && content->text) values["content"] = *content->text;
  const auto photo = content ? content->photo : nullptr;
  if (photo && photo->netURL()) values["imgUrl"] = *photo->netURL();
  return values;
}

void ProposeSupplyService::stopProposeSupply(const void* object) {
  stopFlow(object, getRequestUrl(kPath));
  // A post is stopped also when no flow is known for the caller.
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
