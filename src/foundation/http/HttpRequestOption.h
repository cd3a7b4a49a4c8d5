// How one request runs: GET or POST, its response-cache policy, what an
// equal running request does with it, and whether the reply is JSON or raw
// data; built from type bits by the calling service. One per task, shared
// with the observable the task creates. Main thread.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvo {

class HttpRequestOption {
 public:
  // The type bits that setType applies.
  static constexpr std::uint64_t kPost = 1;
  static constexpr std::uint64_t kCacheFirst = 2;
  static constexpr std::uint64_t kNetworkFirst = 4;  // ignored when kCacheFirst is set
  static constexpr std::uint64_t kJoin = 8;
  static constexpr std::uint64_t kRestart = 16;      // ignored when kJoin is set
  static constexpr std::uint64_t kRawData = 32;

  // A new option, all zero: GET, no cache, no duplicate policy, JSON reply.
  static std::shared_ptr<HttpRequestOption> option();
  // A new option with `type` applied.
  static std::shared_ptr<HttpRequestOption> option(std::uint64_t type);
  // As option(type), with `expired` seconds of cache lifetime.
  static std::shared_ptr<HttpRequestOption> option(std::uint64_t type, std::uint64_t expired);

  // Applies the bits of `type`; a field whose bits are absent keeps its
  // value, other bits are ignored. Then `cached` = (cachePolicy != 0).
  void setType(std::uint64_t type);
  // requestType | cachePolicy | duplicatePolicy | responseDataType.
  std::uint64_t getType() const;

  bool isCached() const { return cached; }
  bool isProgress() const { return progress; }

  // 0 GET, 1 POST.
  std::uint64_t requestType = 0;
  // 0 no response cache; 2 cache first; 4 network first, the cache when the
  // network fails.
  std::uint64_t cachePolicy = 0;
  // 0 every request separate; 8 join an equal running request; 16 restart it.
  std::uint64_t duplicatePolicy = 0;
  // 0 the reply is JSON; 32 raw data (pictures, audio, captcha images).
  std::uint64_t responseDataType = 0;
  // Lifetime in seconds of a reply stored in the response cache.
  double expiredSeconds = 0;
  // The request takes part in the response cache.
  bool cached = false;
  // Observers are also called on every progress report of the transfer.
  bool progress = false;
};

}  // namespace kelvo
