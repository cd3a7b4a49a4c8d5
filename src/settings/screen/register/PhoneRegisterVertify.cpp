#include "settings/screen/register/PhoneRegisterVertify.h"

#include "foundation/util/InputFormatVerifyUtil.h"

namespace kelvo {

namespace rules = RegisterInputRules;

std::vector<rules::Rule> PhoneRegisterVertify::rules() const {
  return {
      {1, phoneNumberTextField, &InputFormatVerifyUtil::isLegalPhoneNumber, rules::kBadPhone},
      {2, captchaTextField, &InputFormatVerifyUtil::isLegalCaptcha, rules::kBadCaptcha},
      {3, passwordTextField, &InputFormatVerifyUtil::isLegalPassword, rules::kBadPassword},
      {4, usernameTextField, &InputFormatVerifyUtil::isLegalUserName, rules::kBadNickname},
  };
}

int PhoneRegisterVertify::isLegalInput() const { return rules::firstFailure(rules()); }

bool PhoneRegisterVertify::vertifyAll() const { return rules::verify(rules()); }

bool PhoneRegisterVertify::vertifyPhoneNumber() const {
  auto table = rules();
  table.resize(1);
  return rules::verify(table);
}

}  // namespace kelvo
