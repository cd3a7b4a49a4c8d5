#include "platform/foundation/CookieStorage.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"

namespace kelvo {

namespace {

// The shared store; made on first use, dropped by the test reset. Never
// destroyed, like the mutex: the network thread may still ask for it while
// the process's statics go.
struct SharedStore {
  std::mutex mutex;
  std::shared_ptr<CookieStorage> instance;  // guarded by mutex
};

SharedStore& sharedStore() {
  static auto* store = new SharedStore;
  return *store;
}

}  // namespace

std::shared_ptr<CookieStorage> CookieStorage::sharedHTTPCookieStorage() {
  SharedStore& shared = sharedStore();
  std::lock_guard lock(shared.mutex);
  if (!shared.instance) {
    shared.instance = std::make_shared<CookieStorage>(Sandbox::libraryPath() + "/Cookies/Cookies.json");
  }
  return shared.instance;
}

void CookieStorage::resetSharedHTTPCookieStorageForTesting() {
  SharedStore& shared = sharedStore();
  std::lock_guard lock(shared.mutex);
  shared.instance.reset();
}

CookieStorage::CookieStorage(std::string filePath) : filePath_(std::move(filePath)) {}

void CookieStorage::setCookie(const HTTPCookie& cookie) {
  std::lock_guard lock(mutex_);
  loadLocked();
  dropExpiredLocked(currentDate());
  storeLocked(cookie);
  persistLocked();
}

void CookieStorage::setCookies(const std::vector<HTTPCookie>& cookies) {
  std::lock_guard lock(mutex_);
  loadLocked();
  dropExpiredLocked(currentDate());
  for (const HTTPCookie& cookie : cookies) storeLocked(cookie);
  persistLocked();
}

void CookieStorage::deleteCookie(const HTTPCookie& cookie) {
  std::lock_guard lock(mutex_);
  loadLocked();
  std::erase_if(cookies_, [&](const HTTPCookie& stored) { return stored.isSameCookieAs(cookie); });
  dropExpiredLocked(currentDate());
  persistLocked();
}

std::vector<HTTPCookie> CookieStorage::cookies() {
  std::lock_guard lock(mutex_);
  loadLocked();
  if (dropExpiredLocked(currentDate())) persistLocked();
  return cookies_;
}

std::vector<HTTPCookie> CookieStorage::cookiesForURL(const std::string& urlText) {
  std::vector<HTTPCookie> matching;
  {
    std::lock_guard lock(mutex_);
    loadLocked();
    if (dropExpiredLocked(currentDate())) persistLocked();
    // Every request asks, most with no cookie stored at all: the URL is
    // read only when there is a cookie to match it against.
    if (cookies_.empty()) return {};
    std::optional<Url> url = Url::parse(urlText);
    if (!url) return {};
    for (const HTTPCookie& cookie : cookies_) {
      if (cookie.matchesURL(*url)) matching.push_back(cookie);
    }
  }
  // RFC 6265 5.4: longer paths first; the stable sort keeps older cookies
  // first among equal paths.
  std::stable_sort(matching.begin(), matching.end(),
                   [](const HTTPCookie& a, const HTTPCookie& b) { return a.path.size() > b.path.size(); });
  return matching;
}

void CookieStorage::setCookiesFromResponseHeaders(const std::vector<std::string>& setCookieHeaders,
                                                  const std::string& urlText) {
  std::optional<Url> url = Url::parse(urlText);
  if (!url) return;
  std::lock_guard lock(mutex_);
  loadLocked();
  double now = currentDate();
  dropExpiredLocked(now);
  for (const std::string& header : setCookieHeaders) {
    if (std::optional<HTTPCookie> cookie = HTTPCookie::cookieFromSetCookieHeader(header, *url, now)) {
      storeLocked(*cookie);
    }
  }
  persistLocked();
}

std::string CookieStorage::cookieHeaderForURL(const std::string& url) {
  std::string header;
  for (const HTTPCookie& cookie : cookiesForURL(url)) {
    if (!header.empty()) header += "; ";
    header += cookie.name + "=" + cookie.value;
  }
  return header;
}

void CookieStorage::loadLocked() {
  if (loaded_) return;
  loaded_ = true;
  lastWritten_ = Value::array().dump(1);
  if (filePath_.empty()) return;
  // What an earlier store handed to the writer is on the disk first.
  Files::waitForLaterWrite(filePath_);
  Files::removeLeftoverTemporaryFiles(filePath_);
  if (!Files::exists(filePath_)) return;
  Result<std::string> text = Files::readText(filePath_);
  if (!text) {
    std::cerr << "CookieStorage: cannot read " << filePath_ << ": " << text.error().description << "\n";
    return;
  }
  lastWritten_.clear();
  Result<Value> read = JsonText::parse(*text);
  const Value stored = read ? std::move(read).value() : Value();
  if (!stored.is_array()) {
    // A damaged file costs the saved cookies, never the launch; the next
    // change writes a good file over it.
    std::cerr << "CookieStorage: ignoring corrupt cookie file " << filePath_ << "\n";
    return;
  }
  std::size_t skipped = 0;
  for (const Value& properties : stored) {
    std::optional<HTTPCookie> cookie = HTTPCookie::cookieWithProperties(properties);
    if (!cookie || cookie->sessionOnly) {
      ++skipped;
      continue;
    }
    storeLocked(*cookie);
  }
  if (skipped > 0) std::cerr << "CookieStorage: skipped " << skipped << " invalid cookies in " << filePath_ << "\n";
  lastWritten_ = *text;
}

bool CookieStorage::dropExpiredLocked(double now) {
  return std::erase_if(cookies_, [now](const HTTPCookie& cookie) { return cookie.isExpired(now); }) > 0;
}

bool CookieStorage::storeLocked(HTTPCookie cookie) {
  // A server may send any bytes; the cookie file is JSON, whose writer
  // refuses text that is not UTF-8.
  for (const std::string* text : {&cookie.name, &cookie.value, &cookie.domain, &cookie.path}) {
    if (!Text::isValidUtf8(*text)) {
      std::cerr << "CookieStorage: refusing a cookie whose name, value, domain or path is not UTF-8\n";
      return false;
    }
  }
  // Hosts are case-insensitive; the stored form is lower-case.
  std::transform(cookie.domain.begin(), cookie.domain.end(), cookie.domain.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto same = std::find_if(cookies_.begin(), cookies_.end(),
                           [&](const HTTPCookie& stored) { return stored.isSameCookieAs(cookie); });
  if (cookie.isExpired(currentDate())) {
    // How a server deletes a cookie.
    if (same != cookies_.end()) cookies_.erase(same);
  } else if (same != cookies_.end()) {
    *same = std::move(cookie);
  } else {
    cookies_.push_back(std::move(cookie));
  }
  return true;
}

void CookieStorage::persistLocked() {
  if (filePath_.empty()) return;
  Value persistent = Value::array();
  for (const HTTPCookie& cookie : cookies_) {
    if (!cookie.sessionOnly) persistent.push_back(cookie.properties());
  }
  std::string text = persistent.dump(1);
  // Session cookies come and go without touching the disk.
  if (text == lastWritten_ && !writeFailed_->exchange(false)) return;
  // The session cookies of a login live here: only the owner may read them.
  // The writer waits for the disk; a reply that sets a cookie does not.
  Files::writeLater(filePath_, Bytes(text.begin(), text.end()), true,
                    [path = filePath_, failed = writeFailed_](const Error& error) {
                      failed->store(true);
                      std::cerr << "CookieStorage: cannot write " << path << ": " << error.description << "\n";
                    });
  lastWritten_ = std::move(text);
}

}  // namespace kelvo
