// The older user facade that screens and managers call for account
// operations (login, registration, passwords, phone binding, logout, look-up
// by account number) and user information (my user, other users, my extra
// profile, nickname, reminder counts). Each reply goes to the delegate of its
// operation: code 0 to the success call after the operation's side effects,
// any other code to the failure call; with no delegate the reply is dropped
// and nothing else happens. Process-wide singleton (getInstance), the
// delegate of UserServiceNetImpl; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "account/user/UserServiceDelegates.h"
#include "account/user/UserServiceNetImplDelegate.h"

namespace kelvo {

class UserServiceNetImpl;

class UserService : public UserServiceNetImplDelegate, public std::enable_shared_from_this<UserService> {
 public:
  static constexpr const char* kLoginSuccessNotification = "USER_LOGIN_NOTIFICATION_SUCCESS";
  static constexpr const char* kLoginEventId = "1801";
  static constexpr const char* kRegisterEventId = "1901";

  // Created on first use, becoming the network side's delegate.
  static std::shared_ptr<UserService> getInstance();
  ~UserService() override;

  // Delegates, one per operation; not retained.
  template <typename D>
  using Weak = std::weak_ptr<D>;
  Weak<LoginUserDelegate> loginUserDelegate;
  Weak<RegisterUserDelegate> registerUserDelegate;
  Weak<RegisterNewUserDelegate> registerNewUserDelegate;
  Weak<CommitCaptchaDelegate> commitCaptchaDelegate;
  Weak<FindPasswordDelegate> findPasswordDelegate;
  Weak<ResetPasswordDelegate> resetPasswordDelegate;
  Weak<FindPasswordByPhoneDelegate> findPasswordByPhoneDelegate;
  Weak<BindPhoneNumberDelegate> bindPhoneNumberDelegate;
  Weak<GetInfoByTalletIDDelegate> getInfoByTalletIDDelegate;
  Weak<OpenVipPackageDelegate> openVipPackageDelegate;
  Weak<GetLoginExpDelegate> getLoginExpDelegate;
  Weak<GetMyUserInfoDelegate> getMyUserInfoDelegate;
  Weak<GetOtherUserInfoDelegate> getOtherUserInfoDelegate;
  Weak<GetUserExInfoDelegate> getUserExInfoDelegate;
  Weak<GetMyMasterInfoDelegate> getMyMasterInfoDelegate;
  Weak<GetMasterRequirementDelegate> getMasterRequirementDelegate;
  Weak<GetMasterBasicDelegate> getMasterBasicDelegate;
  Weak<ModifyUserNameDelegate> modifyUserNameDelegate;
  Weak<GetUserInfoMessageCntDelegate> getUserInfoMessageCntDelegate;
  Weak<GetUserMessageDelegate> getUserMessageDelegate;

  // Login in two steps: the account check, then my user's detail. Password
  // arguments everywhere are MD5 digests, sent unchanged.
  void startLoginUserWithTallet(const std::string& account, const std::string& digest);
  void cancelLoginUserWithTallet();
  void cancelGetMyUserInfoAfterLogin();
  void startRegisterUser(const std::string& phone, const std::string& captcha, const std::string& digest);
  void cancelRegisterUser();
  void startRegisterNewUser(const std::string& nickname, const std::string& digest, const std::string& key);
  void cancelRegisterNewUser();
  void startCommitCaptcha(const std::string& key, const std::string& word);
  void cancelCommitCaptcha();
  void startFindPassword(const std::string& talletId);
  void cancelFindPassword();
  void startResetPassword(const std::string& talletId, const std::string& oldDigest, const std::string& newDigest);
  void cancelResetPassword();
  void startFindPasswordByPhone(const std::string& phone, const std::string& newDigest, const std::string& captcha);
  void cancelFindPasswordByPhone();
  // On success my user (if any) gets the phone number.
  void startBindPhoneNumber(const std::string& phone, const std::string& digest, const std::string& captcha);
  void cancelBindPhoneNumber();
  // Does nothing while nobody is logged in; otherwise forgets the Weibo
  // accounts, the cache domain and the session cookies, then sends.
  void startLogoutUserWithToken(const std::string& token);
  void startGetInfoByTalletID(const std::string& talletId);
  void cancelGetInfoByTalletID();
  void startOpenVipPackage();
  void cancelOpenVipPackage();
  void startGetLoginExp();
  void cancelGetLoginExp();
  void iAmOnline();

  // My user's requests send nothing while nobody is logged in.
  void startGetMyUserInfo();
  void cancelGetMyUserInfo();
  void startGetUserInfoMessageCnt();
  void cancelGetUserInfoMessageCnt();
  void startGetOtherUserInfo(const std::shared_ptr<User>& user);
  void cancelGetOtherUserInfo();
  void startGetOtherUserNewInfo(const std::shared_ptr<User>& user);
  void cancelGetOtherUserNewInfo();
  void startGetUserExInfo(const std::shared_ptr<User>& user);
  void cancelGetUserExInfo();
  void startGetMyMasterInfo();
  void cancelGetMyMasterInfo();
  void startGetMasterRequirement();
  void cancelGetMasterRequirement();
  void startGetMasterBasic();
  void cancelGetMasterBasic();
  void startModifyUserName(const std::string& name);
  void cancelModifyUserName();
  void startGetUserMessage();
  void cancelGetUserMessage();

  // My user's reply text in the JSON file cache, under the key of `userId`;
  // nothing for an empty id.
  void saveMyUserInfo(const std::string& json, const std::string& userId);
  // My user rebuilt from that cache; null when there is none.
  std::shared_ptr<User> getMyUserInfoCacheWithTallet(const std::string& talletId, const std::string& userId) const;
  std::shared_ptr<User> getCacheUserInfoWithTallet(const std::string& talletId, const std::string& userId) const;

  // UserServiceNetImplDelegate.
  void resultOfLoginUser(const Result& result, const UserPtr& user, const std::string& account,
                         const std::string& digest) override;
  void resultOfGetMyUserInfoAfterLogin(const Result& result, const UserPtr& user, const std::string& account,
                                       const std::string& digest, const std::string& json) override;
  void resultOfRegisterUser(const Result& result, const std::string& phone, const std::string& talletId,
                            const std::string& digest) override;
  void resultOfRegisterNewUser(const Result& result, const std::string& talletId, const std::string& digest) override;
  void resultOfCommitCaptcha(const Result& result) override;
  void resultOfFindPassword(const Result& result, const std::string& talletId) override;
  void resultOfResetPassword(const Result& result, const std::string& talletId, const std::string& newDigest) override;
  void resultOfFindPasswordByPhone(const Result& result) override;
  void resultOfBindPhoneNumber(const Result& result, const std::string& phone) override;
  void resultOfLogout(const Result& result) override;
  void resultOfGetInfoByTalletID(const Result& result, const UserPtr& user, const std::string& talletId) override;
  void resultOfOpenVipPackage(const Result& result) override;
  void resultOfGetLoginExp(const Result& result, std::int64_t exp) override;
  void resultOfGetMyUserInfo(const Result& result, const UserPtr& user, const std::string& json) override;
  void resultOfGetUserInfoMessageCnt(const Result& result, const UserPtr& user,
                                     const std::shared_ptr<MessageCnt>& counts) override;
  void resultOfGetOtherUserInfo(const Result& result, const UserPtr& user) override;
  void resultOfGetOtherUserNewInfo(const Result& result, const UserPtr& user,
                                   const std::vector<std::shared_ptr<UserAnswer>>& answers) override;
  void resultOfGetUserExInfo(const Result& result, const UserPtr& user) override;
  void resultOfGetMyMasterInfo(const Result& result, const std::shared_ptr<Master>& master) override;
  void resultOfGetMasterRequirement(const Result& result,
                                    const std::vector<std::shared_ptr<MasterConfig>>& configs) override;
  void resultOfGetMasterBasic(const Result& result, const std::vector<std::shared_ptr<MasterConfig>>& configs) override;
  void resultOfModifyUserName(const Result& result, const std::optional<std::string>& name) override;
  void resultOfGetUserMessage(const Result& result, const std::shared_ptr<MessageCnt>& counts) override;

 private:
  UserService();
  void logRegisterDuration() const;

  std::shared_ptr<UserServiceNetImpl> netImpl_;
  std::int64_t eventLoginStartTime_ = 0;
  std::int64_t eventRegisterStartTime_ = 0;
};

}  // namespace kelvo
