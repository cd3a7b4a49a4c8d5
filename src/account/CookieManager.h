// Keeps the server's login session across launches: saves the session
// cookies ("KELVO_SESSION", the site's "JSESSIONID") in user defaults at
// login, puts them back at start-up, judges whether a stored session is still
// good, moves the expiry of every cookie the server sends onto the phone's
// clock, and deletes the session cookies at logout. "UUID_TOKEN" stays in the
// shared cookie store only. One process-wide instance (sharedManager),
// created on first use and kept until the process ends; it follows the
// session's login and logout notifications. Main thread.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace kelvo {

struct HTTPCookie;
struct HttpResponse;

class CookieManager : public std::enable_shared_from_this<CookieManager> {
 public:
  static constexpr const char* kLoginTokenCookie = "UUID_TOKEN";
  static constexpr const char* kSessionCookie = "KELVO_SESSION";
  static constexpr const char* kSiteSessionCookie = "JSESSIONID";
  static constexpr const char* kMasterCookie = "daren";
  // A server clock further ahead than this (strictly) disables saving and
  // restoring the session cookies.
  static constexpr double kMaxServerAheadSeconds = 86400;

  static std::shared_ptr<CookieManager> sharedManager();

  // True when the store holds a "UUID_TOKEN" whose expiry is later than now
  // (the first one found decides; one without an expiry answers false).
  bool existUserLoginCookie() const;
  // Deletes every expired cookie from the store and judges the session:
  // true when none of its own cookies ("UUID_TOKEN", "KELVO_SESSION",
  // "JSESSIONID") had expired and each saved entry is absent, carries no
  // expiry or expires later than now. Otherwise removes the saved entries and
  // answers false. Expired cookies of other names or sites are deleted but do
  // not count: they say nothing about this session.
  bool verifyUserLoginCookie();
  // Saves the properties of every "KELVO_SESSION" (any domain) and of the
  // site host's "JSESSIONID" under their names; with the server clock more
  // than a day ahead, removes the saved entries instead.
  void saveUserLoginCookie();
  // Puts the saved entries back into the store; nothing with the server
  // clock more than a day ahead.
  void loadUserLoginCookie();
  // Deletes every "UUID_TOKEN", "KELVO_SESSION" and "JSESSIONID" cookie of
  // any domain and the saved entries.
  void clearUserLoginCookie();
  // Parses the Set-Cookie headers of `response` for its URL and puts each
  // cookie into the shared cookie store with its expiry date minus the
  // server clock difference, replacing the cookie of the same name, domain
  // and path. A cookie without an expiry date stays a session cookie; one
  // whose corrected expiry has passed deletes its namesake. A response
  // without cookies, or without a valid URL, changes nothing.
  void updateCookieExpiresWithResponse(const HttpResponse& response);
  // Stores "daren" = "0" or "1" for the site host, path "/mobile/",
  // expiring 365 days from now.
  void setIsMasterCookie(bool isMaster);

 private:
  CookieManager() = default;
  void subscribe();

  static void clearCookiesByNames(std::initializer_list<const char*> names);
  // Calls `block` for each cookie of a copy of the store's list, stopping
  // when it answers true.
  static void handleCookiesUsingBlock(const std::function<bool(const HTTPCookie& cookie)>& block);
  static void removeSavedEntries();
};

}  // namespace kelvo
