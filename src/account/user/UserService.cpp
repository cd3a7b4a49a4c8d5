#include "account/user/UserService.h"

#include <cmath>

#include "account/CookieManager.h"
#include "account/app/AppManager.h"
#include "account/login/UserInfoProvider.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/manager/UserDefaultKeys.h"
#include "account/model/Contacts.h"
#include "account/model/User.h"
#include "account/session/HeartBeatTimer.h"
#include "account/session/UserCenter.h"
#include "account/session/UserIDStorage.h"
#include "account/user/UserServiceNetImpl.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/http/HttpCacheManager.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/FileCacheManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/CommonUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIApplication.h"
#include "social/WeiboManager.h"

namespace kelvo {
namespace {

// Alert, badge and sound.
constexpr unsigned kRemoteNotificationTypes = 7;

// The older services know one success code.
bool succeeded(const ServiceResultObject& result) { return result.code == 0; }

std::int64_t serverSecondsNow() { return static_cast<std::int64_t>(std::floor(CommonUtil::getCurrentServerTime())); }

}  // namespace

std::shared_ptr<UserService> UserService::getInstance() {
  static const std::shared_ptr<UserService> instance = [] {
    std::shared_ptr<UserService> made(new UserService);
    made->netImpl_->setDelegate(made);
    return made;
  }();
  return instance;
}

UserService::UserService() : netImpl_(UserServiceNetImpl::getInstance()) {}
UserService::~UserService() { netImpl_->setDelegate(nullptr); }

// ---- Starting and cancelling ----

void UserService::startLoginUserWithTallet(const std::string& account, const std::string& digest) {
  eventLoginStartTime_ = serverSecondsNow();
  netImpl_->startLoginUser(account, digest);
}

void UserService::cancelLoginUserWithTallet() { netImpl_->cancelLoginUser(); }
void UserService::cancelGetMyUserInfoAfterLogin() { netImpl_->cancelGetMyUserInfoAfterLogin(); }

void UserService::startRegisterUser(const std::string& phone, const std::string& captcha, const std::string& digest) {
  eventRegisterStartTime_ = serverSecondsNow();
  netImpl_->startRegisterUser(phone, captcha, digest);
}

void UserService::cancelRegisterUser() { netImpl_->cancelRegisterUser(); }

void UserService::startRegisterNewUser(const std::string& nickname, const std::string& digest, const std::string& key) {
  eventRegisterStartTime_ = serverSecondsNow();
  netImpl_->startRegisterNewUser(nickname, digest, key);
}

void UserService::cancelRegisterNewUser() { netImpl_->cancelRegisterNewUser(); }
void UserService::startCommitCaptcha(const std::string& key, const std::string& word) {
  netImpl_->startCommitCaptcha(key, word);
}
void UserService::cancelCommitCaptcha() { netImpl_->cancelCommitCaptcha(); }
void UserService::startFindPassword(const std::string& talletId) { netImpl_->startFindPassword(talletId); }
void UserService::cancelFindPassword() { netImpl_->cancelFindPassword(); }
void UserService::startResetPassword(const std::string& talletId, const std::string& oldDigest,
                                     const std::string& newDigest) {
  netImpl_->startResetPassword(talletId, oldDigest, newDigest);
}
void UserService::cancelResetPassword() { netImpl_->cancelResetPassword(); }
void UserService::startFindPasswordByPhone(const std::string& phone, const std::string& newDigest,
                                           const std::string& captcha) {
  netImpl_->startFindPasswordByPhone(phone, newDigest, captcha);
}
void UserService::cancelFindPasswordByPhone() { netImpl_->cancelFindPasswordByPhone(); }
void UserService::startBindPhoneNumber(const std::string& phone, const std::string& digest,
                                       const std::string& captcha) {
  netImpl_->startBindPhoneNumber(phone, digest, captcha);
}
void UserService::cancelBindPhoneNumber() { netImpl_->cancelBindPhoneNumber(); }

void UserService::startLogoutUserWithToken(const std::string& token) {
  if (!UserCenter::myUserCenter()->isLoggedIn()) return;
  WeiboManager::sharedManager()->cleanAllAccount();
  HttpCacheManager::sharedManager()->setDomain(std::nullopt);
  CookieManager::sharedManager()->clearUserLoginCookie();
  netImpl_->startLogoutUser(token);
  NotificationCenter::defaultCenter()->post(UserCenter::kUpdatePracticeNotification);
}

void UserService::startGetInfoByTalletID(const std::string& talletId) { netImpl_->startGetInfoByTalletID(talletId); }
void UserService::cancelGetInfoByTalletID() { netImpl_->cancelGetInfoByTalletID(); }
void UserService::startOpenVipPackage() { netImpl_->startOpenVipPackage(); }
void UserService::cancelOpenVipPackage() { netImpl_->cancelOpenVipPackage(); }
void UserService::startGetLoginExp() { netImpl_->startGetLoginExp(); }
void UserService::cancelGetLoginExp() { netImpl_->cancelGetLoginExp(); }
void UserService::iAmOnline() { netImpl_->iAmOnline(); }

void UserService::startGetMyUserInfo() {
  if (auto user = UserCenter::myUserCenter()->myUser()) netImpl_->startGetMyUserInfo(user);
}
void UserService::cancelGetMyUserInfo() { netImpl_->cancelGetMyUserInfo(); }
void UserService::startGetUserInfoMessageCnt() {
  if (auto user = UserCenter::myUserCenter()->myUser()) netImpl_->startGetUserInfoMessageCnt(user);
}
void UserService::cancelGetUserInfoMessageCnt() { netImpl_->cancelGetUserInfoMessageCnt(); }
void UserService::startGetOtherUserInfo(const std::shared_ptr<User>& user) {
  if (user) netImpl_->startGetOtherUserInfo(user);
}
void UserService::cancelGetOtherUserInfo() { netImpl_->cancelGetOtherUserInfo(); }
void UserService::startGetOtherUserNewInfo(const std::shared_ptr<User>& user) {
  if (user) netImpl_->startGetOtherUserNewInfo(user);
}
void UserService::cancelGetOtherUserNewInfo() { netImpl_->cancelGetOtherUserNewInfo(); }
void UserService::startGetUserExInfo(const std::shared_ptr<User>& user) {
  if (user) netImpl_->startGetUserExInfo(user);
}
void UserService::cancelGetUserExInfo() { netImpl_->cancelGetUserExInfo(); }
void UserService::startGetMyMasterInfo() { netImpl_->startGetMyMasterInfo(); }
void UserService::cancelGetMyMasterInfo() { netImpl_->cancelGetMyMasterInfo(); }
void UserService::startGetMasterRequirement() { netImpl_->startGetMasterRequirement(); }
void UserService::cancelGetMasterRequirement() { netImpl_->cancelGetMasterRequirement(); }
void UserService::startGetMasterBasic() { netImpl_->startGetMasterBasic(); }
void UserService::cancelGetMasterBasic() { netImpl_->cancelGetMasterBasic(); }
void UserService::startModifyUserName(const std::string& name) { netImpl_->startModifyUserName(name); }
void UserService::cancelModifyUserName() { netImpl_->cancelModifyUserName(); }
void UserService::startGetUserMessage() { netImpl_->startGetUserMessage(); }
void UserService::cancelGetUserMessage() { netImpl_->cancelGetUserMessage(); }

// ---- My user's cached reply ----

void UserService::saveMyUserInfo(const std::string& json, const std::string& userId) {
  const std::string key = UserInfoProvider::urlKeyOfMyUserInfo(userId);
  if (key.empty()) return;
  DataManager::getInstance()->fileCacheManager()->saveJson(json, key);
}

std::shared_ptr<User> UserService::getMyUserInfoCacheWithTallet(const std::string& talletId,
                                                                const std::string& userId) const {
  const std::string key = UserInfoProvider::urlKeyOfMyUserInfo(userId);
  if (key.empty()) return nullptr;
  return UserInfoProvider::createMyUserWithCache(DataManager::getInstance()->fileCacheManager()->jsonWithUrl(key),
                                                 talletId);
}

std::shared_ptr<User> UserService::getCacheUserInfoWithTallet(const std::string& talletId,
                                                              const std::string& userId) const {
  return getMyUserInfoCacheWithTallet(talletId, userId);
}

// ---- Replies ----

void UserService::resultOfLoginUser(const Result& result, const UserPtr& user, const std::string& account,
                                    const std::string& digest) {
  auto delegate = loginUserDelegate.lock();
  if (!delegate) return;
  if (!succeeded(*result) || !user) {
    delegate->didLoginFail(result, account, digest);
    return;
  }
  UserDefaultHandler::setIsFirstLogin(!UserDefaults::standardUserDefaults()->hasObjectForKey(UserDefaultKeys::kIsFirstLogin));
  CookieManager::sharedManager()->saveUserLoginCookie();
  UserIDStorage::saveUserId(user->userId);
  KXUMSAgent::getInstance()->logUserId(user->userId);
  netImpl_->startGetMyUserInfoAfterLogin(user, account, digest);
}

void UserService::resultOfGetMyUserInfoAfterLogin(const Result& result, const UserPtr& user,
                                                  const std::string& account, const std::string& digest,
                                                  const std::string& json) {
  auto delegate = loginUserDelegate.lock();
  if (!delegate) return;
  if (!succeeded(*result) || !user) {
    delegate->didLoginFail(result, account, digest);
    return;
  }
  saveMyUserInfo(json, user->userId);
  auto center = NotificationCenter::defaultCenter();
  center->post(kLoginSuccessNotification);
  UserDefaultHandler::setNeedRelogin(true);
  UIApplication::sharedApplication()->registerForRemoteNotificationTypes(kRemoteNotificationTypes);
  KXUMSAgent::getInstance()->logEvent(kLoginEventId, kLoginEventId,
                                      static_cast<double>(serverSecondsNow() - eventLoginStartTime_));
  center->post(UserCenter::kUpdatePracticeNotification);
  HeartBeatTimer::getInstance()->startTimer();
  AppManager::sharedManager()->handleAppSpread();
  HttpCacheManager::sharedManager()->setDomain(user->userId);
  delegate->didLoginSuccess(user);
}

void UserService::logRegisterDuration() const {
  KXUMSAgent::getInstance()->logEvent(kRegisterEventId, kRegisterEventId,
                                      static_cast<double>(serverSecondsNow() - eventRegisterStartTime_));
}

void UserService::resultOfRegisterUser(const Result& result, const std::string& phone, const std::string& talletId,
                                       const std::string& digest) {
  auto delegate = registerUserDelegate.lock();
  if (!delegate) return;
  if (!succeeded(*result)) {
    delegate->didRegisterFail(result, phone);
    return;
  }
  logRegisterDuration();
  delegate->didRegisterSuccess(phone, talletId, digest);
}

void UserService::resultOfRegisterNewUser(const Result& result, const std::string& talletId,
                                          const std::string& digest) {
  auto delegate = registerNewUserDelegate.lock();
  if (!delegate) return;
  if (!succeeded(*result)) {
    delegate->didRegisterNewFail(result, digest);
    return;
  }
  logRegisterDuration();
  delegate->didRegisterNewSuccess(talletId, digest);
}

void UserService::resultOfCommitCaptcha(const Result& result) {
  auto delegate = commitCaptchaDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didCommitCaptchaSuccess();
  } else {
    delegate->didCommitCaptchaFail(result);
  }
}

void UserService::resultOfFindPassword(const Result& result, const std::string& talletId) {
  auto delegate = findPasswordDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didFindPasswordSuccess(talletId);
  } else {
    delegate->didFindPasswordFail(result, talletId);
  }
}

void UserService::resultOfResetPassword(const Result& result, const std::string& talletId,
                                        const std::string& newDigest) {
  auto delegate = resetPasswordDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didResetPasswordSuccess(talletId, newDigest);
  } else {
    delegate->didResetPasswordFail(result, talletId);
  }
}

void UserService::resultOfFindPasswordByPhone(const Result& result) {
  auto delegate = findPasswordByPhoneDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didFindPasswordByPhoneSuccess();
  } else {
    delegate->didFindPasswordByPhoneFail(result);
  }
}

void UserService::resultOfBindPhoneNumber(const Result& result, const std::string& phone) {
  auto delegate = bindPhoneNumberDelegate.lock();
  if (!delegate) return;
  if (!succeeded(*result)) {
    delegate->didBindPhoneNumberFail(result);
    return;
  }
  if (auto me = UserCenter::myUserCenter()->myUser()) {
    if (me->contactsMsg) {
      me->contactsMsg->phone = phone;
    } else {
      me->contactsMsg = Contacts::contactsWithName("", phone);
    }
  }
  delegate->didBindPhoneNumberSuccess(phone);
}

void UserService::resultOfLogout(const Result&) {}

void UserService::resultOfGetInfoByTalletID(const Result& result, const UserPtr& user, const std::string& talletId) {
  auto delegate = getInfoByTalletIDDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result) && user) {
    delegate->didGetInfoByTalletIDSuccess(user);
  } else {
    delegate->didGetInfoByTalletIDFail(result, talletId);
  }
}

void UserService::resultOfOpenVipPackage(const Result& result) {
  auto delegate = openVipPackageDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didOpenVipPackage();
  } else {
    delegate->didOpenVipPackageFail(result);
  }
}

void UserService::resultOfGetLoginExp(const Result& result, std::int64_t exp) {
  auto delegate = getLoginExpDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetLoginExpSuccess(exp);
  } else {
    delegate->didGetLoginExpFail(result);
  }
}

void UserService::resultOfGetMyUserInfo(const Result& result, const UserPtr& user, const std::string& json) {
  auto delegate = getMyUserInfoDelegate.lock();
  if (!delegate) return;
  if (!succeeded(*result) || !user) {
    delegate->didGetMyUserInfoFail(result, user);
    return;
  }
  delegate->didGetMyUserInfoSuccess(user);
  NotificationCenter::defaultCenter()->post(UserCenter::kFansQuestionReadStateDidUpdateNotification);
  saveMyUserInfo(json, user->userId);
}

void UserService::resultOfGetUserInfoMessageCnt(const Result& result, const UserPtr& user,
                                                const std::shared_ptr<MessageCnt>& counts) {
  auto delegate = getUserInfoMessageCntDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result) && user && counts) {
    delegate->didGetUserInfoMessageCntSuccess(user, counts);
  } else {
    delegate->didGetUserInfoMessageCntFail(result, user);
  }
}

void UserService::resultOfGetOtherUserInfo(const Result& result, const UserPtr& user) {
  auto delegate = getOtherUserInfoDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result) && user) {
    delegate->didGetOtherUserInfoSuccess(user);
  } else {
    delegate->didGetOtherUserInfoFail(result, user);
  }
}

void UserService::resultOfGetOtherUserNewInfo(const Result& result, const UserPtr& user,
                                              const std::vector<std::shared_ptr<UserAnswer>>& answers) {
  auto delegate = getOtherUserInfoDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result) && user) {
    delegate->didGetOtherUserInfoNewSuccess(user, answers);
  } else {
    delegate->didGetOtherUserInfoNewFail(result);
  }
}

void UserService::resultOfGetUserExInfo(const Result& result, const UserPtr& user) {
  auto delegate = getUserExInfoDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result) && user) {
    delegate->didGetUserExInfoSuccess(user);
  } else {
    delegate->didGetUserExInfoFail(result);
  }
}

void UserService::resultOfGetMyMasterInfo(const Result& result, const std::shared_ptr<Master>& master) {
  auto delegate = getMyMasterInfoDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetMyMasterInfoSuccess(master);
  } else {
    delegate->didGetMyMasterInfoFail(result);
  }
}

void UserService::resultOfGetMasterRequirement(const Result& result,
                                               const std::vector<std::shared_ptr<MasterConfig>>& configs) {
  auto delegate = getMasterRequirementDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetMasterRequirementSuccess(configs);
  } else {
    delegate->didGetMasterRequirementFail(result);
  }
}

void UserService::resultOfGetMasterBasic(const Result& result,
                                         const std::vector<std::shared_ptr<MasterConfig>>& configs) {
  auto delegate = getMasterBasicDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetMasterBasicSuccess(configs);
  } else {
    delegate->didGetMasterBasicFail(result);
  }
}

void UserService::resultOfModifyUserName(const Result& result, const std::optional<std::string>& name) {
  auto delegate = modifyUserNameDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result) && name) {
    delegate->didModifyUserNameSuccess(*name);
  } else {
    delegate->didModifyUserNameFail(result, name);
  }
}

void UserService::resultOfGetUserMessage(const Result& result, const std::shared_ptr<MessageCnt>& counts) {
  auto delegate = getUserMessageDelegate.lock();
  if (!delegate) return;
  if (succeeded(*result) && counts) {
    delegate->didGetUserMessageSuccess(counts);
  } else {
    delegate->didGetUserMessageFail(result);
  }
}

}  // namespace kelvo
