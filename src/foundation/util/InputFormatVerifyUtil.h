// The format checks of the login, registration and feedback forms: password,
// phone number, captcha, account number, user name and question length. Each
// says only legal or not; the forms show their own messages. A missing text is
// passed as the empty text, and neither is ever legal. Class operations only;
// never instantiated. Any thread.
#pragma once

#include <string_view>

namespace kelvo {

class InputFormatVerifyUtil {
 public:
  InputFormatVerifyUtil() = delete;

  // 6 to 16 ASCII letters and digits, nothing else.
  static bool isLegalPassword(std::string_view text);
  // Exactly 11 ASCII digits.
  static bool isLegalPhoneNumber(std::string_view text);
  // Exactly 6 ASCII digits.
  static bool isLegalCaptcha(std::string_view text);
  // An account number ("tallet id"): 5 to 11 ASCII digits.
  static bool isLegalTalletId(std::string_view text);
  // 4 to 14 bytes in GB18030 (2 per Chinese character, 1 per ASCII one).
  static bool isLegalUserName(std::string_view text);
  // At least 5 characters, counted in UTF-16 units.
  static bool isLegalQuestionLength(std::string_view text);
};

}  // namespace kelvo
