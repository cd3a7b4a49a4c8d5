// Registers this device's push token with the server together with the
// notification switches, so that the server pushes only what the user wants.
// Process-wide singleton (getInstance); the session registers the stored
// token after each login. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class MessageSettingService : public KXHttpRequestService {
 public:
  // Called once on the main thread with the request's result.
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<MessageSettingService> getInstance();
  ~MessageSettingService() override;

  // POSTs "mobile/iostoken.json" with "token" and the current switches of
  // MessageSwitchManager.
  void startRegisterToken(const std::string& token, ResultBlock block);
  // The same with the switches given: "settingNames" are the ten names in
  // their fixed order, "settingValues" the ten numbers in that order ("Sound"
  // 0 with sound on, 1 with only vibration, 2 with neither; "Amsg" carries
  // isAnswerMsg and "Qmsg" isQuestionMsg; a switch is 1 when on).
  void startRegisterToken(const std::string& token, bool isAnswerMsg, bool isQuestionMsg, bool isSystemMsg,
                          bool isGoodMsg, bool isDiscussMsg, bool isAtMsg, bool isAdoptMsg, bool isAllAble,
                          bool isSound, bool isVibrate, bool isPhotoMsg, ResultBlock block);
  // Stops the running registration; its block is not called.
  void stopRegisterToken();

  // The "Sound" value of a registration: 0 with sound on (vibration does
  // not matter), 1 with only vibration, 2 with neither.
  static int soundSetting(bool isSound, bool isVibrate) { return isSound ? 0 : (isVibrate ? 1 : 2); }

 private:
  MessageSettingService();
};

}  // namespace kelvo
