// Registers a new account by phone number and SMS code. Process-wide
// singleton (getInstance); used by the phone registration screen. Main
// thread.
#pragma once

#include <memory>

#include "account/register/RegisterUserService.h"

namespace kelvo {

class PhoneRegisterObject;

class PhoneRegisterUserService : public RegisterUserService {
 public:
  static std::shared_ptr<PhoneRegisterUserService> getInstance();
  ~PhoneRegisterUserService() override;

  // POSTs "mobile/phoneNumberReg.json" with "phoneNumber", "captcha" (the
  // SMS code), "pwd" (the digest) and "nickName".
  void startRegister(const std::shared_ptr<PhoneRegisterObject>& request, const std::shared_ptr<void>& object,
                     RegisterBlock block);
  // Stops the caller's registration; no block follows.
  void stopRegister(const void* object);

 private:
  PhoneRegisterUserService();
};

}  // namespace kelvo
