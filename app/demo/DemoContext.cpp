/*
 * Gives the demo routes their shared request and reply helpers. The session cookie is resolved to
 * a user through the sessions store, and userOf() throws the logged-out reply so a handler can
 * stop early. Stored URLs replace the server's address with kBaseUrlMark, and json() puts the
 * current address back into each reply body, so stored records survive a port change. Parameters
 * are read in one fixed order from the query, then the form body, then the multipart text parts.
 * number() and text() fall back to a given value instead of failing.
 */
#include "DemoContext.h"

#include <charconv>

#include "DemoAccounts.h"
#include "DemoRecords.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  // The next search starts after the inserted text, so a replacement that itself contains `from`
  // is not expanded again.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

std::string escapeHtml(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '&': escaped += "&amp;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string DemoContext::viewerOf(const testing::RecordedRequest& request) const {
  const auto token = request.cookie(kSessionCookie);
  // A request with no cookie, or a context with no store, reads as logged out.
  if (!token || !sessions) return {};
  return sessionUser(*sessions, *token);
}

std::string DemoContext::userOf(const testing::RecordedRequest& request) const {
  std::string user = viewerOf(request);
  // The thrown value is the reply itself, so the route's code after this line never runs for a
  // logged-out request.
  if (user.empty()) throw loggedOut();
  return user;
}

std::string DemoContext::deviceOf(const testing::RecordedRequest& request) {
  constexpr std::size_t kFields = 9;
  constexpr std::size_t kDeviceField = 7;
  // "KX-UA" wins when both headers are present.
  const auto identity = request.header("KX-UA") ? request.header("KX-UA") : request.header("User-Agent");
  if (!identity) return {};
  std::vector<std::string_view> fields;
  // The text is split at every '_', and neighbouring underscores yield empty fields. For example,
  // "a_b_c_d_e_f_g_DEV_i" gives nine fields, and index 7 is "DEV".
  for (std::string_view rest = *identity;;) {
    const auto mark = rest.find('_');
    fields.push_back(rest.substr(0, mark));
    if (mark == std::string_view::npos) break;
    rest.remove_prefix(mark + 1);
  }
  // Any count other than nine, including a header with no '_' at all (one field), gives no device.
  if (fields.size() != kFields) return {};
  return std::string(fields[kDeviceField]);
}

testing::Reply DemoContext::loggedOut() const { return failure(kRefusedCode, kLoggedOutDetail); }

std::string DemoContext::url(std::string_view pathAndQuery) const { return baseUrl + std::string(pathAndQuery); }

std::string DemoContext::stored(std::string_view url) const {
  // Only a URL that begins with this server's address is rewritten. For example, baseUrl +
  // "/img/1.png" becomes "${baseUrl}/img/1.png", and any other URL is stored as given.
  if (url.starts_with(baseUrl)) return kBaseUrlMark + std::string(url.substr(baseUrl.size()));
  return std::string(url);
}

testing::Reply DemoContext::json(const Value& body) const {
  testing::Reply reply = testing::Reply::json(body);
  // The mark is replaced in the serialized text, so it is filled in wherever it appears in the
  // body.
  reply.body = replaceAll(std::move(reply.body), kBaseUrlMark, baseUrl);
  return reply;
}

testing::Reply DemoContext::ok(const Value& value) const {
  return json(Value{{"result", {{"resultCode", {{"code", 0}, {"detail", "ok"}}}, {"value", value}}}});
}

testing::Reply DemoContext::failure(long code, std::string_view detail) const {
  return json(Value{{"result", {{"resultCode", {{"code", code}, {"detail", detail}}}}}});
}

std::optional<std::string> DemoContext::param(const testing::RecordedRequest& request, std::string_view name) {
  if (auto value = request.queryParam(name)) return value;
  if (auto value = request.formField(name)) return value;
  for (const auto& part : request.parts) {
    // Parts carrying a file name are skipped, so an upload never answers for a text parameter.
    if (part.name == name && part.filename.empty()) return part.data;
  }
  return std::nullopt;
}

std::vector<std::string> DemoContext::params(const testing::RecordedRequest& request, std::string_view name) {
  std::vector<std::string> values;
  // Only the query and the form body are read here, unlike param(), so values from multipart parts
  // are not returned.
  for (const auto* pairs : {&request.queryParams, &request.formFields}) {
    for (const auto& [key, value] : *pairs) {
      if (key == name) values.push_back(value);
    }
  }
  return values;
}

std::string DemoContext::text(const testing::RecordedRequest& request, std::string_view name,
                              std::string_view fallback) {
  auto value = param(request, name);
  return value ? std::move(*value) : std::string(fallback);
}

long long DemoContext::number(const testing::RecordedRequest& request, std::string_view name, long long fallback) {
  const auto value = param(request, name);
  // An empty value counts as absent.
  if (!value || value->empty()) return fallback;
  long long number = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
  // from_chars takes no leading '+' or spaces. Trailing text ("12a") or a value out of range for
  // long long also gives the fallback; "-3" gives -3.
  if (error != std::errc() || end != value->data() + value->size()) return fallback;
  return number;
}

}  // namespace kelvo::demo
