#include "community/model/CommunityComment.h"

#include <mutex>

#include "account/model/User.h"
#include "community/model/CommunityArticle.h"
#include "foundation/util/StringStyle.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void CommunityComment::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    CommunityArticle::registerClass();
    ClassRegistry::define<CommunityComment>(kClassName)
        .property("article", &CommunityComment::article, &CommunityComment::setArticle)
        .property("commentID", &CommunityComment::commentID, &CommunityComment::setCommentID)
        .property("content", &CommunityComment::content, &CommunityComment::setContent)
        .property("imageURL", &CommunityComment::imageURL, &CommunityComment::setImageURL)
        .property("user", &CommunityComment::user, &CommunityComment::setUser)
        .property("submitTime", &CommunityComment::submitTime, &CommunityComment::setSubmitTime)
        .property("submitTimeStr", &CommunityComment::submitTimeStr, &CommunityComment::setSubmitTimeStr)
        .property("floorNumber", &CommunityComment::floorNumber, &CommunityComment::setFloorNumber)
        .property("repliedCommentID", &CommunityComment::repliedCommentID, &CommunityComment::setRepliedCommentID)
        .property("repliedFloorNumber", &CommunityComment::repliedFloorNumber,
                  &CommunityComment::setRepliedFloorNumber);
  });
}

void CommunityComment::setContent(std::optional<std::string> content) {
  content_ = content ? std::optional<std::string>(StringStyle::stringByReplacingHTMLChars(*content)) : std::nullopt;
}

}  // namespace kelvo
