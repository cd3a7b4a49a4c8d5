// What hears the replies of the common services' network side: one call per
// reply, with the outcome and what was read (read values are empty or zero on
// failure). CommonService is the one implementation. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class Questionaire;
class ServerTime;
class ServiceResultObject;

class CommonServiceNetImplDelegate {
 public:
  virtual ~CommonServiceNetImplDelegate() = default;

  virtual void resultOfGetServerTime(const std::shared_ptr<ServiceResultObject>& result,
                                     const std::shared_ptr<ServerTime>& serverTime) = 0;
  virtual void resultOfGetQuestionaire(const std::shared_ptr<ServiceResultObject>& result,
                                       const std::shared_ptr<Questionaire>& questionaire) = 0;
  // `bubblesInfos`: an array of the reply's bubble dictionaries, unmapped.
  virtual void resultOfGetBubblesInfos(const std::shared_ptr<ServiceResultObject>& result,
                                       const Value& bubblesInfos) = 0;
  virtual void resultOfSendSMSCaptcha(const std::shared_ptr<ServiceResultObject>& result, const std::string& phone) = 0;
};

}  // namespace kelvo
