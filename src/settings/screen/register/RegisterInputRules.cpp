#include "settings/screen/register/RegisterInputRules.h"

#include "platform/uikit/UITextField.h"
#include "settings/screen/form/LoginForm.h"

namespace kelvo::RegisterInputRules {

std::string textOf(const std::weak_ptr<UITextField>& field) {
  auto live = field.lock();
  return live ? live->text() : std::string();
}

int firstFailure(const std::vector<Rule>& rules) {
  for (const auto& rule : rules) {
    if (!rule.check(textOf(rule.field))) return rule.code;
  }
  return 0;
}

const char* alertFor(const std::vector<Rule>& rules, int code) {
  for (const auto& rule : rules) {
    if (rule.code == code) return rule.alert;
  }
  return nullptr;
}

bool verify(const std::vector<Rule>& rules) {
  const int code = firstFailure(rules);
  if (code == 0) return true;
  if (const char* alert = alertFor(rules, code)) LoginForm::showErrorAlertView(alert);
  return false;
}

}  // namespace kelvo::RegisterInputRules
