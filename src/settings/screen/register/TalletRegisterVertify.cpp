#include "settings/screen/register/TalletRegisterVertify.h"

#include "foundation/util/InputFormatVerifyUtil.h"
#include "settings/screen/form/LoginForm.h"

namespace kelvo {

namespace rules = RegisterInputRules;

std::vector<rules::Rule> TalletRegisterVertify::rules() const {
  return {
      {3, passwordTextField, &InputFormatVerifyUtil::isLegalPassword, rules::kBadTalletPassword},
      {3, repasswordTextField, &InputFormatVerifyUtil::isLegalPassword, rules::kBadTalletPassword},
      {4, usernameTextField, &InputFormatVerifyUtil::isLegalUserName, rules::kBadNickname},
  };
}

int TalletRegisterVertify::isLegalInput() const { return rules::firstFailure(rules()); }

bool TalletRegisterVertify::vertify() const {
  if (!rules::verify(rules())) return false;
  if (rules::textOf(passwordTextField) != rules::textOf(repasswordTextField)) {
    LoginForm::showErrorAlertView(rules::kPasswordsDiffer);
    return false;
  }
  return true;
}

}  // namespace kelvo
