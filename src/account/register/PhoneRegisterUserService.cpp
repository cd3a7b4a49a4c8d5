#include "account/register/PhoneRegisterUserService.h"

#include <utility>

#include "account/register/RegisterUserObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {
constexpr const char* kPath = "mobile/phoneNumberReg.json";
}  // namespace

std::shared_ptr<PhoneRegisterUserService> PhoneRegisterUserService::getInstance() {
  static const std::shared_ptr<PhoneRegisterUserService> instance(new PhoneRegisterUserService());
  return instance;
}

PhoneRegisterUserService::PhoneRegisterUserService() = default;
PhoneRegisterUserService::~PhoneRegisterUserService() = default;

void PhoneRegisterUserService::startRegister(const std::shared_ptr<PhoneRegisterObject>& request,
                                             const std::shared_ptr<void>& object, RegisterBlock block) {
  Value values = {
      {"phoneNumber", request->phoneNumber}, {"captcha", request->phoneCaptcha}, {"nickName", request->username}};
  RegisterUserService::startRegister(kPath, std::move(values), request, object, std::move(block));
}

void PhoneRegisterUserService::stopRegister(const void* object) { RegisterUserService::stopRegister(kPath, object); }

}  // namespace kelvo
