// The base URLs of the servers the client talks to: the site (services and
// pages), uploads and statistics, and how large a reply may grow. Each comes
// from, in order of precedence: a value the host's flags or a test set here,
// the environment (KELVO_SITE_URL, KELVO_UPLOAD_URL, KELVO_STATS_URL,
// KELVO_MAX_REPLY_BYTES, KELVO_MAX_DOWNLOAD_BYTES), the bundle's Info.plist
// (KelvoSiteURL, KelvoUploadURL, KelvoStatsURL, KelvoMaxReplyBytes,
// KelvoMaxDownloadBytes). Shared instance through shared(); thread-safe.
#pragma once

#include <cstdint>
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
  // The site's address with `path` after it, "/" between them once; the
  // site's root address ("…/") for an empty path.
  std::string siteAddress(const std::string& path) const;

  // The most bytes (decoded) a reply of the request pipeline may have
  // (service replies, and the pictures and voice it fetches); default
  // kDefaultMaxReplyBytes. A value that is not a positive whole number is
  // ignored.
  static constexpr std::int64_t kDefaultMaxReplyBytes = std::int64_t{8} << 20;
  std::int64_t maxReplyBytes() const;
  // The same for whole-file downloads (URLContents: pictures, voice, web
  // packages); default kDefaultMaxDownloadBytes.
  static constexpr std::int64_t kDefaultMaxDownloadBytes = std::int64_t{64} << 20;
  std::int64_t maxDownloadBytes() const;

  // Overrides the environment and the bundle; nullopt returns to them.
  void setSiteURL(std::optional<std::string> url);
  void setUploadURL(std::optional<std::string> url);
  void setStatsURL(std::optional<std::string> url);
  void setMaxReplyBytes(std::optional<std::int64_t> bytes);
  void setMaxDownloadBytes(std::optional<std::int64_t> bytes);

 private:
  static std::string resolve(std::optional<std::string> set, const char* environmentVariable, const char* infoKey);
  static std::int64_t resolveBytes(std::optional<std::int64_t> set, const char* environmentVariable,
                                   const char* infoKey, std::int64_t fallback);

  mutable std::mutex mutex_;
  std::optional<std::string> site_;    // guarded by mutex_
  std::optional<std::string> upload_;  // guarded by mutex_
  std::optional<std::string> stats_;   // guarded by mutex_
  std::optional<std::int64_t> maxReplyBytes_;     // guarded by mutex_
  std::optional<std::int64_t> maxDownloadBytes_;  // guarded by mutex_
};

}  // namespace kelvo
