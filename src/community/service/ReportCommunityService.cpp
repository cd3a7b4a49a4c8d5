#include "community/service/ReportCommunityService.h"

#include <utility>

#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<ReportCommunityService> ReportCommunityService::getInstance() {
  return sharedInstance<ReportCommunityService>([] { return new ReportCommunityService; });
}

ReportCommunityService::ReportCommunityService() = default;
ReportCommunityService::~ReportCommunityService() = default;

void ReportCommunityService::startReportCommunityArticle(const std::shared_ptr<CommunityArticle>& article,
                                                         const std::optional<std::string>& cause,
                                                         const std::shared_ptr<void>& object, ResultBlock block) {
  startReportCommunity(article, nullptr, cause, object, std::move(block));
}

void ReportCommunityService::startReportCommunityComment(const std::shared_ptr<CommunityArticle>& article,
                                                         const std::shared_ptr<CommunityComment>& comment,
                                                         const std::optional<std::string>& cause,
                                                         const std::shared_ptr<void>& object, ResultBlock block) {
  startReportCommunity(article, comment, cause, object, std::move(block));
}

void ReportCommunityService::startReportCommunity(const std::shared_ptr<CommunityArticle>& article,
                                                  const std::shared_ptr<CommunityComment>& comment,
                                                  const std::optional<std::string>& cause,
                                                  const std::shared_ptr<void>& object, ResultBlock block) {
  if (!article || article->articleID() < 1 || !cause) KXLog("%s", kInvalidArgumentsLog);
  Value values{{"topicId", article ? article->articleID() : 0}};
  if (cause) values["cause"] = *cause;
  if (comment && comment->commentID() > 0) values["commentId"] = comment->commentID();
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

void ReportCommunityService::stopReportCommunity(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
