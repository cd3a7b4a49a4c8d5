// Keeps the session cookies the server sets. For now: every cookie of a JSON
// reply is stored again with its expiry moved onto the phone's clock by the
// server clock difference, so a session ends when the server says it does.
// One process-wide instance (sharedManager), created on first use and kept
// until the process ends. Main thread.
#pragma once

#include <memory>

namespace kelvo {

struct HttpResponse;

class CookieManager {
 public:
  static std::shared_ptr<CookieManager> sharedManager();

  // Parses the Set-Cookie headers of `response` for its URL and puts each
  // cookie into the shared cookie store with its expiry date minus the
  // server clock difference, replacing the cookie of the same name, domain
  // and path. A cookie without an expiry date stays a session cookie; one
  // whose corrected expiry has passed deletes its namesake. A response
  // without cookies, or without a valid URL, changes nothing.
  void updateCookieExpiresWithResponse(const HttpResponse& response);

 private:
  CookieManager() = default;
};

}  // namespace kelvo
