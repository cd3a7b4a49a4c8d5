#include "web/hybrid/TrustedWebOrigins.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServerConfig.h"

namespace kelvo {
namespace {

TEST(TrustedWebOrigins, TrustsTheSiteConfiguredOriginsBundleAndCacheOnly) {
  ServerConfig::shared()->setSiteURL("http://127.0.0.1:8800/base");
  ::setenv(TrustedWebOrigins::kEnvironmentVariable, "https://pages.example.test, http://127.0.0.1:9900", 1);
  const std::string bundle = "file://" + Bundle::mainBundle()->bundlePath();
  const std::string cache = "file://" + Sandbox::documentsPath() + "/KXWC";
  struct Row {
    const char* name;
    std::string url;
    bool trusted;
  } rows[] = {
      {"site", "http://127.0.0.1:8800/page.html?x=1", true},
      {"site, other port", "http://127.0.0.1:8801/page.html", false},
      {"configured", "https://pages.example.test/a", true},
      {"configured, other scheme", "http://pages.example.test/a", false},
      {"second configured", "http://127.0.0.1:9900/", true},
      {"user information hides the host", "http://127.0.0.1:8800@evil.test/", false},
      {"upper case", "HTTP://127.0.0.1:8800/", true},
      {"bundle file", bundle + "/hybrid/page.html", true},
      {"cache file", cache + "/cache/page.html", true},
      {"escaping the cache", cache + "/../other.html", false},
      {"other file", "file:///etc/passwd", false},
      {"about", "about:blank", false},
      {"empty", "", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TrustedWebOrigins::isTrusted(row.url), row.trusted);
  }
  ::unsetenv(TrustedWebOrigins::kEnvironmentVariable);
  EXPECT_FALSE(TrustedWebOrigins::isTrusted("https://pages.example.test/a")) << "the bundle setting has none";
  ServerConfig::shared()->setSiteURL(std::nullopt);
}

}  // namespace
}  // namespace kelvo
