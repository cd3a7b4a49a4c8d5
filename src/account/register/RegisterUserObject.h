// One registration request as the registration screens fill it: the typed
// password (replaced by its digest when the request starts), the nickname,
// the captcha text and, after a successful registration, the new account
// number. Held by std::shared_ptr by the screen and the service for the
// request's life. A KVCObject, so that a screen can publish one as an
// observable property. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class RegisterUserObject : public KVCObject {
 public:
  std::string talletId;  // empty until a registration succeeds
  std::string password;
  std::string username;
  std::string captcha;
};

// Registration by phone number and SMS code.
class PhoneRegisterObject : public RegisterUserObject {
 public:
  static std::shared_ptr<PhoneRegisterObject> object() { return std::make_shared<PhoneRegisterObject>(); }

  std::string phoneNumber;
  std::string phoneCaptcha;
};

// Registration by nickname, password and captcha image text.
class TalletRegisterObject : public RegisterUserObject {
 public:
  static std::shared_ptr<TalletRegisterObject> object() { return std::make_shared<TalletRegisterObject>(); }
};

}  // namespace kelvo
