// The network side of the older user service: sends each account and user
// information request through the older request manager under its key,
// hears the reply as the notification of that key, decodes it and hands the
// outcome to its delegate (UserService). Only code 0 is a success here.
// Process-wide singleton (getInstance); main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/legacy/NetworkOperationItem.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class NetworkManager;
class SubjectService;
class User;
class UserServiceNetImplDelegate;
struct Notification;

class UserServiceNetImpl : public std::enable_shared_from_this<UserServiceNetImpl> {
 public:
  // Request keys, also the names of the notifications bringing the replies.
  static constexpr const char* kLoginKey = "us$log";
  static constexpr const char* kMyUserAfterLoginKey = "us$myina";
  static constexpr const char* kRegisterKey = "us$reg";
  static constexpr const char* kRegisterNewKey = "us$rnug";
  static constexpr const char* kCommitCaptchaKey = "us$cca";
  static constexpr const char* kFindPasswordKey = "us$fpwd";
  static constexpr const char* kResetPasswordKey = "us$rpwd";
  static constexpr const char* kFindPasswordByPhoneKey = "us$fpwdbyphone";
  static constexpr const char* kBindPhoneNumberKey = "us$bindphonenum";
  static constexpr const char* kLogoutKey = "us$lgus";
  static constexpr const char* kInfoByTalletIDKey = "us$ginfobttID";
  static constexpr const char* kOpenVipPackageKey = "us$opvippkg";
  static constexpr const char* kLoginExpKey = "us$loginexp";
  static constexpr const char* kHeartBeatKey = "us&heartbeat";
  static constexpr const char* kMyUserKey = "us$myin";
  static constexpr const char* kUserInfoMessageCntKey = "us$uimc";
  static constexpr const char* kOtherUserKey = "us$oin";
  static constexpr const char* kOtherUserNewKey = "us$onin";
  static constexpr const char* kUserExInfoKey = "us$uei";
  static constexpr const char* kMyMasterInfoKey = "us$mymt";
  static constexpr const char* kMasterRequirementKey = "us$mtreq";
  static constexpr const char* kMasterBasicKey = "us$mtbsc";
  static constexpr const char* kModifyUserNameKey = "us$mun";
  static constexpr const char* kUserMessageKey = "us$msg";

  // Created on first use, observing the notification of every key it reads.
  static std::shared_ptr<UserServiceNetImpl> getInstance();
  ~UserServiceNetImpl();

  // Not retained.
  void setDelegate(const std::shared_ptr<UserServiceNetImplDelegate>& delegate) { delegate_ = delegate; }

  // Each start sends one request; each cancel stops every pending request
  // of that key, after which nothing is reported for them. Password
  // arguments are already digests and go unchanged.
  void startLoginUser(const std::string& account, const std::string& digest);
  void cancelLoginUser();
  void startGetMyUserInfoAfterLogin(const std::shared_ptr<User>& user, const std::string& account,
                                    const std::string& digest);
  void cancelGetMyUserInfoAfterLogin();
  void startRegisterUser(const std::string& phone, const std::string& captcha, const std::string& digest);
  void cancelRegisterUser();
  // "nickName" is sent only when `nickname` is not empty.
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
  void startBindPhoneNumber(const std::string& phone, const std::string& digest, const std::string& captcha);
  void cancelBindPhoneNumber();
  void startLogoutUser(const std::string& token);
  void startGetInfoByTalletID(const std::string& talletId);
  void cancelGetInfoByTalletID();
  void startOpenVipPackage();
  void cancelOpenVipPackage();
  void startGetLoginExp();
  void cancelGetLoginExp();
  // Sends the heartbeat; its reply is not read.
  void iAmOnline();

  // The user objects handed in are filled in place on success.
  void startGetMyUserInfo(const std::shared_ptr<User>& user);
  void cancelGetMyUserInfo();
  void startGetUserInfoMessageCnt(const std::shared_ptr<User>& user);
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

 private:
  UserServiceNetImpl();
  void observeReplies();

  // Sends `path` under `key`, GET or POST, with `values` (null for none)
  // and `info`; `user`, when given, waits for the reply under a ticket
  // written into the info.
  void send(const char* key, bool post, const char* path, const Value& values, Value info,
            const std::shared_ptr<User>& user = nullptr);
  void cancel(const char* key);
  // The user parked for this reply; null when none.
  std::shared_ptr<User> takeUser(const Notification& notification);

  void handleLoginUser(const Notification& notification);
  void handleGetMyUserInfoAfterLogin(const Notification& notification);
  void handleRegisterUser(const Notification& notification);
  void handleRegisterNewUser(const Notification& notification);
  void handleCommitCaptcha(const Notification& notification);
  void handleResetPassword(const Notification& notification);
  void handleFindPasswordByPhone(const Notification& notification);
  void handleBindPhoneNumber(const Notification& notification);
  void handleLogoutUser(const Notification& notification);
  void handleGetInfoByTalletID(const Notification& notification);
  void handleOpenVipPackage(const Notification& notification);
  void handleGetLoginExp(const Notification& notification);
  void handleGetMyUserInfo(const Notification& notification);
  void handleGetUserInfoMessageCnt(const Notification& notification);
  void handleGetOtherUserInfo(const Notification& notification);
  void handleGetOtherUserNewInfo(const Notification& notification);
  void handleGetUserExInfo(const Notification& notification);
  void handleGetMyMasterInfo(const Notification& notification);
  void handleGetMasterRequirement(const Notification& notification);
  void handleGetMasterBasic(const Notification& notification);
  void handleModifyUserName(const Notification& notification);
  void handleGetUserMessage(const Notification& notification);

  struct Parked {
    std::string key;
    std::shared_ptr<User> user;
  };

  std::shared_ptr<NetworkManager> networkManager_;
  std::shared_ptr<SubjectService> subjectService_;
  std::weak_ptr<UserServiceNetImplDelegate> delegate_;
  // The key objects requests are started and stopped with, by key text.
  std::map<std::string, NotificationKey> keys_;
  // User objects sent with a request, waiting for its reply.
  std::map<std::int64_t, Parked> parkedUsers_;
  std::int64_t nextTicket_ = 1;
};

}  // namespace kelvo
