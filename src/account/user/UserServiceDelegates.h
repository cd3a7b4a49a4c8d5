// The callers of the older user service's operations: one protocol per
// operation, each with a success call (code 0) and a failure call carrying
// the result. UserService holds each delegate weakly, one per operation, and
// calls it on the main thread when that operation's reply arrives.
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

using UserServiceResult = std::shared_ptr<ServiceResultObject>;

class LoginUserDelegate {
 public:
  virtual ~LoginUserDelegate() = default;
  virtual void didLoginSuccess(const std::shared_ptr<User>& user) = 0;
  virtual void didLoginFail(const UserServiceResult& result, const std::string& account, const std::string& digest) = 0;
};

class RegisterUserDelegate {
 public:
  virtual ~RegisterUserDelegate() = default;
  virtual void didRegisterSuccess(const std::string& phone, const std::string& talletId, const std::string& digest) = 0;
  virtual void didRegisterFail(const UserServiceResult& result, const std::string& phone) = 0;
};

class RegisterNewUserDelegate {
 public:
  virtual ~RegisterNewUserDelegate() = default;
  virtual void didRegisterNewSuccess(const std::string& talletId, const std::string& digest) = 0;
  virtual void didRegisterNewFail(const UserServiceResult& result, const std::string& digest) = 0;
};

class CommitCaptchaDelegate {
 public:
  virtual ~CommitCaptchaDelegate() = default;
  virtual void didCommitCaptchaSuccess() = 0;
  virtual void didCommitCaptchaFail(const UserServiceResult& result) = 0;
};

// The password look-up's reply is not read, so neither call fires today.
class FindPasswordDelegate {
 public:
  virtual ~FindPasswordDelegate() = default;
  virtual void didFindPasswordSuccess(const std::string& talletId) = 0;
  virtual void didFindPasswordFail(const UserServiceResult& result, const std::string& talletId) = 0;
};

class ResetPasswordDelegate {
 public:
  virtual ~ResetPasswordDelegate() = default;
  virtual void didResetPasswordSuccess(const std::string& talletId, const std::string& newDigest) = 0;
  virtual void didResetPasswordFail(const UserServiceResult& result, const std::string& talletId) = 0;
};

class FindPasswordByPhoneDelegate {
 public:
  virtual ~FindPasswordByPhoneDelegate() = default;
  virtual void didFindPasswordByPhoneSuccess() = 0;
  virtual void didFindPasswordByPhoneFail(const UserServiceResult& result) = 0;
};

class BindPhoneNumberDelegate {
 public:
  virtual ~BindPhoneNumberDelegate() = default;
  virtual void didBindPhoneNumberSuccess(const std::string& phone) = 0;
  virtual void didBindPhoneNumberFail(const UserServiceResult& result) = 0;
};

class GetInfoByTalletIDDelegate {
 public:
  virtual ~GetInfoByTalletIDDelegate() = default;
  virtual void didGetInfoByTalletIDSuccess(const std::shared_ptr<User>& user) = 0;
  // `talletId`: the account number of the failed look-up.
  virtual void didGetInfoByTalletIDFail(const UserServiceResult& result, const std::string& talletId) = 0;
};

class OpenVipPackageDelegate {
 public:
  virtual ~OpenVipPackageDelegate() = default;
  virtual void didOpenVipPackage() = 0;
  virtual void didOpenVipPackageFail(const UserServiceResult& result) = 0;
};

class GetLoginExpDelegate {
 public:
  virtual ~GetLoginExpDelegate() = default;
  virtual void didGetLoginExpSuccess(std::int64_t exp) = 0;
  virtual void didGetLoginExpFail(const UserServiceResult& result) = 0;
};

class GetMyUserInfoDelegate {
 public:
  virtual ~GetMyUserInfoDelegate() = default;
  virtual void didGetMyUserInfoSuccess(const std::shared_ptr<User>& user) = 0;
  virtual void didGetMyUserInfoFail(const UserServiceResult& result, const std::shared_ptr<User>& user) = 0;
};

// Both forms of the other user's profile.
class GetOtherUserInfoDelegate {
 public:
  virtual ~GetOtherUserInfoDelegate() = default;
  virtual void didGetOtherUserInfoSuccess(const std::shared_ptr<User>& user) = 0;
  virtual void didGetOtherUserInfoFail(const UserServiceResult& result, const std::shared_ptr<User>& user) = 0;
  virtual void didGetOtherUserInfoNewSuccess(const std::shared_ptr<User>& user,
                                             const std::vector<std::shared_ptr<UserAnswer>>& answers) = 0;
  virtual void didGetOtherUserInfoNewFail(const UserServiceResult& result) = 0;
};

class GetUserExInfoDelegate {
 public:
  virtual ~GetUserExInfoDelegate() = default;
  virtual void didGetUserExInfoSuccess(const std::shared_ptr<User>& user) = 0;
  virtual void didGetUserExInfoFail(const UserServiceResult& result) = 0;
};

class GetMyMasterInfoDelegate {
 public:
  virtual ~GetMyMasterInfoDelegate() = default;
  virtual void didGetMyMasterInfoSuccess(const std::shared_ptr<Master>& master) = 0;
  virtual void didGetMyMasterInfoFail(const UserServiceResult& result) = 0;
};

class GetMasterRequirementDelegate {
 public:
  virtual ~GetMasterRequirementDelegate() = default;
  virtual void didGetMasterRequirementSuccess(const std::vector<std::shared_ptr<MasterConfig>>& configs) = 0;
  virtual void didGetMasterRequirementFail(const UserServiceResult& result) = 0;
};

class GetMasterBasicDelegate {
 public:
  virtual ~GetMasterBasicDelegate() = default;
  virtual void didGetMasterBasicSuccess(const std::vector<std::shared_ptr<MasterConfig>>& configs) = 0;
  virtual void didGetMasterBasicFail(const UserServiceResult& result) = 0;
};

class ModifyUserNameDelegate {
 public:
  virtual ~ModifyUserNameDelegate() = default;
  // `name`: the name as the server stored it.
  virtual void didModifyUserNameSuccess(const std::string& name) = 0;
  virtual void didModifyUserNameFail(const UserServiceResult& result, const std::optional<std::string>& name) = 0;
};

class GetUserInfoMessageCntDelegate {
 public:
  virtual ~GetUserInfoMessageCntDelegate() = default;
  virtual void didGetUserInfoMessageCntSuccess(const std::shared_ptr<User>& user,
                                               const std::shared_ptr<MessageCnt>& counts) = 0;
  virtual void didGetUserInfoMessageCntFail(const UserServiceResult& result, const std::shared_ptr<User>& user) = 0;
};

class GetUserMessageDelegate {
 public:
  virtual ~GetUserMessageDelegate() = default;
  virtual void didGetUserMessageSuccess(const std::shared_ptr<MessageCnt>& counts) = 0;
  virtual void didGetUserMessageFail(const UserServiceResult& result) = 0;
};

}  // namespace kelvo
