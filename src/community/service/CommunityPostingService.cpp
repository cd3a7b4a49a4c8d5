#include "community/service/CommunityPostingService.h"

#include <utility>

#include "account/session/UserCenter.h"
#include "capture/model/PhotoSource.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

// The uploaded photo's address; nullopt when there is none yet.
std::optional<std::string> postedPhotoAddress(const std::shared_ptr<PhotoSource>& photo) {
  return photo ? photo->netURL() : std::nullopt;
}

// A posted topic or floor as the server now holds it.
template <typename Item>
void acceptPosted(Item& item) {
  item.setSubmitTime(currentDate());
  item.setSubmitTimeStr(CommunityPostingService::kJustNowText);
  item.setImageData(nullptr);
  item.setUser(UserCenter::myUserCenter()->myUser());
}

// The send step's view of either item: its photo's address becomes its
// picture address too.
template <typename Item>
void takePhotoAddress(Item& item) {
  if (auto address = postedPhotoAddress(item.imageData())) item.setImageURL(std::move(address));
}

}  // namespace

std::shared_ptr<CommunityPostingService> CommunityPostingService::getInstance() {
  static const std::shared_ptr<CommunityPostingService> instance(new CommunityPostingService);
  return instance;
}

CommunityPostingService::CommunityPostingService() = default;
CommunityPostingService::~CommunityPostingService() = default;

Value CommunityPostingService::articleValues(const CommunityArticle& article) {
  Value values{{"content", article.content().value_or("")}};
  if (auto address = postedPhotoAddress(article.imageData())) values["imgUrl"] = *address;
  values["blockId"] = article.blockID();
  if (article.gradeID() >= 0) values["gradeId"] = article.gradeID();
  return values;
}

Value CommunityPostingService::commentValues(const CommunityComment& comment) {
  Value values{{"topicId", comment.article() ? comment.article()->articleID() : 0},
               {"content", comment.content().value_or("")}};
  if (auto address = postedPhotoAddress(comment.imageData())) values["imgUrl"] = *address;
  if (comment.repliedCommentID() > 0) values["cmmId"] = comment.repliedCommentID();
  return values;
}

void CommunityPostingService::startPostCommunityArticle(const std::shared_ptr<CommunityArticle>& article,
                                                        const std::shared_ptr<void>& object, ArticleBlock block) {
  if (!article) return;
  startPost(
      article->imageData(), kArticlePath,
      [article] {
        takePhotoAddress(*article);
        return articleValues(*article);
      },
      [article](std::int64_t id) {
        article->setArticleID(id);
        acceptPosted(*article);
      },
      object, [article, block = std::move(block)](const std::shared_ptr<ServiceResultObject>& result) {
        if (block) block(result, article);
      });
}

void CommunityPostingService::startPostCommunityComment(const std::shared_ptr<CommunityComment>& comment,
                                                        const std::shared_ptr<void>& object, CommentBlock block) {
  if (!comment) return;
  startPost(
      comment->imageData(), kCommentPath,
      [comment] {
        takePhotoAddress(*comment);
        return commentValues(*comment);
      },
      [comment](std::int64_t id) {
        comment->setCommentID(id);
        acceptPosted(*comment);
      },
      object, [comment, block = std::move(block)](const std::shared_ptr<ServiceResultObject>& result) {
        if (block) block(result, comment);
      });
}

void CommunityPostingService::startPost(const std::shared_ptr<PhotoSource>& photo, const char* path,
                                        std::function<Value()> values, std::function<void(std::int64_t id)> accept,
                                        const std::shared_ptr<void>& object,
                                        std::function<void(const std::shared_ptr<ServiceResultObject>& result)> done) {
  auto flow = beginFlow(object);
  std::weak_ptr<CommunityPostingService> self =
      std::static_pointer_cast<CommunityPostingService>(shared_from_this());
  runFlow(
      flow,
      [self, photo](const std::shared_ptr<void>& owner, const std::shared_ptr<TaskQueue>& queue) {
        auto service = self.lock();
        if (service && photo) service->addUploadCommunityPhotoTask(photo, owner, queue);
      },
      done,
      [self, path, values = std::move(values), accept = std::move(accept), done](
          const std::shared_ptr<void>& owner, std::function<void()> finished) {
        auto service = self.lock();
        if (!service) return;
        service->startHttpRequest(
            HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(path), values(), owner,
            ServiceReply::whenFinished(owner, [accept, done, finished = std::move(finished)](const ServiceReply& reply) {
              auto result = reply.result;
              if (result->code == 0) {
                const Value* id = reply.json ? number(*reply.json, "result.value") : nullptr;
                if (id) {
                  accept(integer(*reply.json, "result.value"));
                } else {
                  result->code = ServiceResultObject::kMalformedReply;
                  result->detail = ServiceResultObject::kMalformedReplyDetail;
                }
              }
              // The flow ends before the caller hears of it: the caller may
              // start its next post from the completion.
              finished();
              done(result);
            }));
      });
}

void CommunityPostingService::stopPostCommunityArticle(const void* object) {
  stopFlow(object, getRequestUrl(kArticlePath));
}

void CommunityPostingService::stopPostCommunityComment(const void* object) {
  stopFlow(object, getRequestUrl(kCommentPath));
}

}  // namespace kelvo
