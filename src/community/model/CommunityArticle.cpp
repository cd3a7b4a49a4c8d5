#include "community/model/CommunityArticle.h"

#include <cmath>
#include <mutex>

#include "account/model/User.h"
#include "foundation/util/StringStyle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

std::optional<double> communityDateOf(const Value& milliseconds) {
  if (!milliseconds.is_number() || !std::isfinite(milliseconds.get<double>())) return std::nullopt;
  return communityDateFromMilliseconds(milliseconds.get<double>());
}

}  // namespace

double communityDateFromMilliseconds(double milliseconds) { return milliseconds / 1000; }

void CommunityArticle::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    User::registerClass();
    ClassRegistry::define<CommunityArticle>(kClassName)
        .property("articleID", &CommunityArticle::articleID, &CommunityArticle::setArticleID)
        .property("user", &CommunityArticle::user, &CommunityArticle::setUser)
        .property("content", &CommunityArticle::content, &CommunityArticle::setContent)
        .property("imageURL", &CommunityArticle::imageURL, &CommunityArticle::setImageURL)
        .property("grade", &CommunityArticle::grade, &CommunityArticle::setGrade)
        .property("gradeID", &CommunityArticle::gradeID, &CommunityArticle::setGradeID)
        .property("submitTime", &CommunityArticle::submitTime, &CommunityArticle::setSubmitTime)
        .property("submitTimestamp", &CommunityArticle::submitTimestamp, &CommunityArticle::setSubmitTimestamp)
        .property("submitTimeStr", &CommunityArticle::submitTimeStr, &CommunityArticle::setSubmitTimeStr)
        .property("lastCommentTimestamp", &CommunityArticle::lastCommentTimestamp,
                  &CommunityArticle::setLastCommentTimestamp)
        .property("lastCommentTimeStr", &CommunityArticle::lastCommentTimeStr,
                  &CommunityArticle::setLastCommentTimeStr)
        .property("shareURL", &CommunityArticle::shareURL, &CommunityArticle::setShareURL)
        .property("commentCount", &CommunityArticle::commentCount, &CommunityArticle::setCommentCount)
        .property("top", &CommunityArticle::isTop, &CommunityArticle::setTop)
        .property("blockID", &CommunityArticle::blockID, &CommunityArticle::setBlockID)
        .property("blockName", &CommunityArticle::blockName, &CommunityArticle::setBlockName)
        .property("type", &CommunityArticle::type, &CommunityArticle::setType)
        .property("typeName", &CommunityArticle::typeName, &CommunityArticle::setTypeName)
        .property("maxFloorNum", &CommunityArticle::maxFloorNum, &CommunityArticle::setMaxFloorNum);
  });
}

void CommunityArticle::setContent(std::optional<std::string> content) {
  content_ = content ? std::optional<std::string>(StringStyle::stringByReplacingHTMLChars(*content)) : std::nullopt;
}

Value CommunityArticle::submitTimestamp() const { return submitTime_ * 1000; }

void CommunityArticle::setSubmitTimestamp(const Value& milliseconds) {
  if (auto date = communityDateOf(milliseconds)) submitTime_ = *date;
}

Value CommunityArticle::lastCommentTimestamp() const {
  if (!lastCommentTime_) return nullptr;
  return *lastCommentTime_ * 1000;
}

void CommunityArticle::setLastCommentTimestamp(const Value& milliseconds) {
  if (auto date = communityDateOf(milliseconds)) lastCommentTime_ = date;
}

}  // namespace kelvo
