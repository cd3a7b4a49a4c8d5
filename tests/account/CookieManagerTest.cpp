/*
 * Tests how the cookie manager stores reply cookies with expiries moved from the server's clock
 * onto the phone's, and how it saves, verifies, restores and clears the login cookies kept in user
 * defaults. The first fixture runs on a manual clock and hands built responses straight to the
 * shared manager. The second logs in through a loopback server session. Several tests set the
 * server-time delta before applying a reply, because the stored expiries depend on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/CookieManager.h"
#include "account/session/SessionOverLoopback.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/CommonUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpResponse.h"
#include "support/CloseAlerts.h"
#include "support/FileReplacements.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// Makes the server's clock `seconds` ahead of the phone's, as a server time
// reply does.
void setServerTimeDelta(double seconds) { CommonUtil::updateServerTimeDelta((currentDate() + seconds) * 1000); }

// Its host becomes the domain of cookies that name none, as the first test checks.
constexpr const char* kLoginUrl = "http://site.kelvo.example/mobile/login.json";
// 12:00 UTC on the day after the manual clock's start (1.7e9 s).
constexpr double kNoonNextDay = 1700049600;

// Builds a 200 reply with one Set-Cookie header per string, in the given order; an empty url makes
// a reply with no URL.
HttpResponse responseSetting(std::vector<std::string> cookies, std::string url = kLoginUrl) {
  HttpResponse response;
  response.url = std::move(url);
  response.statusCode = 200;
  for (auto& cookie : cookies) response.headers.emplace_back("Set-Cookie", std::move(cookie));
  return response;
}

// Returns the first stored cookie with that name, whatever its domain or path, or nullopt when
// there is none.
std::optional<HTTPCookie> storedCookie(const std::string& name) {
  for (const auto& cookie : CookieStorage::sharedHTTPCookieStorage()->cookies()) {
    if (cookie.name == name) return cookie;
  }
  return std::nullopt;
}

class CookieManagerWithClock : public ::testing::Test {
 protected:
  // With the clock starting at 1.7e9, the expected dates below can be written as constants.
  void SetUp() override { installManualClock(); }
  // A server clock more than a day off shows the clock alert.
  void TearDown() override {
    testing::closeOpenAlerts();
    // Runs queued main-queue work so nothing a test scheduled lands in the next one.
    testing::settleMainQueue();
  }
};

TEST_F(CookieManagerWithClock, ReplyCookiesAreStoredWithTheirExpiryOnThePhonesClock) {
  struct Row {
    const char* name;
    double delta;  // server clock minus phone clock
    std::string header;
    std::optional<double> expires;
  };
  // kNoonNextDay is 1700049600, so the server-ahead row expects 1700046000; for the Max-Age row,
  // 1.7e9 plus 7200 less the 3600 shift gives 1.7e9 + 3600.
  const std::vector<Row> rows = {
      // Noon by the server's clock, an hour ahead, is 11:00 on the phone.
      {"server ahead", 3600, "KELVO_SESSION=a; Path=/; Expires=Wed, 15 Nov 2023 12:00:00 GMT", kNoonNextDay - 3600},
      {"server behind", -3600, "KELVO_SESSION=b; Path=/; Expires=Wed, 15 Nov 2023 12:00:00 GMT", kNoonNextDay + 3600},
      {"clocks agree", 0, "JSESSIONID=c; Path=/; Expires=Wed, 15 Nov 2023 12:00:00 GMT", kNoonNextDay},
      // A Max-Age is dated on the phone's clock and then shifted like any
      // other expiry.
      {"max-age", 3600, "UUID_TOKEN=d; Path=/; Max-Age=7200", 1.7e9 + 3600},
      {"session cookie", 3600, "KELVO_SESSION=e; Path=/", std::nullopt},
  };
  // Rows share the store, so a later row with the same name and domain must replace the earlier
  // cookie; the value check proves the replacement happened.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The delta is set before each reply, since the shift is applied when the reply is.
    setServerTimeDelta(row.delta);
    CookieManager::sharedManager()->updateCookieExpiresWithResponse(responseSetting({row.header}));
    // The name is everything before the first '='; only one character after it is checked as the
    // value, so each row's header carries a one-letter value.
    const std::string name = row.header.substr(0, row.header.find('='));
    auto cookie = storedCookie(name);
    ASSERT_TRUE(cookie.has_value());
    EXPECT_EQ(cookie->value, row.header.substr(name.size() + 1, 1));
    EXPECT_EQ(cookie->domain, "site.kelvo.example");
    EXPECT_EQ(cookie->expiresDate, row.expires);
    // A cookie without Expires or Max-Age keeps no expiry date and is session-only.
    EXPECT_EQ(cookie->sessionOnly, !row.expires.has_value());
  }
}

TEST_F(CookieManagerWithClock, AnExpiryThatMovesIntoThePastDeletesTheStoredCookie) {
  const std::string header = "KELVO_SESSION=old; Path=/; Expires=Wed, 15 Nov 2023 12:00:00 GMT";
  CookieManager::sharedManager()->updateCookieExpiresWithResponse(responseSetting({header}));
  ASSERT_TRUE(storedCookie("KELVO_SESSION").has_value());
  // A server clock more than a day ahead puts that noon in the phone's past.
  setServerTimeDelta(90000);
  // The same header again: shifted, the noon falls at 1700049600 - 90000 = 1699959600, before the
  // clock's 1.7e9, so the stored cookie is removed.
  CookieManager::sharedManager()->updateCookieExpiresWithResponse(responseSetting({header}));
  EXPECT_FALSE(storedCookie("KELVO_SESSION").has_value());
}

TEST_F(CookieManagerWithClock, AStaleCookieOfAnotherSiteLeavesTheSessionStanding) {
  auto defaults = UserDefaults::standardUserDefaults();
  // A saved session entry that verification must leave in place.
  defaults->setObject(Value{{"Name", "KELVO_SESSION"}, {"Value", "saved"}}, "KELVO_SESSION");
  auto cookie = *HTTPCookie::cookieWithProperties(
      Value{{"Name", "track"}, {"Value", "v"}, {"Domain", "ads.example"}, {"Path", "/"}});
  // Expires a minute from now; advancing 61 seconds puts it just past its expiry.
  cookie.expiresDate = currentDate() + 60;
  cookie.sessionOnly = false;
  CookieStorage::sharedHTTPCookieStorage()->setCookie(cookie);
  RunLoop::main().advance(61);

  // Verification succeeds, sweeps the expired cookie of the other site from the store and keeps
  // the saved session entry.
  EXPECT_TRUE(CookieManager::sharedManager()->verifyUserLoginCookie());
  EXPECT_FALSE(storedCookie("track").has_value());
  EXPECT_TRUE(defaults->hasObjectForKey("KELVO_SESSION"));
}

TEST_F(CookieManagerWithClock, ResponsesWithoutUsableCookiesChangeNothing) {
  // A single stored cookie with value 1 is the baseline each row must leave untouched.
  CookieManager::sharedManager()->updateCookieExpiresWithResponse(responseSetting({"KEEP=1; Path=/"}));
  struct Row {
    const char* name;
    HttpResponse response;
  };
  const std::vector<Row> rows = {
      {"no cookies", responseSetting({})},
      {"malformed header", responseSetting({"=novalue", ";;;"})},
      {"domain not covering the host", responseSetting({"KEEP=2; Path=/; Domain=other.example"})},
      {"no URL", responseSetting({"KEEP=3; Path=/"}, "")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CookieManager::sharedManager()->updateCookieExpiresWithResponse(row.response);
    auto cookies = CookieStorage::sharedHTTPCookieStorage()->cookies();
    // One cookie still valued 1 shows the row neither added nor replaced anything.
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].value, "1");
  }
}

TEST_F(CookieManagerWithClock, AReplyFullOfCookiesIsAppliedWithOneWrite) {
  setServerTimeDelta(3600);
  std::vector<std::string> headers;
  // A thousand distinct names, each made persistent by a Max-Age.
  for (int i = 0; i < 1000; ++i) headers.push_back("c" + std::to_string(i) + "=v; Path=/; Max-Age=7200");
  const std::string file = Sandbox::libraryPath() + "/Cookies/Cookies.json";
  // The directory must exist before the store's file can be watched for replacements.
  ASSERT_TRUE(Files::createDirectory(Sandbox::libraryPath() + "/Cookies").ok());
  testing::FileReplacements replacements(file);
  CookieManager::sharedManager()->updateCookieExpiresWithResponse(responseSetting(headers));
  // Waits for deferred writes so the count covers every write the reply caused.
  Files::waitForLaterWrites();
  // One replacement of the file for the whole reply, not one per cookie.
  EXPECT_EQ(replacements.count(), 1);
  // Reading the file afresh shows all 1000 cookies reached disk.
  EXPECT_EQ(CookieStorage(file).cookies().size(), 1000u);
}

TEST_F(CookieManagerWithClock, ASessionCookieExpiringIn2100IsSavedForTheNextLaunch) {
  CookieManager::sharedManager()->updateCookieExpiresWithResponse(
      responseSetting({"KELVO_SESSION=far; Path=/; Expires=Fri, 01 Jan 2100 00:00:00 GMT"}));
  CookieManager::sharedManager()->saveUserLoginCookie();
  // The entry is read through a reset standard defaults object, standing for the next launch.
  UserDefaults::resetStandardUserDefaultsForTesting();
  auto saved = HTTPCookie::cookieWithProperties(
      UserDefaults::standardUserDefaults()->dictionaryForKey(CookieManager::kSessionCookie));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->value, "far");
  // The header's expiry as seconds since 1970, unshifted.
  EXPECT_EQ(saved->expiresDate, 4102444800.0);
}

class SessionCookiesOverLoopback : public testing::SessionOverLoopback {
 protected:
  // A test that logged in logs out (its session's heart beat stops); a
  // server clock more than a day off shows the clock alert.
  void TearDown() override {
    // Logs out only when a test logged in, routing the logout reply first so the request is
    // answered.
    if (UserCenter::myUserCenter()->isLoggedIn()) {
      routeLogout();
      UserCenter::myUserCenter()->logout([](const std::shared_ptr<ServiceResultObject>&) {});
    }
    testing::closeOpenAlerts();
    testing::settleMainQueue();
  }
  // Routes the login and my-info replies, logs in, and waits for the callback; the test fails if
  // it never comes or the user center is not logged in afterwards.
  void logIn() {
    routeLogin();
    routeMyInfo();
    bool done = false;
    UserCenter::myUserCenter()->login(kAccount, kDigest,
                                      [&](const std::shared_ptr<ServiceResultObject>&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(UserCenter::myUserCenter()->isLoggedIn());
  }
  // Rebuilds the cookie saved in user defaults under that key, if the entry forms one.
  static std::optional<HTTPCookie> savedEntry(const char* name) {
    return HTTPCookie::cookieWithProperties(UserDefaults::standardUserDefaults()->dictionaryForKey(name));
  }
  // Empties the shared cookie store, leaving only what user defaults kept, as a relaunch would.
  static void forgetStore() {
    auto store = CookieStorage::sharedHTTPCookieStorage();
    for (const auto& cookie : store->cookies()) store->deleteCookie(cookie);
  }
};

TEST_F(SessionCookiesOverLoopback, LoginSavesTheSessionCookiesOnThePhonesClockAndTheNextLaunchRestoresThem) {
  setServerTimeDelta(3600);
  logIn();

  // Noon by the server's clock, an hour ahead, is 11:00 on the phone.
  for (const char* name : {"KELVO_SESSION", "JSESSIONID"}) {
    SCOPED_TRACE(name);
    auto entry = savedEntry(name);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->expiresDate, kNoonNextDay - 3600);
  }
  // The login token stays in the cookie store only.
  EXPECT_FALSE(UserDefaults::standardUserDefaults()->hasObjectForKey("UUID_TOKEN"));

  // With the store emptied, verification must rest on the saved entries, and loading must put back
  // one cookie of each name.
  forgetStore();
  auto manager = CookieManager::sharedManager();
  ASSERT_TRUE(manager->verifyUserLoginCookie());
  manager->loadUserLoginCookie();
  EXPECT_EQ(storedCookies("KELVO_SESSION").size(), 1u);
  EXPECT_EQ(storedCookies("JSESSIONID").size(), 1u);

  // Once past their expiry the saved entries no longer verify and are gone.
  RunLoop::main().advance(kNoonNextDay - 3600 - currentDate());
  // The clock now stands exactly at the saved expiry, and that is already too late: verification
  // fails and removes both entries.
  EXPECT_FALSE(manager->verifyUserLoginCookie());
  EXPECT_FALSE(UserDefaults::standardUserDefaults()->hasObjectForKey("KELVO_SESSION"));
  EXPECT_FALSE(UserDefaults::standardUserDefaults()->hasObjectForKey("JSESSIONID"));
}

TEST_F(SessionCookiesOverLoopback, AServerClockMoreThanADayAheadSavesNothing) {
  struct Row {
    const char* name;
    double delta;
    bool saved;
  };
  const Row rows[] = {
      {"server a day and more ahead", 90000, false},
      {"phone a day and more ahead", -90000, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row begins with a placeholder entry so the check can tell an overwrite from a removal.
    UserDefaults::standardUserDefaults()->setObject(Value{{"Name", "KELVO_SESSION"}}, "KELVO_SESSION");
    setServerTimeDelta(row.delta);
    // A session cookie on the loopback host, with no expiry.
    CookieStorage::sharedHTTPCookieStorage()->setCookie(*HTTPCookie::cookieWithProperties(
        Value{{"Name", "KELVO_SESSION"}, {"Value", "v"}, {"Domain", "127.0.0.1"}, {"Path", "/"}}));
    CookieManager::sharedManager()->saveUserLoginCookie();
    auto entry = savedEntry("KELVO_SESSION");
    // Saved means the entry now holds this cookie's value; a server a day or more ahead saves
    // nothing, a phone equally far ahead still saves.
    EXPECT_EQ(entry.has_value() && entry->value == "v", row.saved);
    if (!row.saved) {
      // The placeholder is not merely left stale but removed.
      EXPECT_FALSE(UserDefaults::standardUserDefaults()->hasObjectForKey("KELVO_SESSION"));
    }
  }
}

TEST_F(SessionCookiesOverLoopback, OnlyTheSitesJsessionidIsSavedWhileAnySessionCookieIs) {
  auto store = CookieStorage::sharedHTTPCookieStorage();
  auto put = [&](const char* name, const char* domain) {
    store->setCookie(
        *HTTPCookie::cookieWithProperties(Value{{"Name", name}, {"Value", domain}, {"Domain", domain}, {"Path", "/"}}));
  };
  put("JSESSIONID", "other.example");
  put("KELVO_SESSION", "other.example");
  // A JSESSIONID of another domain is not saved, while a KELVO_SESSION of that domain is.
  CookieManager::sharedManager()->saveUserLoginCookie();
  EXPECT_FALSE(UserDefaults::standardUserDefaults()->hasObjectForKey("JSESSIONID"));
  ASSERT_TRUE(savedEntry("KELVO_SESSION").has_value());

  // Once a loopback-host JSESSIONID exists, saving takes that one and its domain.
  put("JSESSIONID", "127.0.0.1");
  CookieManager::sharedManager()->saveUserLoginCookie();
  auto entry = savedEntry("JSESSIONID");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->domain, "127.0.0.1");
}

TEST_F(SessionCookiesOverLoopback, TheLoginTokenCountsOnlyWithAnExpiryStillAhead) {
  struct Row {
    const char* name;
    std::optional<double> expiresIn;
    bool exists;
  };
  const Row rows[] = {
      {"ahead", 60, true},
      {"no expiry", std::nullopt, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared first so the token from the previous row cannot count.
    CookieManager::sharedManager()->clearUserLoginCookie();
    auto token = *HTTPCookie::cookieWithProperties(
        Value{{"Name", "UUID_TOKEN"}, {"Value", "t"}, {"Domain", "127.0.0.1"}, {"Path", "/"}});
    // Without this the token stays session-only with no expiry, which existUserLoginCookie must
    // not count.
    if (row.expiresIn) {
      token.expiresDate = currentDate() + *row.expiresIn;
      token.sessionOnly = false;
    }
    CookieStorage::sharedHTTPCookieStorage()->setCookie(token);
    EXPECT_EQ(CookieManager::sharedManager()->existUserLoginCookie(), row.exists);
  }
}

}  // namespace
}  // namespace kelvo
