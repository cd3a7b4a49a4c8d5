#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/net/ServerConfig.h"

namespace kelvo {
namespace {

struct Url {
  const char* name;
  const char* environmentVariable;
  // What the bundled Info.plist says.
  std::string bundled;
  std::function<std::string(ServerConfig&)> get;
  std::function<void(ServerConfig&, std::optional<std::string>)> set;
};

const Url kUrls[] = {
    {"site", "KELVO_SITE_URL", "http://127.0.0.1:8800", &ServerConfig::siteURL, &ServerConfig::setSiteURL},
    {"upload", "KELVO_UPLOAD_URL", "http://127.0.0.1:8800/upload", &ServerConfig::uploadURL,
     &ServerConfig::setUploadURL},
    {"stats", "KELVO_STATS_URL", "http://127.0.0.1:8800/stats", &ServerConfig::statsURL,
     &ServerConfig::setStatsURL},
};

TEST(ServerConfig, ASetValueBeatsTheEnvironmentWhichBeatsTheBundle) {
  auto config = ServerConfig::shared();
  for (const auto& url : kUrls) {
    SCOPED_TRACE(url.name);
    unsetenv(url.environmentVariable);
    EXPECT_EQ(url.get(*config), url.bundled);

    setenv(url.environmentVariable, "http://env.example:1", 1);
    EXPECT_EQ(url.get(*config), "http://env.example:1");

    url.set(*config, "http://flag.example:2");
    EXPECT_EQ(url.get(*config), "http://flag.example:2");

    url.set(*config, std::nullopt);
    EXPECT_EQ(url.get(*config), "http://env.example:1");

    // An empty variable counts as unset.
    setenv(url.environmentVariable, "", 1);
    EXPECT_EQ(url.get(*config), url.bundled);
    unsetenv(url.environmentVariable);
  }
}

TEST(ServerConfig, EachUrlReadsOnlyItsOwnVariable) {
  auto config = ServerConfig::shared();
  setenv("KELVO_UPLOAD_URL", "http://up.example", 1);
  EXPECT_EQ(config->siteURL(), "http://127.0.0.1:8800");
  EXPECT_EQ(config->uploadURL(), "http://up.example");
  EXPECT_EQ(config->statsURL(), "http://127.0.0.1:8800/stats");
  unsetenv("KELVO_UPLOAD_URL");
}

}  // namespace
}  // namespace kelvo
