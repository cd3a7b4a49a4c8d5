#include "foundation/util/InputFormatVerifyUtil.h"

#include <cstddef>
#include <string_view>

#include "platform/foundation/Text.h"

namespace kelvo {
namespace {

constexpr std::size_t kUserNameMinBytes = 4;
constexpr std::size_t kUserNameMaxBytes = 14;
constexpr std::size_t kQuestionMinLength = 5;

// The whole text matches `pattern`. The patterns here are constants known to
// compile, so an error can only mean "not legal".
bool wholeMatch(std::string_view text, std::string_view pattern) {
  if (text.empty()) return false;
  const auto matched = Text::matches(text, pattern);
  return matched.ok() && *matched;
}

}  // namespace

bool InputFormatVerifyUtil::isLegalPassword(std::string_view text) {
  return wholeMatch(text, "^[A-Za-z0-9]{6,16}$");
}

bool InputFormatVerifyUtil::isLegalPhoneNumber(std::string_view text) { return wholeMatch(text, "^[0-9]{11}$"); }

bool InputFormatVerifyUtil::isLegalCaptcha(std::string_view text) { return wholeMatch(text, "^[0-9]{6}$"); }

bool InputFormatVerifyUtil::isLegalTalletId(std::string_view text) { return wholeMatch(text, "^[0-9]{5,11}$"); }

bool InputFormatVerifyUtil::isLegalUserName(std::string_view text) {
  if (text.empty()) return false;
  const std::size_t bytes = Text::gb18030Length(text);
  return bytes >= kUserNameMinBytes && bytes <= kUserNameMaxBytes;
}

bool InputFormatVerifyUtil::isLegalQuestionLength(std::string_view text) {
  return !text.empty() && Text::utf16Length(text) >= kQuestionMinLength;
}

}  // namespace kelvo
