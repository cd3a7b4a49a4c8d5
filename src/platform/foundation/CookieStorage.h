// The system cookie store: the cookies responses set and requests carry.
// `sharedHTTPCookieStorage()` is the process-wide store, kept in
// Library/Cookies/Cookies.json of the sandbox so that persistent cookies
// outlive a launch (session-only cookies stay in memory). The file is read on
// first use and rewritten atomically on every change that touches it. A
// cookie whose name, value, domain or path is not UTF-8 text is refused with
// a line on stderr: the file is JSON, which holds text only.
// Thread-safe: the HTTP client's network thread reads and writes it too.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/HTTPCookie.h"

namespace kelvo {

class CookieStorage {
 public:
  static std::shared_ptr<CookieStorage> sharedHTTPCookieStorage();
  // Drops the shared store (every change is handed to the sandbox's writer);
  // the next sharedHTTPCookieStorage() reads the file of the sandbox then
  // current, once those writes are made.
  static void resetSharedHTTPCookieStorageForTesting();

  // A store kept in `filePath` (memory only when empty). Reads nothing yet.
  explicit CookieStorage(std::string filePath);

  // Stores `cookie`, replacing one with the same name, domain and path (which
  // keeps its place in the sending order). An expired cookie only deletes its
  // namesake.
  void setCookie(const HTTPCookie& cookie);
  // Stores each of `cookies` as setCookie does, writing the file once.
  void setCookies(const std::vector<HTTPCookie>& cookies);
  // Removes the cookie with the same name, domain and path, if any.
  void deleteCookie(const HTTPCookie& cookie);
  // Every unexpired cookie, oldest first.
  std::vector<HTTPCookie> cookies();
  // The unexpired cookies a request to `url` carries: the host is the
  // cookie's domain or, for a domain cookie, a subdomain of it; the cookie
  // path is a "/"-bounded prefix of the URL path; secure cookies only over
  // https. Longer paths first, then oldest first. Empty for an invalid URL.
  std::vector<HTTPCookie> cookiesForURL(const std::string& url);
  // Stores the cookies of a response from `url`, one Set-Cookie header value
  // each (RFC 6265), writing the file once; malformed values and cookies for
  // a domain that does not cover the host are dropped.
  void setCookiesFromResponseHeaders(const std::vector<std::string>& setCookieHeaders, const std::string& url);
  // The value of a request's "Cookie" header for `url` ("a=1; b=2", in the
  // order of cookiesForURL); empty when no cookie applies.
  std::string cookieHeaderForURL(const std::string& url);

 private:
  // Requires mutex_ held.
  void loadLocked();
  bool dropExpiredLocked(double now);
  // False (and a line on stderr) for a cookie the file cannot hold.
  bool storeLocked(HTTPCookie cookie);
  void persistLocked();

  std::mutex mutex_;
  const std::string filePath_;
  bool loaded_ = false;              // guarded by mutex_
  std::vector<HTTPCookie> cookies_;  // guarded by mutex_; oldest first
  std::string lastWritten_;          // guarded by mutex_; the file's contents
  // Set by the writer when a write failed: the next change writes again even
  // when its text is the same.
  std::shared_ptr<std::atomic<bool>> writeFailed_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace kelvo
