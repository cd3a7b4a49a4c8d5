// The session end to end against the loopback server: login, logout, the
// start-up restore, the refresh and its retry, observers and purchases.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/CookieManager.h"
#include "account/app/AppManager.h"
#include "account/login/UserInfoProvider.h"
#include "account/manager/LoginRecords.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "account/session/SessionOverLoopback.h"
#include "account/session/UserBuffer.h"
#include "account/session/UserCenter.h"
#include "account/session/UserIDStorage.h"
#include "foundation/http/HttpCacheManager.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/FileCacheManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/foundation/UserDefaults.h"
#include "social/WeiboAccount.h"
#include "social/WeiboManager.h"
#include "support/SettleNetwork.h"
#include "user/model/PurchaseNotifications.h"

namespace kelvo {
namespace {

using testing::Reply;

class UserCenterOverLoopback : public testing::SessionOverLoopback {
 protected:
  std::shared_ptr<UserCenter> session = UserCenter::myUserCenter();

  // Logs in with the fixture's account and waits for the outcome.
  std::shared_ptr<ServiceResultObject> logIn() {
    std::shared_ptr<ServiceResultObject> outcome;
    session->login(kAccount, kDigest, [&](const std::shared_ptr<ServiceResultObject>& r) { outcome = r; });
    EXPECT_TRUE(waitFor([&] { return outcome != nullptr; }));
    return outcome;
  }

  static std::string saved(const char* key) {
    return UserDefaults::standardUserDefaults()->stringForKey(key).value_or("<absent>");
  }
};

TEST_F(UserCenterOverLoopback, LoginSetsMyUserAndAnnouncesItInOrder) {
  routeLogin();
  routeMyInfo();
  NotificationLog log({UserCenter::kUserDidLoginNotification, UserCenter::kUpdatePracticeNotification,
                       UserCenter::kLoginSucMsgNotification});
  auto observer = std::make_shared<int>(0);
  std::vector<std::string> heard;
  session->addMyUserObserver(observer, std::make_shared<const UserCenter::ObserverBlock>(
                                           [&](const std::shared_ptr<User>& u) { heard.push_back(u->userId); }));
  std::vector<std::shared_ptr<User>> announced;
  const auto token = NotificationCenter::defaultCenter()->addObserver(
      UserCenter::kUserDidLoginNotification, nullptr, [&announced](const Notification& n) {
        announced.push_back(n.userInfoObject<User>(UserCenter::kMyUserInfoKey));
      });

  auto result = logIn();
  NotificationCenter::defaultCenter()->removeObserver(token);

  ASSERT_TRUE(result->success());
  ASSERT_TRUE(session->isLoggedIn());
  EXPECT_EQ(session->myUser()->userId, kUserId);
  EXPECT_EQ(session->myUser()->username(), "小明");
  EXPECT_EQ(UserIDStorage::getSavedUserId(), kUserId);
  EXPECT_TRUE(UserDefaultHandler::getNeedRelogin());
  EXPECT_TRUE(UserDefaultHandler::isFirstLogin());
  EXPECT_EQ(log.posted,
            (std::vector<std::string>{UserCenter::kUserDidLoginNotification, UserCenter::kUpdatePracticeNotification,
                                      UserCenter::kLoginSucMsgNotification}));
  EXPECT_EQ(heard, std::vector<std::string>{kUserId});
  // The login notification carries my user itself.
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0], session->myUser());
  // The reply is kept for the next launch's restore.
  EXPECT_TRUE(
      DataManager::getInstance()->fileCacheManager()->jsonWithUrl(UserInfoProvider::urlKeyOfMyUserInfo(kUserId)));
  // A second login on this device is no longer the first.
  session->cleanUserInfo();
  logIn();
  EXPECT_FALSE(UserDefaultHandler::isFirstLogin());
  session->removeMyUserObserver(observer.get());
}

TEST_F(UserCenterOverLoopback, EveryFileHoldingTheSessionOrTheLoginIsTheOwnersAlone) {
  routeLogin();
  routeMyInfo();
  ASSERT_TRUE(logIn()->success());
  LoginRecords::saveLogin(kAccount, kDigest);
  ASSERT_TRUE(UserDefaults::standardUserDefaults()->writeNow());
  ASSERT_TRUE(testing::settleNetwork());
  // The settings the settled replies changed are written on a writer of
  // their own: a file half written shows as its temporary.
  UserDefaults::waitForWritesForTesting();
  Files::waitForLaterWrites();
  const std::string root = Sandbox::root();
  const auto entries = Files::listRecursive(root);
  ASSERT_TRUE(entries.ok());
  std::vector<std::string> holders;
  for (const auto& entry : *entries) {
    if (entry.isDirectory) continue;
    const auto read = Files::readText(entry.path);
    const std::string text = read.ok() ? *read : std::string();
    bool holds = false;
    for (const char* secret : {"KELVO_SESSION", "UUID_TOKEN", "JSESSIONID", kDigest}) {
      holds = holds || text.find(secret) != std::string::npos;
    }
    if (!holds) continue;
    SCOPED_TRACE(entry.relativePath);
    holders.push_back(entry.relativePath);
    struct stat file {};
    struct stat folder {};
    ASSERT_EQ(::stat(entry.path.c_str(), &file), 0);
    ASSERT_EQ(::stat(std::filesystem::path(entry.path).parent_path().c_str(), &folder), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
  }
  // The two that must hold them, at least.
  EXPECT_NE(std::find(holders.begin(), holders.end(), "Library/Cookies/Cookies.json"), holders.end());
  EXPECT_TRUE(std::any_of(holders.begin(), holders.end(),
                          [](const std::string& path) { return path.starts_with("Library/Preferences/"); }));
  RunLoop::main().drain();
}

// The session knows the device's push token but not who sends it: the
// registrar set from above gets it after each login, and a login with no
// registrar set still succeeds.
TEST_F(UserCenterOverLoopback, ALoginHandsTheKnownPushTokenToTheRegistrar) {
  routeLogin();
  routeMyInfo();
  AppManager::sharedManager()->saveApplicationToken("0abc00ff");
  ASSERT_TRUE(logIn()->success());
  session->cleanUserInfo();

  std::vector<std::string> registered;
  UserCenter::setPushTokenRegistrar([&registered](const std::string& token) { registered.push_back(token); });
  ASSERT_TRUE(logIn()->success());
  UserCenter::setPushTokenRegistrar(nullptr);
  AppManager::sharedManager()->clearApplicationToken();
  EXPECT_EQ(registered, std::vector<std::string>{"0abc00ff"});
}

TEST_F(UserCenterOverLoopback, AFailedLoginLeavesTheSessionLoggedOut) {
  struct Row {
    const char* name;
    long long loginCode;
    bool myInfoFails;
    long long expectedCode;
  };
  const Row rows[] = {
      {"credentials refused", -5, false, -5},
      {"detail refused", 0, true, -7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    session->cleanUserInfo();
    routeLogin(row.loginCode);
    routeMyInfo(row.myInfoFails ? envelope(-7) : myInfo());
    NotificationLog log({UserCenter::kUserDidLoginNotification});
    auto result = logIn();
    EXPECT_EQ(result->code, row.expectedCode);
    EXPECT_FALSE(session->isLoggedIn());
    EXPECT_TRUE(log.posted.empty());
  }
}

TEST_F(UserCenterOverLoopback, LogoutForgetsTheSessionAndItsCookiesAndPostsTheNotifications) {
  routeLogin();
  routeMyInfo();
  routeLogout();
  UserDefaults::standardUserDefaults()->setString("abcd", "user_token");
  ASSERT_TRUE(logIn()->success());
  ASSERT_FALSE(storedCookies("UUID_TOKEN").empty());
  NotificationLog log({UserCenter::kUserDidLogoutNotification, UserCenter::kLoginOutMsgNotification});
  std::shared_ptr<ServiceResultObject> outcome;

  session->logout([&](const std::shared_ptr<ServiceResultObject>& r) { outcome = r; });

  // Forgotten at once, before the server answers.
  EXPECT_FALSE(session->isLoggedIn());
  EXPECT_EQ(log.posted,
            (std::vector<std::string>{UserCenter::kUserDidLogoutNotification, UserCenter::kLoginOutMsgNotification}));
  EXPECT_EQ(UserIDStorage::getSavedUserId(), "");
  EXPECT_TRUE(UserIDStorage::isUserIdExist());
  EXPECT_FALSE(UserDefaultHandler::getNeedRelogin());
  for (const char* name : {"UUID_TOKEN", "KELVO_SESSION", "JSESSIONID"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(storedCookies(name).empty());
    EXPECT_FALSE(UserDefaults::standardUserDefaults()->hasObjectForKey(name));
  }
  EXPECT_EQ(WeiboManager::sharedManager()->sinaAccount(), nullptr);
  ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }));
  const auto sent = server.requestsTo("/mobile/logout.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].queryParam("token"), "abcd");
}

TEST_F(UserCenterOverLoopback, ARefreshThatAnswersAfterLogoutDoesNotLogTheUserBackIn) {
  routeLogin();
  routeMyInfo();
  routeLogout();
  ASSERT_TRUE(logIn()->success());
  Reply slow = Reply::json(myInfo());
  slow.delaySeconds = 0.3;
  server.route("GET", "/mobile/myinfo.json", slow);
  server.clearRecords();
  session->setNeedUpdate();
  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));

  session->logout(nullptr);
  ASSERT_TRUE(testing::settleNetwork());

  EXPECT_FALSE(session->isLoggedIn());
  EXPECT_FALSE(session->needUpdateMyUser());
}

TEST_F(UserCenterOverLoopback, AFailedRefreshRetriesAfter300SecondsAndJoinsLaterRequests) {
  routeLogin();
  routeMyInfo();
  ASSERT_TRUE(logIn()->success());
  routeMyInfo(envelope(-3));
  server.clearRecords();

  session->setNeedUpdate();
  session->setNeedUpdate();
  session->setNeedUpdate();
  ASSERT_TRUE(waitFor([&] { return server.requestsTo("/mobile/myinfo.json").size() == 1; }));
  ASSERT_TRUE(testing::settleNetwork());
  // Nothing new before the retry is due, however often it is asked for.
  session->setNeedUpdate();
  RunLoop::main().advance(299);
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(server.requestsTo("/mobile/myinfo.json").size(), 1u);

  routeMyInfo(myInfo(kUserId, 77));
  RunLoop::main().advance(1);
  const bool refreshed = waitFor([&] { return !session->needUpdateMyUser(); });
  EXPECT_EQ(server.requestsTo("/mobile/myinfo.json").size(), 2u);
  ASSERT_TRUE(refreshed);
  EXPECT_EQ(session->myUser()->money->pibbetNum, 77);
}

TEST_F(UserCenterOverLoopback, OnceUpdateStrongNeedWhileLoggedOutAsksAndLogsNobodyIn) {
  struct Row {
    const char* name;
    Value reply;
    bool success;
  };
  const std::vector<Row> rows = {{"the server answers", myInfo(), true}, {"the server refuses", envelope(-3), false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    routeMyInfo(row.reply);
    server.clearRecords();
    std::optional<bool> outcome;
    std::shared_ptr<User> filled = std::make_shared<User>();
    session->onceUpdateStrongNeed([&](const std::shared_ptr<User>& user, bool success) {
      filled = user;
      outcome = success;
    });
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, row.success);
    EXPECT_EQ(filled, nullptr);
    EXPECT_EQ(server.requestsTo("/mobile/myinfo.json").size(), 1u);
    EXPECT_FALSE(session->isLoggedIn());
    EXPECT_FALSE(session->needUpdateMyUser());
  }
}

TEST_F(UserCenterOverLoopback, ObserversAreKeptPerObserverAndBlock) {
  auto observer = std::make_shared<int>(0);
  int calls = 0;
  auto first = std::make_shared<const UserCenter::ObserverBlock>([&](const std::shared_ptr<User>&) { ++calls; });
  auto second = std::make_shared<const UserCenter::ObserverBlock>([&](const std::shared_ptr<User>&) { calls += 10; });

  EXPECT_TRUE(session->addMyUserObserver(observer, first));
  EXPECT_FALSE(session->addMyUserObserver(observer, first));
  EXPECT_TRUE(session->addMyUserObserver(observer, second));
  EXPECT_FALSE(session->addMyUserObserver(nullptr, first));
  // An empty block is registered like any other, and skipped when called.
  auto empty = std::make_shared<const UserCenter::ObserverBlock>();
  EXPECT_TRUE(session->addMyUserObserver(observer, empty));
  EXPECT_FALSE(session->addMyUserObserver(observer, empty));
  EXPECT_TRUE(session->addMyUserObserver(observer, nullptr));
  session->notifyIfNeed();
  EXPECT_EQ(calls, 11);

  session->removeMyUserObserver(observer.get());
  session->notifyIfNeed();
  EXPECT_EQ(calls, 11);
}

// Nothing but the session and the cache themselves listen: no registration of
// the user area is needed.
TEST_F(UserCenterOverLoopback, APurchaseLowersMyBalancesAndTheCachedOnesFlooredAtZero) {
  auto post = [](int pibbet, int shollo) {
    Value info = Value::object();
    if (pibbet) info[PurchaseItemInfoKeyOfPurchaseSum] = pibbet;
    if (shollo) info[PurchaseItemInfoKeyOfPurchaseSholloSum] = shollo;
    NotificationCenter::defaultCenter()->post(PurchaseViewDidPurchaseSuccess, nullptr, info);
  };
  // While logged out nothing changes and nothing breaks.
  post(30, 0);
  EXPECT_FALSE(session->isLoggedIn());

  routeLogin();
  routeMyInfo(myInfo(kUserId, 20, 15));
  ASSERT_TRUE(logIn()->success());
  auto other = std::make_shared<User>();
  other->money = std::make_shared<UserMoney>();
  other->money->pibbetNum = 50;
  other->money->sholloNum = 4;
  UserBuffer::getInstance()->saveMyUser(other);

  post(30, 0);
  EXPECT_EQ(session->myUser()->money->pibbetNum, 0);
  EXPECT_EQ(session->myUser()->money->sholloNum, 15);
  EXPECT_EQ(other->money->pibbetNum, 20);
  post(0, 5);
  EXPECT_EQ(session->myUser()->money->sholloNum, 10);
  EXPECT_EQ(other->money->sholloNum, 0);

  // A destroyed cache hears nothing more; the one made next does.
  UserBuffer::destroyInstance();
  other->money->pibbetNum = 50;
  auto next = std::make_shared<User>();
  next->money = std::make_shared<UserMoney>();
  next->money->pibbetNum = 9;
  UserBuffer::getInstance()->saveMyUser(next);
  post(4, 0);
  EXPECT_EQ(other->money->pibbetNum, 50);
  EXPECT_EQ(next->money->pibbetNum, 5);
}

TEST_F(UserCenterOverLoopback, IsMyselfComparesIdsAndIsFalseWhileLoggedOut) {
  User someone;
  someone.userId = kUserId;
  EXPECT_FALSE(session->isMyself(someone));
  routeLogin();
  routeMyInfo();
  ASSERT_TRUE(logIn()->success());
  EXPECT_TRUE(session->isMyself(someone));
  someone.userId = "1";
  EXPECT_FALSE(session->isMyself(someone));
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

class AutoLoginOverLoopback : public testing::SessionOverLoopback {
 protected:
  // What a previous launch may have left behind.
  struct Leftovers {
    bool reloginFlag = true;
    bool cachedReply = true;
    bool readableCache = true;
    bool loginToken = true;
    bool storedAccount = true;
    bool savedSessionCookie = false;
  };

  void leaveBehind(const Leftovers& left) {
    auto defaults = UserDefaults::standardUserDefaults();
    UserDefaultHandler::setNeedRelogin(left.reloginFlag);
    UserIDStorage::saveUserId(kUserId);
    if (left.cachedReply) {
      UserInfoProvider::saveMyUserInfo(left.readableCache ? myInfo().dump() : "{\"result\": ", kUserId);
    }
    if (left.storedAccount) {
      defaults->setString(kAccount, "LoginUserID");
      defaults->setString(kDigest, "LoginUserPwKey");
    }
    if (left.loginToken) CookieStorage::sharedHTTPCookieStorage()->setCookie(cookie("UUID_TOKEN", "token"));
    if (left.savedSessionCookie) defaults->setObject(cookie("KELVO_SESSION", "kept").properties(), "KELVO_SESSION");
  }

  static HTTPCookie cookie(const std::string& name, const std::string& value) {
    HTTPCookie made;
    made.name = name;
    made.value = value;
    made.domain = "127.0.0.1";
    made.path = "/";
    made.expiresDate = currentDate() + 3600;
    made.sessionOnly = false;
    return made;
  }
};

TEST_F(AutoLoginOverLoopback, TakesTheFirstRoadThatIsOpen) {
  enum class Road { CachedUser, StoredAccount, StaysLoggedOut };
  struct Row {
    const char* name;
    Leftovers left;
    Road road;
  };
  const Row rows[] = {
      {"cached user with its token", {}, Road::CachedUser},
      {"no token cookie", {.loginToken = false}, Road::StoredAccount},
      {"no cached reply", {.cachedReply = false}, Road::StoredAccount},
      // Text that does not decode is no cache: restoring it would make a
      // logged-in user without an id.
      {"unreadable cached reply", {.readableCache = false}, Road::StoredAccount},
      {"relogin flag off", {.reloginFlag = false}, Road::StaysLoggedOut},
      {"nothing to log in with", {.cachedReply = false, .storedAccount = false}, Road::StaysLoggedOut},
  };
  routeLogin();
  routeMyInfo();
  auto session = UserCenter::myUserCenter();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    session->cleanUserInfo();
    CookieManager::sharedManager()->clearUserLoginCookie();
    UserDefaults::standardUserDefaults()->removeObjectForKey("LoginUserID");
    DataManager::getInstance()->fileCacheManager()->saveJson("", UserInfoProvider::urlKeyOfMyUserInfo(kUserId));
    leaveBehind(row.left);
    server.clearRecords();
    NotificationLog log({UserCenter::kUserDidLoginNotification});

    session->autoLoginIfNeed();

    switch (row.road) {
      case Road::CachedUser:
        // Restored at once, announced at once, refreshed afterwards.
        ASSERT_TRUE(session->isLoggedIn());
        EXPECT_EQ(session->myUser()->userId, kUserId);
        EXPECT_EQ(session->myUser()->talletId, kAccount);
        EXPECT_EQ(log.posted.size(), 1u);
        ASSERT_TRUE(waitFor([&] { return !session->needUpdateMyUser(); }));
        EXPECT_TRUE(server.requestsTo("/mobile/login.json").empty());
        EXPECT_EQ(server.requestsTo("/mobile/myinfo.json").size(), 1u);
        break;
      case Road::StoredAccount: {
        EXPECT_FALSE(session->isLoggedIn());
        ASSERT_TRUE(waitFor([&] { return session->isLoggedIn(); }));
        const auto sent = server.requestsTo("/mobile/login.json");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].formField("account"), kAccount);
        EXPECT_EQ(sent[0].formField("pwd"), kDigest);
        break;
      }
      case Road::StaysLoggedOut:
        ASSERT_TRUE(testing::settleNetwork());
        EXPECT_FALSE(session->isLoggedIn());
        // Earlier rows' sessions may still have a heartbeat or a report on
        // its way; what matters is that nothing logs in.
        EXPECT_TRUE(server.requestsTo("/mobile/login.json").empty());
        EXPECT_TRUE(server.requestsTo("/mobile/myinfo.json").empty());
        break;
    }
  }
}

TEST_F(AutoLoginOverLoopback, ARestoredUserKeepsItsCachedRepliesInItsOwnDomain) {
  routeMyInfo();
  leaveBehind({});
  UserCenter::myUserCenter()->autoLoginIfNeed();
  ASSERT_TRUE(UserCenter::myUserCenter()->isLoggedIn());
  const std::string reply = "mine";

  HttpCacheManager::sharedManager()->saveCache(Bytes(reply.begin(), reply.end()), "http://127.0.0.1/mobile/list.json",
                                               600);

  // Each entry's file name ends in its domain; the shared one would be
  // where the next account reads.
  const std::filesystem::path folder =
      std::filesystem::path(DataManager::getInstance()->fileCacheManager()->getFileCacheDir()) /
      HttpCacheManager::kFolderName;
  auto entryDomains = [&] {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".cache")) names.push_back(name.substr(name.rfind('#') + 1));
    }
    return names;
  };
  ASSERT_TRUE(waitFor([&] { return !entryDomains().empty(); }));
  // Other replies of the session (my user's refresh) may be stored too; every
  // entry must be in the user's own domain.
  EXPECT_THAT(entryDomains(), ::testing::Each(std::string(kUserId) + ".cache"));
}

TEST_F(AutoLoginOverLoopback, PutsTheSavedSessionCookieBackBeforeLoggingIn) {
  routeLogin();
  routeMyInfo();
  leaveBehind({.loginToken = false, .savedSessionCookie = true});
  ASSERT_TRUE(storedCookies("KELVO_SESSION").empty());

  UserCenter::myUserCenter()->autoLoginIfNeed();

  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));
  const auto sent = server.requestsTo("/mobile/login.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].cookie("KELVO_SESSION"), "kept");
}

}  // namespace
}  // namespace kelvo
