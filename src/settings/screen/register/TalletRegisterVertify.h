// The input checker of the account-number registration page: the password
// and its repetition, the nickname, then whether the two passwords are the
// same. The captcha text is the server's to judge. It points at the page's
// fields without owning them. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "settings/screen/register/RegisterInputRules.h"

namespace kelvo {

class UITextField;

class TalletRegisterVertify {
 public:
  std::weak_ptr<UITextField> captchaTextField;
  std::weak_ptr<UITextField> usernameTextField;
  std::weak_ptr<UITextField> passwordTextField;
  std::weak_ptr<UITextField> repasswordTextField;

  // 0 valid, 3 a password fails its rule, 4 the nickname fails its rule.
  int isLegalInput() const;
  // The rules, then the equality of the two passwords; the first failure
  // alerts and answers false.
  bool vertify() const;

 private:
  std::vector<RegisterInputRules::Rule> rules() const;
};

}  // namespace kelvo
