// Shared by the older user service's tests: a caller that stands in for
// every screen of the facade and writes down each callback it gets, and a
// fixture over the loopback site (with the session's login routes) that
// makes that caller the delegate of every operation.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/session/SessionOverLoopback.h"
#include "account/user/UserService.h"
#include "account/user/UserServiceDelegates.h"
#include "foundation/service/ServiceResultObject.h"
#include "support/RecordedRequest.h"

namespace kelvo::testing {

class UserServiceCaller : public LoginUserDelegate,
                          public RegisterUserDelegate,
                          public RegisterNewUserDelegate,
                          public CommitCaptchaDelegate,
                          public FindPasswordDelegate,
                          public ResetPasswordDelegate,
                          public FindPasswordByPhoneDelegate,
                          public BindPhoneNumberDelegate,
                          public GetInfoByTalletIDDelegate,
                          public OpenVipPackageDelegate,
                          public GetLoginExpDelegate,
                          public GetMyUserInfoDelegate,
                          public GetOtherUserInfoDelegate,
                          public GetUserExInfoDelegate,
                          public GetMyMasterInfoDelegate,
                          public GetMasterRequirementDelegate,
                          public GetMasterBasicDelegate,
                          public ModifyUserNameDelegate,
                          public GetUserInfoMessageCntDelegate,
                          public GetUserMessageDelegate {
 public:
  using Result = std::shared_ptr<ServiceResultObject>;
  struct Call {
    std::string what;           // "login ok", "login fail", ...
    std::int64_t code = 0;      // the result code of a failure
    std::vector<std::string> args;  // the text arguments, in order
  };

  void didLoginSuccess(const std::shared_ptr<User>& u) override { user = u, add("login ok"); }
  void didLoginFail(const Result& r, const std::string& a, const std::string& d) override { add("login fail", r, {a, d}); }
  void didRegisterSuccess(const std::string& p, const std::string& t, const std::string& d) override {
    add("register ok", nullptr, {p, t, d});
  }
  void didRegisterFail(const Result& r, const std::string& p) override { add("register fail", r, {p}); }
  void didRegisterNewSuccess(const std::string& t, const std::string& d) override { add("register new ok", nullptr, {t, d}); }
  void didRegisterNewFail(const Result& r, const std::string& d) override { add("register new fail", r, {d}); }
  void didCommitCaptchaSuccess() override { add("captcha ok"); }
  void didCommitCaptchaFail(const Result& r) override { add("captcha fail", r); }
  void didFindPasswordSuccess(const std::string& t) override { add("find password ok", nullptr, {t}); }
  void didFindPasswordFail(const Result& r, const std::string& t) override { add("find password fail", r, {t}); }
  void didResetPasswordSuccess(const std::string& t, const std::string& d) override { add("reset ok", nullptr, {t, d}); }
  void didResetPasswordFail(const Result& r, const std::string& t) override { add("reset fail", r, {t}); }
  void didFindPasswordByPhoneSuccess() override { add("find by phone ok"); }
  void didFindPasswordByPhoneFail(const Result& r) override { add("find by phone fail", r); }
  void didBindPhoneNumberSuccess(const std::string& p) override { add("bind ok", nullptr, {p}); }
  void didBindPhoneNumberFail(const Result& r) override { add("bind fail", r); }
  void didGetInfoByTalletIDSuccess(const std::shared_ptr<User>& u) override { user = u, add("tallet ok"); }
  void didGetInfoByTalletIDFail(const Result& r, const std::string& t) override { add("tallet fail", r, {t}); }
  void didOpenVipPackage() override { add("vip ok"); }
  void didOpenVipPackageFail(const Result& r) override { add("vip fail", r); }
  void didGetLoginExpSuccess(std::int64_t exp) override { add("exp ok", nullptr, {std::to_string(exp)}); }
  void didGetLoginExpFail(const Result& r) override { add("exp fail", r); }
  void didGetMyUserInfoSuccess(const std::shared_ptr<User>& u) override { user = u, add("my user ok"); }
  void didGetMyUserInfoFail(const Result& r, const std::shared_ptr<User>& u) override { user = u, add("my user fail", r); }
  void didGetOtherUserInfoSuccess(const std::shared_ptr<User>& u) override { user = u, add("other ok"); }
  void didGetOtherUserInfoFail(const Result& r, const std::shared_ptr<User>& u) override { user = u, add("other fail", r); }
  void didGetOtherUserInfoNewSuccess(const std::shared_ptr<User>& u,
                                     const std::vector<std::shared_ptr<UserAnswer>>& a) override {
    user = u, answers = a, add("other new ok");
  }
  void didGetOtherUserInfoNewFail(const Result& r) override { add("other new fail", r); }
  void didGetUserExInfoSuccess(const std::shared_ptr<User>& u) override { user = u, add("ex ok"); }
  void didGetUserExInfoFail(const Result& r) override { add("ex fail", r); }
  void didGetMyMasterInfoSuccess(const std::shared_ptr<Master>& m) override { master = m, add("master ok"); }
  void didGetMyMasterInfoFail(const Result& r) override { add("master fail", r); }
  void didGetMasterRequirementSuccess(const std::vector<std::shared_ptr<MasterConfig>>& c) override {
    configs = c, add("requirement ok");
  }
  void didGetMasterRequirementFail(const Result& r) override { add("requirement fail", r); }
  void didGetMasterBasicSuccess(const std::vector<std::shared_ptr<MasterConfig>>& c) override {
    configs = c, add("basic ok");
  }
  void didGetMasterBasicFail(const Result& r) override { add("basic fail", r); }
  void didModifyUserNameSuccess(const std::string& n) override { add("name ok", nullptr, {n}); }
  void didModifyUserNameFail(const Result& r, const std::optional<std::string>& n) override {
    add("name fail", r, {n.value_or("<none>")});
  }
  void didGetUserInfoMessageCntSuccess(const std::shared_ptr<User>& u, const std::shared_ptr<MessageCnt>& c) override {
    user = u, counts = c, add("counts user ok");
  }
  void didGetUserInfoMessageCntFail(const Result& r, const std::shared_ptr<User>& u) override {
    user = u, add("counts user fail", r);
  }
  void didGetUserMessageSuccess(const std::shared_ptr<MessageCnt>& c) override { counts = c, add("reminders ok"); }
  void didGetUserMessageFail(const Result& r) override { add("reminders fail", r); }

  std::vector<Call> calls;
  std::shared_ptr<User> user;
  std::vector<std::shared_ptr<UserAnswer>> answers;
  std::shared_ptr<Master> master;
  std::vector<std::shared_ptr<MasterConfig>> configs;
  std::shared_ptr<MessageCnt> counts;

 private:
  void add(std::string what, const Result& result = nullptr, std::vector<std::string> args = {}) {
    calls.push_back({std::move(what), result ? result->code : 0, std::move(args)});
  }
};

class UserServiceOverLoopback : public SessionOverLoopback {
 protected:
  UserServiceOverLoopback() {
    service->loginUserDelegate = caller;
    service->registerUserDelegate = caller;
    service->registerNewUserDelegate = caller;
    service->commitCaptchaDelegate = caller;
    service->findPasswordDelegate = caller;
    service->resetPasswordDelegate = caller;
    service->findPasswordByPhoneDelegate = caller;
    service->bindPhoneNumberDelegate = caller;
    service->getInfoByTalletIDDelegate = caller;
    service->openVipPackageDelegate = caller;
    service->getLoginExpDelegate = caller;
    service->getMyUserInfoDelegate = caller;
    service->getOtherUserInfoDelegate = caller;
    service->getUserExInfoDelegate = caller;
    service->getMyMasterInfoDelegate = caller;
    service->getMasterRequirementDelegate = caller;
    service->getMasterBasicDelegate = caller;
    service->modifyUserNameDelegate = caller;
    service->getUserInfoMessageCntDelegate = caller;
    service->getUserMessageDelegate = caller;
  }

  // A my-user reply with every value the older decoder requires.
  static Value fullMyInfo(const std::string& userId = kUserId) {
    return envelope(0, {{"uId", userId},       {"uName", "小明"},      {"title", "学霸"},   {"talletId", 90012345678LL},
                        {"level", 3},          {"exp", 57},            {"answerRank", 8},  {"supportRank", 9},
                        {"followedCount", 2},  {"followingCount", 4},  {"pibbet", 120},    {"shollo", 15},
                        {"wenTiNums", 6},      {"youJieNum", 1},       {"adoptedDaAnNum", 3}, {"daAnNums", 11},
                        {"zanNum", 21},        {"remindCountMap", {{"1", 4}, {"3", 2}, {"8", 1}}}});
  }

  bool waitForCalls(std::size_t count) {
    return waitFor([&] { return caller->calls.size() >= count; });
  }

  // Sends one request with `start`, answered with `reply` at `method` `path`,
  // and waits for the single callback it brings.
  template <typename Start>
  const UserServiceCaller::Call* callWith(const std::string& method, const std::string& path, Reply reply,
                                          Start start) {
    caller->calls.clear();
    server.clearRecords();
    server.route(method, path, std::move(reply));
    start();
    if (!waitForCalls(1)) return nullptr;
    return &caller->calls[0];
  }

  // The request's form or query values as a map.
  static std::map<std::string, std::string> valuesOf(const RecordedRequest& request) {
    const auto& pairs = request.method == "POST" ? request.formFields : request.queryParams;
    return {pairs.begin(), pairs.end()};
  }

  std::shared_ptr<UserService> service = UserService::getInstance();
  std::shared_ptr<UserServiceCaller> caller = std::make_shared<UserServiceCaller>();
};

}  // namespace kelvo::testing
