// The base URLs of the servers the client talks to: the site (services and
// pages), uploads and statistics. Each comes from, in order of precedence: a
// value the host's flags or a test set here, the environment (KELVO_SITE_URL,
// KELVO_UPLOAD_URL, KELVO_STATS_URL), the bundle's Info.plist (KelvoSiteURL,
// KelvoUploadURL, KelvoStatsURL). Shared instance through shared();
// thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kelvo {

class ServerConfig {
 public:
  static std::shared_ptr<ServerConfig> shared();

  // Empty when no source has a value. Read anew on every call, so a change of
  // the environment or a set value applies to the next request.
  std::string siteURL() const;
  std::string uploadURL() const;
  std::string statsURL() const;

  // Overrides the environment and the bundle; nullopt returns to them.
  void setSiteURL(std::optional<std::string> url);
  void setUploadURL(std::optional<std::string> url);
  void setStatsURL(std::optional<std::string> url);

 private:
  static std::string resolve(std::optional<std::string> set, const char* environmentVariable, const char* infoKey);

  mutable std::mutex mutex_;
  std::optional<std::string> site_;    // guarded by mutex_
  std::optional<std::string> upload_;  // guarded by mutex_
  std::optional<std::string> stats_;   // guarded by mutex_
};

}  // namespace kelvo
