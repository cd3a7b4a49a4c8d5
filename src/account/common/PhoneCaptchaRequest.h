// The request for an SMS code, shared by the two services that send it (the
// password retrieval's and the registration's): one path and one way to
// build its values. Each service keeps its own reading of the reply.
// Stateless; any thread.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo::PhoneCaptchaRequest {

inline constexpr const char* kPath = "mobile/phoneCaptcha.json";

// "phoneNumber"; "forRegiest" true only for a registration; "captcha" (the
// image captcha the user typed) only when given and not empty.
Value values(const std::string& phone, const std::optional<std::string>& imageCaptcha, bool forRegister);

}  // namespace kelvo::PhoneCaptchaRequest
