#include "account/CookieManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/util/CommonUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/net/HttpResponse.h"

namespace kelvo {
namespace {

// Makes the server's clock `seconds` ahead of the phone's, as a server time
// reply does.
void setServerTimeDelta(double seconds) { CommonUtil::updateServerTimeDelta((currentDate() + seconds) * 1000); }

constexpr const char* kLoginUrl = "http://site.kelvo.example/mobile/login.json";
// 12:00 UTC on the day after the manual clock's start (1.7e9 s).
constexpr double kNoonNextDay = 1700049600;

HttpResponse responseSetting(std::vector<std::string> cookies, std::string url = kLoginUrl) {
  HttpResponse response;
  response.url = std::move(url);
  response.statusCode = 200;
  for (auto& cookie : cookies) response.headers.emplace_back("Set-Cookie", std::move(cookie));
  return response;
}

std::optional<HTTPCookie> storedCookie(const std::string& name) {
  for (const auto& cookie : CookieStorage::sharedHTTPCookieStorage()->cookies()) {
    if (cookie.name == name) return cookie;
  }
  return std::nullopt;
}

class CookieManagerWithClock : public ::testing::Test {
 protected:
  void SetUp() override { installManualClock(); }
};

TEST_F(CookieManagerWithClock, ReplyCookiesAreStoredWithTheirExpiryOnThePhonesClock) {
  struct Row {
    const char* name;
    double delta;  // server clock minus phone clock
    std::string header;
    std::optional<double> expires;
  };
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
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    setServerTimeDelta(row.delta);
    CookieManager::sharedManager()->updateCookieExpiresWithResponse(responseSetting({row.header}));
    const std::string name = row.header.substr(0, row.header.find('='));
    auto cookie = storedCookie(name);
    ASSERT_TRUE(cookie.has_value());
    EXPECT_EQ(cookie->value, row.header.substr(name.size() + 1, 1));
    EXPECT_EQ(cookie->domain, "site.kelvo.example");
    EXPECT_EQ(cookie->expiresDate, row.expires);
    EXPECT_EQ(cookie->sessionOnly, !row.expires.has_value());
  }
}

TEST_F(CookieManagerWithClock, AnExpiryThatMovesIntoThePastDeletesTheStoredCookie) {
  const std::string header = "KELVO_SESSION=old; Path=/; Expires=Wed, 15 Nov 2023 12:00:00 GMT";
  CookieManager::sharedManager()->updateCookieExpiresWithResponse(responseSetting({header}));
  ASSERT_TRUE(storedCookie("KELVO_SESSION").has_value());
  // A server clock more than a day ahead puts that noon in the phone's past.
  setServerTimeDelta(90000);
  CookieManager::sharedManager()->updateCookieExpiresWithResponse(responseSetting({header}));
  EXPECT_FALSE(storedCookie("KELVO_SESSION").has_value());
}

TEST_F(CookieManagerWithClock, ResponsesWithoutUsableCookiesChangeNothing) {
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
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].value, "1");
  }
}

}  // namespace
}  // namespace kelvo
