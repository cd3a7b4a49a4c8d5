#include "qa/model/UserQuestion.h"

#include <mutex>

#include "account/model/User.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/TextList.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"

namespace kelvo {

UserQuestion::UserQuestion() { type = 1; }
UserQuestion::~UserQuestion() = default;

void UserQuestion::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    Question::registerClass();
    UserTalking::registerClass();
    User::registerClass();
    Subject::registerClass();
    SupplyQuestion::registerClass();
    ClassRegistry::define<UserQuestion>("UserQuestion")
        .superclass<Question>()
        .property("content", &UserQuestion::content)
        .property("proposer", &UserQuestion::proposer)
        .property("time", &UserQuestion::time)
        .property("proposeTimeStamp", &UserQuestion::proposeTimeStamp, &UserQuestion::setProposeTimeStamp)
        .property("latelyTime", &UserQuestion::latelyTime)
        .property("answerCnt", &UserQuestion::answerCnt)
        .property("newAnswerCnt", &UserQuestion::newAnswerCnt)
        .property("newInquiryCnt", &UserQuestion::newInquiryCnt)
        .property("state", &UserQuestion::state)
        .property("status", &UserQuestion::status)
        .property("subject", &UserQuestion::subject)
        .property("isEnableUpdate", &UserQuestion::isEnableUpdate)
        .property("isBrowse", &UserQuestion::isBrowse)
        .property("goodAnswerCnt", &UserQuestion::goodAnswerCnt)
        .property("qiangdaCnt", &UserQuestion::qiangdaCnt)
        .property("pibbetCnt", &UserQuestion::pibbetCnt)
        .property("adoptCnt", &UserQuestion::adoptCnt)
        .property("atUsers", &UserQuestion::atUsers)
        .property("appraisedType", &UserQuestion::appraisedType)
        .property("shenyouUserId", &UserQuestion::shenyouUserId)
        .property("isHasMyAnswer", &UserQuestion::isHasMyAnswer)
        .property("shenyouUserIds", &UserQuestion::shenyouUserIdsValue, &UserQuestion::setShenyouUserIdsValue)
        .property("audioAnswerEnable", &UserQuestion::audioAnswerEnable)
        .property("supplyQuestions", &UserQuestion::supplyQuestions)
        .property("isCollected", &UserQuestion::isCollected)
        .property("accelerateWord", &UserQuestion::accelerateWord)
        .property("isAccelerateSuccess", &UserQuestion::isAccelerateSuccess)
        .property("ocrRecordId", &UserQuestion::ocrRecordId);
  });
}

void UserQuestion::setProposeTimeStamp(double milliseconds) { time = milliseconds / 1000; }

double UserQuestion::proposeTimeStamp() const { return time ? *time * 1000 : 0; }

Value UserQuestion::shenyouUserIdsValue() const { return TextList::toValue(shenyouUserIds); }

void UserQuestion::setShenyouUserIdsValue(const Value& ids) {
  shenyouUserIds = TextList::fromValue(ids);
  shenyouUserId = shenyouUserIds.empty() ? std::nullopt : std::optional<std::string>(shenyouUserIds.front());
}

}  // namespace kelvo
