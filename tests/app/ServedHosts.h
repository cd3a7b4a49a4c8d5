// Points the site, upload and statistics hosts at one server for as long as
// it lives; afterwards they come from their other sources again.
#pragma once

#include <optional>
#include <string>

#include "platform/net/ServerConfig.h"

namespace kelvo::host {

class ServedHosts {
 public:
  explicit ServedHosts(const std::string& baseUrl) { set(baseUrl); }
  ~ServedHosts() { set(std::nullopt); }
  ServedHosts(const ServedHosts&) = delete;
  ServedHosts& operator=(const ServedHosts&) = delete;

 private:
  static void set(const std::optional<std::string>& url) {
    auto config = ServerConfig::shared();
    config->setSiteURL(url);
    config->setUploadURL(url);
    config->setStatsURL(url);
  }
};

}  // namespace kelvo::host
