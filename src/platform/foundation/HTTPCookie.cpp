#include "platform/foundation/HTTPCookie.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Url.h"

namespace kelvo {
namespace {

std::string lowered(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

// A name or value that would break the Cookie header it is sent in.
bool isValidName(std::string_view name) {
  return !name.empty() &&
         std::none_of(name.begin(), name.end(), [](char c) { return isControl(c) || c == ';' || c == '='; });
}
bool isValidValue(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) { return isControl(c) || c == ';'; });
}

bool isIpLiteral(std::string_view host) {
  if (host.find(':') != std::string_view::npos) return true;
  return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) { return isDigit(c) || c == '.'; });
}

// The path a cookie gets when the response names none: the request path up to
// its last "/" (RFC 6265 5.1.4).
std::string defaultPath(const std::string& requestPath) {
  if (requestPath.empty() || requestPath.front() != '/') return "/";
  std::size_t lastSlash = requestPath.rfind('/');
  return lastSlash == 0 ? "/" : requestPath.substr(0, lastSlash);
}

bool flagFrom(const Value& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    return equalsIgnoringCase(text, "TRUE") || equalsIgnoringCase(text, "YES") || text == "1";
  }
  return false;
}

std::optional<std::string> stringFrom(const Value& properties, const char* key) {
  auto it = properties.find(key);
  if (it == properties.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<double> dateFrom(const Value& value) {
  if (value.is_object()) {
    auto it = value.find(PropertyList::kDateKey);
    if (it != value.end() && it->is_number()) return it->get<double>();
    return std::nullopt;
  }
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return HTTPCookie::parseCookieDate(value.get_ref<const std::string&>());
  return std::nullopt;
}

// A Max-Age of "0" or less expires the cookie at once; servers send it to
// delete one.
double expiryForMaxAge(long long seconds, double now) {
  return seconds <= 0 ? 0.0 : now + static_cast<double>(seconds);
}

std::optional<long long> maxAgeFrom(std::string_view text) {
  text = trimmed(text);
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit)) return std::nullopt;
  long long seconds = 0;
  for (char c : text) {
    // A century is as good as forever and keeps the sum in range.
    seconds = std::min(seconds * 10 + (c - '0'), 100LL * 365 * 24 * 3600);
  }
  return negative ? -seconds : seconds;
}

bool isCookieDateDelimiter(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte == 0x09 || (byte >= 0x20 && byte <= 0x2f) || (byte >= 0x3b && byte <= 0x40) ||
         (byte >= 0x5b && byte <= 0x60) || (byte >= 0x7b && byte <= 0x7e);
}

// Reads 1*maxDigits DIGIT at the start of `token`; the rest must not begin
// with a digit. Returns the number of digits read (0 when it does not match).
std::size_t leadingDigits(std::string_view token, std::size_t minDigits, std::size_t maxDigits, int& number) {
  std::size_t count = 0;
  number = 0;
  while (count < token.size() && isDigit(token[count])) {
    if (count == maxDigits) return 0;
    number = number * 10 + (token[count] - '0');
    ++count;
  }
  return count >= minDigits ? count : 0;
}

bool parseTime(std::string_view token, int& hour, int& minute, int& second) {
  std::array<int*, 3> parts{&hour, &minute, &second};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::size_t read = leadingDigits(token, 1, 2, *parts[i]);
    if (read == 0) return false;
    token.remove_prefix(read);
    if (i < 2) {
      if (token.empty() || token.front() != ':') return false;
      token.remove_prefix(1);
    }
  }
  return true;
}

}  // namespace

std::optional<double> HTTPCookie::parseCookieDate(std::string_view text) {
  // RFC 6265 5.1.1: take the first token that looks like a time, a day of
  // month, a month and a year, whatever their order and separators.
  static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                               "jul", "aug", "sep", "oct", "nov", "dec"};
  bool foundTime = false, foundDay = false, foundMonth = false, foundYear = false;
  int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isCookieDateDelimiter(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !isCookieDateDelimiter(text[i])) ++i;
    std::string_view token = text.substr(start, i - start);
    if (token.empty()) continue;
    int number = 0;
    if (!foundTime && parseTime(token, hour, minute, second)) {
      foundTime = true;
    } else if (!foundDay && leadingDigits(token, 1, 2, number) > 0) {
      foundDay = true;
      day = number;
    } else if (!foundMonth && token.size() >= 3 &&
               std::find(kMonths.begin(), kMonths.end(), lowered(token.substr(0, 3))) != kMonths.end()) {
      foundMonth = true;
      month =
          static_cast<int>(std::find(kMonths.begin(), kMonths.end(), lowered(token.substr(0, 3))) - kMonths.begin()) +
          1;
    } else if (!foundYear && leadingDigits(token, 2, 4, number) > 0) {
      foundYear = true;
      year = number;
    }
  }
  if (!foundTime || !foundDay || !foundMonth || !foundYear) return std::nullopt;
  if (year >= 70 && year <= 99) year += 1900;
  if (year >= 0 && year <= 69) year += 2000;
  if (day < 1 || day > 31 || year < 1601 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                   std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok()) return std::nullopt;  // 30 February
  auto days = std::chrono::sys_days(date).time_since_epoch().count();
  return static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
}

Value HTTPCookie::properties() const {
  Value properties = Value::object();
  properties["Name"] = name;
  properties["Value"] = value;
  properties["Domain"] = domain;
  properties["Path"] = path;
  if (expiresDate) properties["Expires"] = Value{{PropertyList::kDateKey, *expiresDate}};
  if (sessionOnly) properties["Discard"] = "TRUE";
  if (secure) properties["Secure"] = "TRUE";
  if (httpOnly) properties["HttpOnly"] = "TRUE";
  properties["Version"] = std::to_string(version);
  return properties;
}

std::optional<HTTPCookie> HTTPCookie::cookieWithProperties(const Value& properties) {
  if (!properties.is_object()) return std::nullopt;
  std::optional<std::string> name = stringFrom(properties, "Name");
  std::optional<std::string> value = stringFrom(properties, "Value");
  std::optional<std::string> path = stringFrom(properties, "Path");
  std::optional<std::string> domain = stringFrom(properties, "Domain");
  if (!domain || domain->empty()) {
    domain.reset();
    if (std::optional<std::string> origin = stringFrom(properties, "OriginURL")) {
      if (std::optional<Url> url = Url::parse(*origin); url && !url->host.empty()) domain = url->host;
    }
  }
  if (!name || !value || !path || !domain || !isValidName(*name) || !isValidValue(*value)) return std::nullopt;

  HTTPCookie cookie;
  cookie.name = std::move(*name);
  cookie.value = std::move(*value);
  cookie.path = std::move(*path);
  cookie.domain = lowered(*domain);
  if (auto it = properties.find("Expires"); it != properties.end()) cookie.expiresDate = dateFrom(*it);
  if (auto it = properties.find("Max-Age"); it != properties.end()) {
    std::optional<long long> maxAge;
    if (it->is_number()) {
      double seconds = it->get<double>();
      if (std::isfinite(seconds)) maxAge = static_cast<long long>(std::clamp(seconds, -1e12, 1e12));
    } else if (it->is_string()) {
      maxAge = maxAgeFrom(it->get_ref<const std::string&>());
    }
    if (maxAge) cookie.expiresDate = expiryForMaxAge(*maxAge, currentDate());
  }
  auto flag = [&](const char* key) {
    auto it = properties.find(key);
    return it != properties.end() && flagFrom(*it);
  };
  cookie.sessionOnly = flag("Discard") || !cookie.expiresDate;
  cookie.secure = flag("Secure");
  cookie.httpOnly = flag("HttpOnly");
  if (auto it = properties.find("Version"); it != properties.end()) {
    if (it->is_number_integer()) cookie.version = static_cast<int>(std::clamp<long long>(it->get<long long>(), 0, 1));
    if (it->is_string()) cookie.version = it->get_ref<const std::string&>() == "1" ? 1 : 0;
  }
  return cookie;
}

std::optional<HTTPCookie> HTTPCookie::cookieFromSetCookieHeader(std::string_view header, const Url& url, double now) {
  // RFC 6265 5.2.
  std::size_t semicolon = header.find(';');
  std::string_view pair = header.substr(0, semicolon);
  std::string_view attributes = semicolon == std::string_view::npos ? std::string_view() : header.substr(semicolon + 1);
  std::size_t equals = pair.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view name = trimmed(pair.substr(0, equals));
  std::string_view value = trimmed(pair.substr(equals + 1));
  if (!isValidName(name) || !isValidValue(value) || url.host.empty()) return std::nullopt;

  std::optional<double> expires;
  std::optional<long long> maxAge;
  std::optional<std::string> domainAttribute;
  std::optional<std::string> pathAttribute;
  bool secure = false;
  bool httpOnly = false;
  while (!attributes.empty()) {
    std::size_t end = attributes.find(';');
    std::string_view attribute = attributes.substr(0, end);
    attributes = end == std::string_view::npos ? std::string_view() : attributes.substr(end + 1);
    std::size_t attributeEquals = attribute.find('=');
    std::string_view attributeName = trimmed(attribute.substr(0, attributeEquals));
    std::string_view attributeValue =
        attributeEquals == std::string_view::npos ? std::string_view() : trimmed(attribute.substr(attributeEquals + 1));
    if (equalsIgnoringCase(attributeName, "Expires")) {
      if (std::optional<double> date = parseCookieDate(attributeValue)) expires = date;
    } else if (equalsIgnoringCase(attributeName, "Max-Age")) {
      if (std::optional<long long> seconds = maxAgeFrom(attributeValue)) maxAge = seconds;
    } else if (equalsIgnoringCase(attributeName, "Domain")) {
      std::string_view domain = attributeValue;
      if (!domain.empty() && domain.front() == '.') domain.remove_prefix(1);
      if (!domain.empty()) domainAttribute = lowered(domain);
    } else if (equalsIgnoringCase(attributeName, "Path")) {
      pathAttribute = !attributeValue.empty() && attributeValue.front() == '/' ? std::string(attributeValue)
                                                                               : defaultPath(url.path);
    } else if (equalsIgnoringCase(attributeName, "Secure")) {
      secure = true;
    } else if (equalsIgnoringCase(attributeName, "HttpOnly")) {
      httpOnly = true;
    }
  }

  HTTPCookie cookie;
  cookie.name = std::string(name);
  cookie.value = std::string(value);
  cookie.path = pathAttribute ? *pathAttribute : defaultPath(url.path);
  cookie.secure = secure;
  cookie.httpOnly = httpOnly;
  if (maxAge) {
    cookie.expiresDate = expiryForMaxAge(*maxAge, now);
  } else if (expires) {
    cookie.expiresDate = expires;
  }
  cookie.sessionOnly = !cookie.expiresDate;

  const std::string& host = url.host;
  if (!domainAttribute || *domainAttribute == host) {
    // A host-only cookie; also what Domain naming the request host itself
    // becomes for an address, which has no subdomains.
    cookie.domain = domainAttribute && !isIpLiteral(host) ? "." + host : host;
    return cookie;
  }
  // Another host may only be a parent domain of the request host; a bare
  // top-level name ("com") would reach every site under it.
  const std::string& domain = *domainAttribute;
  bool parent = host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
                host[host.size() - domain.size() - 1] == '.';
  if (!parent || isIpLiteral(host) || domain.find('.') == std::string::npos) return std::nullopt;
  cookie.domain = "." + domain;
  return cookie;
}

bool HTTPCookie::isSameCookieAs(const HTTPCookie& other) const {
  return name == other.name && path == other.path && equalsIgnoringCase(domain, other.domain);
}

bool HTTPCookie::matchesURL(const Url& url) const {
  if (secure && url.scheme != "https") return false;
  const std::string& host = url.host;
  if (host.empty()) return false;
  std::string_view cookieDomain = domain;
  bool domainCookie = !cookieDomain.empty() && cookieDomain.front() == '.';
  if (domainCookie) cookieDomain.remove_prefix(1);
  bool domainMatches = equalsIgnoringCase(host, cookieDomain);
  if (!domainMatches && domainCookie && !isIpLiteral(host) && host.size() > cookieDomain.size()) {
    std::string_view tail = std::string_view(host).substr(host.size() - cookieDomain.size() - 1);
    domainMatches = tail.front() == '.' && equalsIgnoringCase(tail.substr(1), cookieDomain);
  }
  if (!domainMatches) return false;

  // RFC 6265 5.1.4: the cookie path is the request path or a prefix of it
  // ending at a "/".
  std::string_view requestPath = url.path.empty() ? std::string_view("/") : std::string_view(url.path);
  if (requestPath == path) return true;
  if (path.empty() || requestPath.substr(0, path.size()) != path) return false;
  return path.back() == '/' || requestPath[path.size()] == '/';
}

}  // namespace kelvo
