#include "messages/MessageSettingService.h"

#include <utility>

#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "messages/MessageSwitchManager.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

constexpr const char* kRegisterTokenPath = "mobile/iostoken.json";

}  // namespace

std::shared_ptr<MessageSettingService> MessageSettingService::getInstance() {
  return sharedInstance<MessageSettingService>([] { return new MessageSettingService; });
}

MessageSettingService::MessageSettingService() = default;
MessageSettingService::~MessageSettingService() = default;

void MessageSettingService::startRegisterToken(const std::string& token, ResultBlock block) {
  const auto switches = MessageSwitchManager::sharedManager();
  // "Amsg" is not a module the switches know; it is always sent off.
  startRegisterToken(token, false, switches->answerMeNotify(), switches->systemNotify(), switches->ratedAsBestNotify(),
                     switches->discussNotify(), switches->askHelpNotify(), switches->adoptMeNotify(),
                     switches->allAbleNotify(), switches->soundNotify(), switches->vibrateNotify(),
                     switches->cameraNotify(), std::move(block));
}

void MessageSettingService::startRegisterToken(const std::string& token, bool isAnswerMsg, bool isQuestionMsg,
                                               bool isSystemMsg, bool isGoodMsg, bool isDiscussMsg, bool isAtMsg,
                                               bool isAdoptMsg, bool isAllAble, bool isSound, bool isVibrate,
                                               bool isPhotoMsg, ResultBlock block) {
  const int sound = soundSetting(isSound, isVibrate);
  const int flags[] = {isAnswerMsg, isQuestionMsg, isSystemMsg, isGoodMsg, isDiscussMsg,
                       isAtMsg,     isAdoptMsg,    isAllAble,   isPhotoMsg};
  std::string settingValues = std::to_string(sound);
  for (int flag : flags) {
    settingValues += ',';
    settingValues += std::to_string(flag);
  }
  const Value values = {
      {"token", token},
      {"settingNames", "Sound,Amsg,Qmsg,Sysmsg,GoodAnswermsg,CommendMsg,AtMsg,AdoptMsg,MainSwitch,PhotoMsg"},
      {"settingValues", settingValues}};
  // The request belongs to the service itself: no screen waits for it.
  std::shared_ptr<void> object = shared_from_this();
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kRegisterTokenPath), values,
                   object, ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

void MessageSettingService::stopRegisterToken() { stopHttpRequest(getRequestUrl(kRegisterTokenPath), this); }

}  // namespace kelvo
