// What every route of the demo service shares: the server's address, the
// sessions that name a request's user, the service's reply envelope, and the
// request's parameters read alike from the query, a form body or the text
// parts of a multipart body. A value made once by the demo service and
// lent to each domain's routes; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"
#include "support/RecordedRequest.h"
#include "support/Reply.h"

namespace kelvo::demo {

class DemoStore;

// `text` safe inside an HTML page's text or a quoted attribute.
std::string escapeHtml(std::string_view text);

struct DemoContext {
  // "http://127.0.0.1:PORT", without a trailing "/".
  std::string baseUrl;
  // The id of the user the demo account logs in as, whose defaults a
  // record that names no user takes.
  std::string demoUserId;
  // The store whose sessions (DemoAccounts.h) name the requests' users.
  const DemoStore* sessions = nullptr;

  // The cookie the service's login sets to the session's token.
  static constexpr const char* kSessionCookie = "KELVO_SESSION";
  // The service's answer to a logged-out client for what needs a user.
  static constexpr const char* kLoggedOutDetail = "请先登录";

  // Stored records name the server's address as "${baseUrl}": the port may
  // change between runs on one sandbox.
  static constexpr const char* kBaseUrlMark = "${baseUrl}";

  // baseUrl followed by `pathAndQuery` (which starts with "/").
  std::string url(std::string_view pathAndQuery) const;
  // `url` with this server's address put back as kBaseUrlMark, to store.
  std::string stored(std::string_view url) const;

  // The user a request acts for: the one its session cookie names. A
  // request without a valid session is answered as the service answers a
  // logged-out client: this throws that reply (loggedOut()), which the
  // server sends, and a hold the handler had takes back what it wrote.
  std::string userOf(const testing::RecordedRequest& request) const;
  // The same for what anyone may see or do: empty for a logged-out request.
  std::string viewerOf(const testing::RecordedRequest& request) const;
  // The device a request comes from: the vendor identifier in the client's
  // identity header ("KX-UA", else "User-Agent": nine fields joined by
  // "_", the eighth the identifier); empty when there is none. What a
  // logged-out client makes is its device's alone.
  static std::string deviceOf(const testing::RecordedRequest& request);
  // The refusal of a request that needs a logged-in user.
  testing::Reply loggedOut() const;

  // {"result":{"resultCode":{"code":0,"detail":"ok"},"value":value}}, with
  // kBaseUrlMark filled in.
  testing::Reply ok(const Value& value) const;
  // The service's refusal: {"result":{"resultCode":{"code":code,"detail":detail}}},
  // a 200 reply as the service sends it.
  testing::Reply failure(long code, std::string_view detail) const;
  // `body` as JSON with kBaseUrlMark filled in.
  testing::Reply json(const Value& body) const;

  // The parameter `name` from the query, else the form body, else a
  // multipart part without a file name; nullopt when absent.
  static std::optional<std::string> param(const testing::RecordedRequest& request, std::string_view name);
  // Every value of the parameter `name`, the query's then the form body's,
  // in the order sent (a parameter the client repeats).
  static std::vector<std::string> params(const testing::RecordedRequest& request, std::string_view name);
  // The same, `fallback` when absent.
  static std::string text(const testing::RecordedRequest& request, std::string_view name,
                          std::string_view fallback = "");
  // The parameter as a whole number; `fallback` when absent or not one.
  static long long number(const testing::RecordedRequest& request, std::string_view name, long long fallback);
};

}  // namespace kelvo::demo
