// The response disk cache as the request service uses it: replies stored
// under a request's cache key (its GET form) for a lifetime, per build
// version and per user domain. Implemented by HttpCacheManager, whose
// process-wide instance shared() returns; a service holds it weakly. Called on the main thread; asynchronous answers
// come on the main queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class HttpResponseCache {
 public:
  // Lifetimes in seconds offered to callers (option(type, expired)).
  static constexpr std::uint32_t kSecondsOfADay = 86400;
  static constexpr std::uint32_t kSecondsOfHalfMonth = 1296000;
  static constexpr std::uint32_t kSecondsOfAMonth = 2592000;

  // Called once, on the main queue, with the stored bytes or nullopt.
  using GetBlock = std::function<void(std::optional<Bytes> cached)>;

  // The process-wide response cache (HttpCacheManager::sharedManager()).
  // Never null.
  static std::shared_ptr<HttpResponseCache> shared();

  virtual ~HttpResponseCache() = default;

  // Stores `data` under `key` for `expired` seconds; empty or oversized
  // bodies are silently not stored.
  virtual void saveCache(const Bytes& data, const std::string& key, double expired) = 0;
  // Answers `block` later on the main queue.
  virtual void asyncGetCache(const std::string& key, GetBlock block) = 0;
  // Reads on the calling thread.
  virtual std::optional<Bytes> syncGetCache(const std::string& key) = 0;
  // Domain of later entries and reads; nullopt for the default domain.
  virtual void setDomain(std::optional<std::string> domain) = 0;
  // Build version of later entries and reads.
  virtual void setVersion(std::uint64_t version) = 0;
};

}  // namespace kelvo
