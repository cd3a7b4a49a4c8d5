// Registers a new account by nickname, password and the text of a captcha
// image, and fetches that image. Process-wide singleton (getInstance); used
// by the nickname registration screen. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "account/register/RegisterUserService.h"

namespace kelvo {

class TalletRegisterObject;
class UIImage;

class TalLetRegisterUserService : public RegisterUserService {
 public:
  // Called once when the image request ends; null when no picture came.
  using ImageBlock = std::function<void(const std::shared_ptr<UIImage>& image)>;

  static std::shared_ptr<TalLetRegisterUserService> getInstance();
  ~TalLetRegisterUserService() override;

  // GETs "captcha4m.json" as raw data and hands over the picture it holds.
  void startGetCaptcha(const std::shared_ptr<void>& object, ImageBlock block);
  void stopGetCaptcha(const void* object);
  // POSTs "mobile/zhuce.json" with "pwd" (the digest), "nickName" and
  // "captcha".
  void startRegister(const std::shared_ptr<TalletRegisterObject>& request, const std::shared_ptr<void>& object,
                     RegisterBlock block);
  void stopRegister(const void* object);

 private:
  TalLetRegisterUserService();
};

}  // namespace kelvo
