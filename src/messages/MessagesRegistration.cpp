#include "messages/MessagesRegistration.h"

#include "account/session/UserCenter.h"
#include "messages/MessageSettingService.h"

namespace kelvo {

void registerMessages() {
  UserCenter::setPushTokenRegistrar(
      [](const std::string& token) { MessageSettingService::getInstance()->startRegisterToken(token, nullptr); });
}

}  // namespace kelvo
