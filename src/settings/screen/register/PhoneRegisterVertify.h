// The input checker of the phone registration page: phone number, SMS
// code, password and nickname, checked in that order. It points at the
// page's fields without owning them. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "settings/screen/register/RegisterInputRules.h"

namespace kelvo {

class UITextField;

class PhoneRegisterVertify {
 public:
  std::weak_ptr<UITextField> phoneNumberTextField;
  std::weak_ptr<UITextField> captchaTextField;
  std::weak_ptr<UITextField> usernameTextField;
  std::weak_ptr<UITextField> passwordTextField;

  // 0 all valid; else 1 phone, 2 SMS code, 3 password, 4 nickname: the
  // first that fails.
  int isLegalInput() const;
  // isLegalInput; on a failure that field's alert and false.
  bool vertifyAll() const;
  // The phone rule alone, with its alert.
  bool vertifyPhoneNumber() const;

 private:
  std::vector<RegisterInputRules::Rule> rules() const;
};

}  // namespace kelvo
