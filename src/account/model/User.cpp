#include "account/model/User.h"

#include <cmath>
#include <mutex>

#include "account/model/Contacts.h"
#include "account/model/StarData.h"
#include "account/model/UserExInfo.h"
#include "account/model/UserGrade.h"
#include "account/model/UserMoney.h"
#include "account/model/UserRank.h"
#include "account/model/UserRelation.h"
#include "account/model/UserReminding.h"
#include "account/model/UserStatus.h"
#include "account/model/UserTask.h"
#include "foundation/util/StringStyle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"

namespace kelvo {

void User::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    Contacts::registerClass();
    StarData::registerClass();
    UserExInfo::registerClass();
    UserGrade::registerClass();
    UserMoney::registerClass();
    UserRank::registerClass();
    UserRelation::registerClass();
    UserReminding::registerClass();
    UserStatus::registerClass();
    UserTask::registerClass();
    ClassRegistry::define<User>("User")
        .property("talletId", &User::talletId)
        .property("userId", &User::userId)
        .property("username", &User::username, &User::setUsername)
        .property("headURL", &User::headURL)
        .property("grade", &User::grade)
        .property("title", &User::title)
        .property("rank", &User::rank)
        .property("type", &User::type)
        .property("masterType", &User::masterType)
        .property("isMaster", &User::isMaster)
        .property("isVip", &User::isVip)
        .property("showDirect", &User::showDirect)
        .property("answerNum", &User::answerNum)
        .property("adoptedAnswerNum", &User::adoptedAnswerNum)
        .property("goodAnswerNum", &User::goodAnswerNum)
        .property("relation", &User::relation)
        .property("money", &User::money)
        .property("exInfo", &User::exInfo)
        .property("bubbleId", &User::bubbleId)
        .property("isOnline", &User::isOnline)
        .property("contactsMsg", &User::contactsMsg)
        .property("questionNum", &User::questionNum)
        .property("zanNum", &User::zanNum)
        .property("sexType", &User::sexType)
        .property("expireTimestamp", &User::expireTimestampValue, &User::setExpireTimestampValue)
        .property("masterTypeNW", &User::masterTypeNW)
        .property("isTeacher", &User::isTeacher)
        .property("isInvited", &User::isInvited)
        .property("collectionNum", &User::collectionNum)
        .property("communityNum", &User::communityNum)
        .property("userTask", &User::userTask)
        .property("userMasterInfos", &User::userMasterInfos)
        .property("reminding", &User::reminding)
        .property("status", &User::status)
        .property("isMtUser", &User::isMtUser)
        .property("unreadFansQuestionNum", &User::unreadFansQuestionNum)
        .property("offerSysQA", &User::offerSysQA);
  });
}

User::User() : status(std::make_shared<UserStatus>()) {}

void User::setUsername(const std::string& name) {
  if (name == username_) return;
  username_ = StringStyle::stringByReplacingHTMLChars(name);
}

void User::setTalletNumber(std::int64_t number) { talletId = std::to_string(number); }

void User::setExpireTimestamp(double milliseconds) { expireTime = milliseconds / 1000; }

Value User::expireTimestampValue() const {
  if (!expireTime) return nullptr;
  return *expireTime * 1000;
}

void User::setExpireTimestampValue(const Value& milliseconds) {
  if (!milliseconds.is_number() || !std::isfinite(milliseconds.get<double>())) return;
  setExpireTimestamp(milliseconds.get<double>());
}

}  // namespace kelvo
