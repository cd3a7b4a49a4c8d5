// The base of the two registration services: starts the registration
// request, and on success stores the new account as the normal login record
// and logs how long the registration took. No state of its own. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class RegisterUserObject;
class ServiceResultObject;

class RegisterUserService : public KXHttpRequestService {
 public:
  // Called once on the main thread with the request object passed in (its
  // password now the digest) and the result; not after a stop or when the
  // caller is gone.
  using RegisterBlock = std::function<void(const std::shared_ptr<RegisterUserObject>& request,
                                           const std::shared_ptr<ServiceResultObject>& result)>;

  static constexpr const char* kRegisterEventId = "1901";

 protected:
  RegisterUserService();
  ~RegisterUserService() override;

  // Notes the start time, replaces the password by its digest and POSTs
  // `values` (with "pwd" = the digest added) to `path`. On success the new
  // account number at "result.value.talletId" is stored in the request and
  // in the login record and the duration is logged; a success without that
  // number is reported as -2049 and writes nothing, so the previous login
  // record survives.
  void startRegister(const std::string& path, Value values, const std::shared_ptr<RegisterUserObject>& request,
                     const std::shared_ptr<void>& object, RegisterBlock block);
  void stopRegister(const std::string& path, const void* object);

 private:
  static void saveRegisterUser(const RegisterUserObject& request);
  static void logRegisterDurationWithStartTime(std::int64_t startTime);
};

}  // namespace kelvo
