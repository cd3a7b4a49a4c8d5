// Asks the server to send the SMS code for a phone registration. The caller
// tells -11 (an image captcha is wanted first) and -72 (the number is
// already registered) from other failures. Process-wide singleton
// (getInstance). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class GetPhoneCaptchaService : public KXHttpRequestService {
 public:
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetPhoneCaptchaService> getInstance();
  ~GetPhoneCaptchaService() override;

  // GETs "mobile/phoneCaptcha.json" with "phoneNumber", "forRegiest" true and,
  // only when non-empty, "captcha" = the image captcha text.
  void startGetCaptcha(const std::string& phoneNumber, const std::optional<std::string>& imageCaptcha,
                       const std::shared_ptr<void>& object, ResultBlock block);
  void stopGetCaptcha(const void* object);

 private:
  GetPhoneCaptchaService();
};

}  // namespace kelvo
