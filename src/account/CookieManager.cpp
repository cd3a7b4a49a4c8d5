#include "account/CookieManager.h"

#include <optional>
#include <string>
#include <vector>

#include "account/session/UserCenter.h"
#include "foundation/util/CommonUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/ServerConfig.h"

namespace kelvo {
namespace {

constexpr double kOneYearSeconds = 31536000;

std::string siteHost() {
  const auto url = Url::parse(ServerConfig::shared()->siteURL());
  return url ? url->host : "";
}

// A saved entry is good when absent, without expiry, or not yet expired.
bool savedEntryIsGood(const UserDefaults& defaults, const char* key, double now) {
  const Value entry = defaults.dictionaryForKey(key);
  if (!entry.is_object()) return true;
  const auto cookie = HTTPCookie::cookieWithProperties(entry);
  return !cookie || !cookie->expiresDate || *cookie->expiresDate > now;
}

bool isSessionCookieName(const std::string& name) {
  return name == CookieManager::kLoginTokenCookie || name == CookieManager::kSessionCookie ||
         name == CookieManager::kSiteSessionCookie;
}

}  // namespace

std::shared_ptr<CookieManager> CookieManager::sharedManager() {
  static const std::shared_ptr<CookieManager> instance = [] {
    std::shared_ptr<CookieManager> manager(new CookieManager());
    manager->subscribe();
    return manager;
  }();
  return instance;
}

void CookieManager::subscribe() {
  auto center = NotificationCenter::defaultCenter();
  std::weak_ptr<CookieManager> weak = weak_from_this();
  center->addObserver(this, UserCenter::kUserDidLoginNotification, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->saveUserLoginCookie();
  });
  center->addObserver(this, UserCenter::kUserDidLogoutNotification, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->clearUserLoginCookie();
  });
}

bool CookieManager::existUserLoginCookie() const {
  const double now = currentDate();
  bool exists = false;
  handleCookiesUsingBlock([&](const HTTPCookie& cookie) {
    if (cookie.name != kLoginTokenCookie) return false;
    exists = cookie.expiresDate && *cookie.expiresDate > now;
    return true;
  });
  return exists;
}

bool CookieManager::verifyUserLoginCookie() {
  const double now = currentDate();
  bool expired = false;
  auto store = CookieStorage::sharedHTTPCookieStorage();
  // Every expired cookie leaves the store, but only the session's own judge
  // the session: a stale cookie of another site says nothing about it.
  handleCookiesUsingBlock([&](const HTTPCookie& cookie) {
    if (!cookie.isExpired(now)) return false;
    store->deleteCookie(cookie);
    if (isSessionCookieName(cookie.name)) expired = true;
    return false;
  });
  auto defaults = UserDefaults::standardUserDefaults();
  if (!expired && savedEntryIsGood(*defaults, kSessionCookie, now) &&
      savedEntryIsGood(*defaults, kSiteSessionCookie, now)) {
    return true;
  }
  removeSavedEntries();
  return false;
}

void CookieManager::saveUserLoginCookie() {
  if (CommonUtil::getServerTimeDelta() > kMaxServerAheadSeconds) {
    removeSavedEntries();
    return;
  }
  auto defaults = UserDefaults::standardUserDefaults();
  const std::string host = siteHost();
  handleCookiesUsingBlock([&](const HTTPCookie& cookie) {
    if (cookie.name == kSessionCookie || (cookie.name == kSiteSessionCookie && cookie.domain == host)) {
      defaults->setObject(cookie.properties(), cookie.name);
    }
    return false;
  });
  defaults->synchronize();
}

void CookieManager::loadUserLoginCookie() {
  if (CommonUtil::getServerTimeDelta() > kMaxServerAheadSeconds) return;
  auto defaults = UserDefaults::standardUserDefaults();
  auto store = CookieStorage::sharedHTTPCookieStorage();
  for (const char* key : {kSessionCookie, kSiteSessionCookie}) {
    const Value entry = defaults->dictionaryForKey(key);
    if (!entry.is_object()) continue;
    if (auto cookie = HTTPCookie::cookieWithProperties(entry)) store->setCookie(*cookie);
  }
}

void CookieManager::clearUserLoginCookie() {
  clearCookiesByNames({kLoginTokenCookie, kSessionCookie, kSiteSessionCookie});
  removeSavedEntries();
}

void CookieManager::updateCookieExpiresWithResponse(const HttpResponse& response) {
  const auto headers = response.headerValues("Set-Cookie");
  if (headers.empty()) return;
  const auto url = Url::parse(response.url);
  if (!url) return;
  const double now = currentDate();
  const double delta = CommonUtil::getServerTimeDelta();
  std::vector<HTTPCookie> cookies;
  for (const auto& header : headers) {
    std::optional<HTTPCookie> cookie = HTTPCookie::cookieFromSetCookieHeader(header, *url, now);
    if (!cookie) continue;
    // The server dates its cookies by its own clock; the same instant on the
    // phone's clock is that date minus the difference.
    if (cookie->expiresDate) *cookie->expiresDate -= delta;
    cookies.push_back(std::move(*cookie));
  }
  // One write for the whole reply, however many cookies it sets.
  CookieStorage::sharedHTTPCookieStorage()->setCookies(cookies);
}

void CookieManager::setIsMasterCookie(bool isMaster) {
  HTTPCookie cookie;
  cookie.name = kMasterCookie;
  cookie.value = isMaster ? "1" : "0";
  cookie.domain = siteHost();
  cookie.path = "/mobile/";
  cookie.expiresDate = currentDate() + kOneYearSeconds;
  cookie.sessionOnly = false;
  CookieStorage::sharedHTTPCookieStorage()->setCookie(cookie);
}

void CookieManager::clearCookiesByNames(std::initializer_list<const char*> names) {
  auto store = CookieStorage::sharedHTTPCookieStorage();
  handleCookiesUsingBlock([&](const HTTPCookie& cookie) {
    for (const char* name : names) {
      if (cookie.name == name) {
        store->deleteCookie(cookie);
        break;
      }
    }
    return false;
  });
}

void CookieManager::handleCookiesUsingBlock(const std::function<bool(const HTTPCookie& cookie)>& block) {
  const std::vector<HTTPCookie> cookies = CookieStorage::sharedHTTPCookieStorage()->cookies();
  for (const auto& cookie : cookies) {
    if (block(cookie)) return;
  }
}

void CookieManager::removeSavedEntries() {
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->removeObjectForKey(kSiteSessionCookie);
  defaults->removeObjectForKey(kSessionCookie);
  defaults->synchronize();
}

}  // namespace kelvo
