#include "qa/model/UserAnswer.h"

#include <mutex>

#include "account/model/User.h"
#include "platform/foundation/ClassRegistry.h"
#include "qa/model/Praise.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"

namespace kelvo {

UserAnswer::UserAnswer() = default;
UserAnswer::~UserAnswer() = default;

void UserAnswer::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    Answer::registerClass();
    UserTalking::registerClass();
    User::registerClass();
    UserQuestion::registerClass();
    Praise::registerClass();
    ClassRegistry::define<UserAnswer>("UserAnswer")
        .superclass<Answer>()
        .property("content", &UserAnswer::content)
        .property("answerer", &UserAnswer::answerer)
        .property("question", &UserAnswer::question)
        .property("latelyTime", &UserAnswer::latelyTime)
        .property("praise", &UserAnswer::praise)
        .property("state", &UserAnswer::state)
        .property("isBrowse", &UserAnswer::isBrowse)
        .property("newInquiryCnt", &UserAnswer::newInquiryCnt)
        .property("totalZwCnt", &UserAnswer::totalZwCnt)
        .property("isGoodAnswer", &UserAnswer::isGoodAnswer)
        .property("isAdopted", &UserAnswer::isAdopted)
        .property("isAutoCalculate", &UserAnswer::isAutoCalculate)
        .property("isRecommended", &UserAnswer::isRecommended)
        .property("isBeAppreciated", &UserAnswer::isBeAppreciated)
        .property("shenyouState", &UserAnswer::shenyouState)
        .property("isAskAdopt", &UserAnswer::isAskAdopt);
  });
}

}  // namespace kelvo
