#include "account/register/TalLetRegisterUserService.h"

#include <utility>

#include "account/register/RegisterUserObject.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {
constexpr const char* kCaptchaPath = "captcha4m.json";
constexpr const char* kRegisterPath = "mobile/zhuce.json";
}  // namespace

std::shared_ptr<TalLetRegisterUserService> TalLetRegisterUserService::getInstance() {
  static const std::shared_ptr<TalLetRegisterUserService> instance(new TalLetRegisterUserService());
  return instance;
}

TalLetRegisterUserService::TalLetRegisterUserService() = default;
TalLetRegisterUserService::~TalLetRegisterUserService() = default;

void TalLetRegisterUserService::startGetCaptcha(const std::shared_ptr<void>& object, ImageBlock block) {
  std::weak_ptr<void> caller = object;
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kRawData), getRequestUrl(kCaptchaPath), Value(), object,
                   [caller, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     const auto& source = observable->source;
                     if (!caller.lock() || !source || source->requestState == HttpRequestSource::kRunning) return;
                     std::shared_ptr<UIImage> image;
                     if (!source->receiveData.empty()) image = UIImage::imageWithData(source->receiveData);
                     if (block) block(image);
                   });
}

void TalLetRegisterUserService::stopGetCaptcha(const void* object) {
  stopHttpRequest(getRequestUrl(kCaptchaPath), object);
}

void TalLetRegisterUserService::startRegister(const std::shared_ptr<TalletRegisterObject>& request,
                                              const std::shared_ptr<void>& object, RegisterBlock block) {
  Value values = {{"nickName", request->username}, {"captcha", request->captcha}};
  RegisterUserService::startRegister(kRegisterPath, std::move(values), request, object, std::move(block));
}

void TalLetRegisterUserService::stopRegister(const void* object) {
  RegisterUserService::stopRegister(kRegisterPath, object);
}

}  // namespace kelvo
