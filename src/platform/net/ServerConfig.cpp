#include "platform/net/ServerConfig.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<ServerConfig> ServerConfig::shared() {
  static const std::shared_ptr<ServerConfig> config = std::make_shared<ServerConfig>();
  return config;
}

std::string ServerConfig::resolve(std::optional<std::string> set, const char* environmentVariable,
                                  const char* infoKey) {
  if (set) return std::move(*set);
  if (const char* value = std::getenv(environmentVariable); value && *value) return value;
  const Value info = Bundle::mainBundle()->objectForInfoDictionaryKey(infoKey);
  return info.is_string() ? info.get<std::string>() : std::string();
}

std::int64_t ServerConfig::resolveBytes(std::optional<std::int64_t> set, const char* environmentVariable,
                                       const char* infoKey, std::int64_t fallback) {
  if (set && *set > 0) return *set;
  if (const char* value = std::getenv(environmentVariable); value && *value) {
    const std::string_view text(value);
    std::int64_t bytes = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    if (error == std::errc() && end == text.data() + text.size() && bytes > 0) return bytes;
  }
  const Value info = Bundle::mainBundle()->objectForInfoDictionaryKey(infoKey);
  if (info.is_number_integer() && info.get<std::int64_t>() > 0) return info.get<std::int64_t>();
  return fallback;
}

std::string ServerConfig::siteAddress(const std::string& path) const {
  std::string site = siteURL();
  if (!site.empty() && site.back() != '/') site += '/';
  return site + (!path.empty() && path.front() == '/' ? path.substr(1) : path);
}

std::int64_t ServerConfig::maxReplyBytes() const {
  std::unique_lock lock(mutex_);
  auto set = maxReplyBytes_;
  lock.unlock();
  return resolveBytes(set, "KELVO_MAX_REPLY_BYTES", "KelvoMaxReplyBytes", kDefaultMaxReplyBytes);
}

std::int64_t ServerConfig::maxDownloadBytes() const {
  std::unique_lock lock(mutex_);
  auto set = maxDownloadBytes_;
  lock.unlock();
  return resolveBytes(set, "KELVO_MAX_DOWNLOAD_BYTES", "KelvoMaxDownloadBytes", kDefaultMaxDownloadBytes);
}

void ServerConfig::setMaxReplyBytes(std::optional<std::int64_t> bytes) {
  std::lock_guard lock(mutex_);
  maxReplyBytes_ = bytes;
}

void ServerConfig::setMaxDownloadBytes(std::optional<std::int64_t> bytes) {
  std::lock_guard lock(mutex_);
  maxDownloadBytes_ = bytes;
}

std::string ServerConfig::siteURL() const {
  std::unique_lock lock(mutex_);
  auto set = site_;
  lock.unlock();
  return resolve(std::move(set), "KELVO_SITE_URL", "KelvoSiteURL");
}

std::string ServerConfig::uploadURL() const {
  std::unique_lock lock(mutex_);
  auto set = upload_;
  lock.unlock();
  return resolve(std::move(set), "KELVO_UPLOAD_URL", "KelvoUploadURL");
}

std::string ServerConfig::statsURL() const {
  std::unique_lock lock(mutex_);
  auto set = stats_;
  lock.unlock();
  return resolve(std::move(set), "KELVO_STATS_URL", "KelvoStatsURL");
}

void ServerConfig::setSiteURL(std::optional<std::string> url) {
  std::lock_guard lock(mutex_);
  site_ = std::move(url);
}

void ServerConfig::setUploadURL(std::optional<std::string> url) {
  std::lock_guard lock(mutex_);
  upload_ = std::move(url);
}

void ServerConfig::setStatsURL(std::optional<std::string> url) {
  std::lock_guard lock(mutex_);
  stats_ = std::move(url);
}

}  // namespace kelvo
