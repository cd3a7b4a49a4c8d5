// What hears the replies of the older user service's network side: one call
// per reply with the result first, then what was decoded (null or empty on
// failure) and the arguments the request was sent with. UserService is the
// one implementation. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class Master;
class MasterConfig;
class MessageCnt;
class ServiceResultObject;
class User;
class UserAnswer;

class UserServiceNetImplDelegate {
 public:
  using Result = std::shared_ptr<ServiceResultObject>;
  using UserPtr = std::shared_ptr<User>;

  virtual ~UserServiceNetImplDelegate() = default;

  virtual void resultOfLoginUser(const Result& result, const UserPtr& user, const std::string& account,
                                 const std::string& digest) = 0;
  virtual void resultOfGetMyUserInfoAfterLogin(const Result& result, const UserPtr& user, const std::string& account,
                                               const std::string& digest, const std::string& json) = 0;
  virtual void resultOfRegisterUser(const Result& result, const std::string& phone, const std::string& talletId,
                                    const std::string& digest) = 0;
  virtual void resultOfRegisterNewUser(const Result& result, const std::string& talletId,
                                       const std::string& digest) = 0;
  virtual void resultOfCommitCaptcha(const Result& result) = 0;
  virtual void resultOfFindPassword(const Result& result, const std::string& talletId) = 0;
  virtual void resultOfResetPassword(const Result& result, const std::string& talletId,
                                     const std::string& newDigest) = 0;
  virtual void resultOfFindPasswordByPhone(const Result& result) = 0;
  virtual void resultOfBindPhoneNumber(const Result& result, const std::string& phone) = 0;
  virtual void resultOfLogout(const Result& result) = 0;
  virtual void resultOfGetInfoByTalletID(const Result& result, const UserPtr& user, const std::string& talletId) = 0;
  virtual void resultOfOpenVipPackage(const Result& result) = 0;
  virtual void resultOfGetLoginExp(const Result& result, std::int64_t exp) = 0;

  virtual void resultOfGetMyUserInfo(const Result& result, const UserPtr& user, const std::string& json) = 0;
  virtual void resultOfGetUserInfoMessageCnt(const Result& result, const UserPtr& user,
                                             const std::shared_ptr<MessageCnt>& counts) = 0;
  virtual void resultOfGetOtherUserInfo(const Result& result, const UserPtr& user) = 0;
  virtual void resultOfGetOtherUserNewInfo(const Result& result, const UserPtr& user,
                                           const std::vector<std::shared_ptr<UserAnswer>>& answers) = 0;
  virtual void resultOfGetUserExInfo(const Result& result, const UserPtr& user) = 0;
  virtual void resultOfGetMyMasterInfo(const Result& result, const std::shared_ptr<Master>& master) = 0;
  virtual void resultOfGetMasterRequirement(const Result& result,
                                            const std::vector<std::shared_ptr<MasterConfig>>& configs) = 0;
  virtual void resultOfGetMasterBasic(const Result& result,
                                      const std::vector<std::shared_ptr<MasterConfig>>& configs) = 0;
  virtual void resultOfModifyUserName(const Result& result, const std::optional<std::string>& name) = 0;
  virtual void resultOfGetUserMessage(const Result& result, const std::shared_ptr<MessageCnt>& counts) = 0;
};

}  // namespace kelvo
