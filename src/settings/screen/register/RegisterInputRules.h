// The input rules of the registration forms, as tables: each rule names the
// field it reads, its check and the alert title shown when it fails; the
// forms' checkers run their table in order and stop at the first failure.
// Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class UITextField;

namespace RegisterInputRules {

inline constexpr const char* kBadPhone = "请输入正确格式的手机号码哦~";
inline constexpr const char* kBadCaptcha = "请输入您收到的6位数字验证码";
inline constexpr const char* kBadPassword = "密码只能包含字母和数字，长度6至16位哦~";
inline constexpr const char* kBadNickname = "昵称长度要在4到14个字符之间哦~";
// The account-number page words the password rule its own way.
inline constexpr const char* kBadTalletPassword = "密码只能是6-16位的数字和字母哦~";
inline constexpr const char* kPasswordsDiffer = "两次输入的密码不一样哦~";

struct Rule {
  int code;
  std::weak_ptr<UITextField> field;
  bool (*check)(std::string_view text);
  const char* alert;
};

// The code of the first rule whose field's text fails its check (a field
// that is gone counts as empty); 0 when all pass.
int firstFailure(const std::vector<Rule>& rules);
// The alert of the rule with `code`; null when none has it.
const char* alertFor(const std::vector<Rule>& rules, int code);
// Runs the table; on a failure shows its alert and answers false.
bool verify(const std::vector<Rule>& rules);

// The text a field holds now; empty when it is gone.
std::string textOf(const std::weak_ptr<UITextField>& field);

}  // namespace RegisterInputRules
}  // namespace kelvo
