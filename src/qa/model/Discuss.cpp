/*
 * Registers Discuss with the class registry once, along with the classes its content, inquirer and
 * answer fields hold.
 */
#include "qa/model/Discuss.h"

#include <mutex>

#include "account/model/User.h"
#include "platform/foundation/ClassRegistry.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"

namespace kelvo {

Discuss::Discuss() = default;
Discuss::~Discuss() = default;

void Discuss::registerClass() {
  static std::once_flag once;
  // The part classes are registered first inside the same call_once, so they are defined before
  // Discuss's properties refer to them; later calls return at once.
  std::call_once(once, [] {
    UserTalking::registerClass();
    User::registerClass();
    UserAnswer::registerClass();
    ClassRegistry::define<Discuss>("Discuss")
        .property("inquiryId", &Discuss::inquiryId)
        .property("content", &Discuss::content)
        .property("inquirer", &Discuss::inquirer)
        .property("toInquiryId", &Discuss::toInquiryId)
        .property("toUserId", &Discuss::toUserId)
        .property("toUserName", &Discuss::toUserName)
        .property("submitTime", &Discuss::submitTime)
        .property("inquiryState", &Discuss::inquiryState)
        .property("inquiryType", &Discuss::inquiryType)
        .property("answer", &Discuss::answer);
  });
}

}  // namespace kelvo
