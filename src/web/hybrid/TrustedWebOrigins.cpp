#include "web/hybrid/TrustedWebOrigins.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIWebView.h"

namespace kelvo {
namespace {

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  std::string item;
  for (char c : text + ",") {
    if (c == ',' || c == ' ') {
      if (!item.empty()) out.push_back(item);
      item.clear();
    } else {
      item.push_back(c);
    }
  }
  return out;
}

bool startsWithFolder(const std::string& url, const std::string& folder) {
  const std::string prefix = "file://" + folder + "/";
  // A ".." would leave the folder.
  return url.rfind(prefix, 0) == 0 && url.find("/..", prefix.size() - 1) == std::string::npos;
}

}  // namespace

std::string TrustedWebOrigins::originOf(const std::string& url) {
  const auto colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") return {};
  const auto start = colon + 3;
  auto end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // No user information: "http://site@evil" is evil's origin.
  if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  std::transform(authority.begin(), authority.end(), authority.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (authority.empty()) return {};
  if (scheme == "http" && authority.size() > 3 && authority.ends_with(":80")) authority.resize(authority.size() - 3);
  if (scheme == "https" && authority.size() > 4 && authority.ends_with(":443")) authority.resize(authority.size() - 4);
  return scheme + "://" + authority;
}

std::string TrustedWebOrigins::siteURL() { return ServerConfig::shared()->siteURL(); }

std::vector<std::string> TrustedWebOrigins::webOrigins() {
  std::vector<std::string> origins;
  auto add = [&](const std::string& url) {
    std::string origin = originOf(url);
    if (!origin.empty() && std::find(origins.begin(), origins.end(), origin) == origins.end()) {
      origins.push_back(origin);
    }
  };
  add(siteURL());
  if (const char* env = std::getenv(kEnvironmentVariable); env && *env) {
    for (const auto& item : splitList(env)) add(item);
  } else {
    Value configured = Bundle::mainBundle()->objectForInfoDictionaryKey(kInfoKey);
    if (configured.is_array()) {
      for (const auto& item : configured) {
        if (item.is_string()) add(item.get<std::string>());
      }
    } else if (configured.is_string()) {
      for (const auto& item : splitList(configured.get<std::string>())) add(item);
    }
  }
  return origins;
}

bool TrustedWebOrigins::isLocalPage(const std::string& url) {
  return startsWithFolder(url, Bundle::mainBundle()->bundlePath()) ||
         startsWithFolder(url, Sandbox::documentsPath() + "/" + kCacheFolder);
}

bool TrustedWebOrigins::isTrusted(const std::string& url) {
  if (isLocalPage(url)) return true;
  const std::string origin = originOf(url);
  if (origin.empty()) return false;
  const auto origins = webOrigins();
  return std::find(origins.begin(), origins.end(), origin) != origins.end();
}

std::string TrustedWebOrigins::siteAddress(const std::string& path) {
  return ServerConfig::shared()->siteAddress(path);
}

void TrustedWebOrigins::prepareWebView(UIWebView& webView) {
  webView.setCorsAllowList(webOrigins());
  const std::string site = Value(siteURL()).dump();
  webView.addUserScript("(function(){var p=location.protocol;if(p==='file:'||p==='kxbundle:')"
                        "Object.defineProperty(window,'KxSite',{value:" +
                        site + ",writable:false,configurable:false});})();");
}

}  // namespace kelvo
