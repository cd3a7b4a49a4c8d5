#include "platform/net/ServerConfig.h"

#include <cstdlib>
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
