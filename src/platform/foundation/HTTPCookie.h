// One HTTP cookie, a plain value: what the cookie store keeps and what
// `properties()` / `cookieWithProperties` exchange in the platform's
// dictionary form (keys "Name", "Value", "Domain", "Path", "Expires",
// "Discard", "Secure", "HttpOnly", "Version"). Thread-safe as a value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace kelvo {

struct Url;

struct HTTPCookie {
  std::string name;
  std::string value;
  // Lower-cased. A leading dot makes a domain cookie, sent to the domain and
  // every subdomain; without it the cookie goes to that host only.
  std::string domain;
  std::string path;
  // Seconds since 1970 UTC; nullopt for a cookie that ends with the session.
  std::optional<double> expiresDate;
  // Kept in memory only, never written to disk.
  bool sessionOnly = true;
  bool secure = false;
  bool httpOnly = false;
  int version = 0;

  // "Expires" is a date object {"NSDate": seconds}; "Discard", "Secure" and
  // "HttpOnly" are "TRUE" when set and absent otherwise; "Version" is text.
  Value properties() const;

  // The cookie the dictionary describes, or nullopt when "Name", "Value",
  // "Path" or both "Domain" and a valid "OriginURL" (whose host stands in
  // for a missing domain) are missing, or the name or value holds characters
  // a Cookie header cannot carry. "Expires" is a date object, seconds since
  // 1970 or a cookie date text; "Max-Age" (seconds from now) wins over it.
  // "Discard", "Secure", "HttpOnly": "TRUE", "YES", "1" or true. A cookie
  // without an expiry date, or with "Discard", is session-only.
  static std::optional<HTTPCookie> cookieWithProperties(const Value& properties);

  // The cookie a Set-Cookie header value sets for a response from `url`, or
  // nullopt when the header is malformed or its Domain does not cover the
  // host of `url`. `now` (seconds since 1970) dates a Max-Age. Expired
  // cookies are returned: they tell the store to delete.
  static std::optional<HTTPCookie> cookieFromSetCookieHeader(std::string_view header, const Url& url, double now);

  // The date a cookie date text stands for ("Sun, 06 Nov 1994 08:49:37 GMT",
  // "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"...), read
  // as leniently as browsers do; always UTC.
  static std::optional<double> parseCookieDate(std::string_view text);

  bool isExpired(double now) const { return expiresDate && *expiresDate <= now; }
  // Same name, domain and path: one replaces the other in a store.
  bool isSameCookieAs(const HTTPCookie& other) const;
  // Whether a request to `url` carries the cookie (domain, path and scheme;
  // expiry is the caller's).
  bool matchesURL(const Url& url) const;

  bool operator==(const HTTPCookie&) const = default;
};

}  // namespace kelvo
