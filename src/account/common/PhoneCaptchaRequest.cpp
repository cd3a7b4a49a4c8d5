#include "account/common/PhoneCaptchaRequest.h"

#include "platform/foundation/Json.h"

namespace kelvo::PhoneCaptchaRequest {

Value values(const std::string& phone, const std::optional<std::string>& imageCaptcha, bool forRegister) {
  Value values = Value::object();
  values["phoneNumber"] = phone;
  if (forRegister) values["forRegiest"] = true;
  if (imageCaptcha && !imageCaptcha->empty()) values["captcha"] = *imageCaptcha;
  return values;
}

}  // namespace kelvo::PhoneCaptchaRequest
