// The caller of an SMS captcha request: hears success (code 0) or failure
// with the phone number the captcha was sent to, once per reply. Held weakly
// by CommonService; main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class ServiceResultObject;

class SendSMSCaptchaDelegate {
 public:
  virtual ~SendSMSCaptchaDelegate() = default;

  virtual void didSendSMSCaptchaSuccess(const std::string& phone) = 0;
  virtual void didSendSMSCaptchaFail(const std::shared_ptr<ServiceResultObject>& result, const std::string& phone) = 0;
};

}  // namespace kelvo
