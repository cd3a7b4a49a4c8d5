// Logs a user in as a two-step flow (the credential check, then my user's
// detail) and sends the logout request. Process-wide singleton
// (getInstance); the session is its caller. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class HttpTaskQueue;
class ServiceResultObject;
class User;

class LoginUserService : public KXHttpRequestService {
 public:
  // Called once on the main thread when the flow ends: the user only when
  // both steps succeeded (null otherwise) and the result of the step that
  // ended the flow. Not called after stopLoginUser or when the caller is gone.
  using LoginBlock =
      std::function<void(const std::shared_ptr<User>& user, const std::shared_ptr<ServiceResultObject>& result)>;
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static constexpr const char* kLoginEventId = "1801";

  static std::shared_ptr<LoginUserService> getInstance();
  ~LoginUserService() override;

  // Requires: `password` is already the lower-case MD5 hex digest. POSTs
  // "mobile/login.json" with the account, the digest and the client facts;
  // on success (code 0 or 1) makes a user with the id at "result.value.uid"
  // and fetches its detail. A fully successful flow logs event "1801" with
  // the seconds it took on the server clock.
  void startLoginUser(const std::string& account, const std::string& password, const std::shared_ptr<void>& object,
                      LoginBlock block);
  // The same from the typed password: only its digest is sent.
  void startLoginUserWithoutMd5(const std::string& account, const std::string& password,
                                const std::shared_ptr<void>& object, LoginBlock block);
  // Cancels the caller's flow: the running request stops, no block follows.
  void stopLoginUser(const void* object);

  // GET "mobile/logout.json" with "token"; the block receives the result,
  // whatever it is.
  void startLogoutUserWithToken(const std::string& token, const std::shared_ptr<void>& object, ResultBlock block);
  void stopLogoutUser(const void* object);

 private:
  LoginUserService();

  void addVertifyUserTask(const std::string& account, const std::string& password, const std::shared_ptr<void>& object,
                          const std::shared_ptr<HttpTaskQueue>& queue);
  void addGetMyUserDetailTask(const std::shared_ptr<void>& object, const std::shared_ptr<HttpTaskQueue>& queue);
  static void logLoginDurationWithStartTime(std::int64_t startTime);
};

}  // namespace kelvo
