// One download of the local web cache, run by the version controller's
// operation queue: fetches a file at its version, writes it under the
// cache folder, checks its digest and records it in the index. Runs on a
// thread of the queue and calls its delegate there.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/foundation/NSOperationQueue.h"
#include "platform/foundation/Result.h"

namespace kelvo {

class KXWCCacheUpdater;
class KXWebLocalCacheSource;

class KXWCCacheUpdaterDelegate {
 public:
  virtual ~KXWCCacheUpdaterDelegate() = default;
  virtual void cacheUpdaterDidFinish(KXWCCacheUpdater& updater) { (void)updater; }
  virtual void cacheUpdaterDidFail(KXWCCacheUpdater& updater, const Error& error) = 0;
};

// The bytes one update may still add to the cache folder: counted once
// when the update starts, then kept by each download under a lock. Once a
// file would pass the cap the space is closed, and every later download of
// the update fails without writing.
class KXWCCacheSpace {
 public:
  KXWCCacheSpace(std::uint64_t used, std::uint64_t cap) : used_(used), cap_(cap) {}
  // Takes room for a file of `added` bytes that replaces one of `replaced`;
  // false (and closed from then on) when the folder would pass the cap.
  bool take(std::uint64_t replaced, std::uint64_t added);
  bool closed() const;

 private:
  mutable std::mutex mutex_;
  std::uint64_t used_;    // requires mutex_
  std::uint64_t cap_;
  bool closed_ = false;  // requires mutex_
};

class KXWCCacheUpdater : public NSOperation {
 public:
  static constexpr double kTimeoutSeconds = 20;

  explicit KXWCCacheUpdater(std::shared_ptr<KXWebLocalCacheSource> source,
                            std::shared_ptr<KXWCCacheSpace> space = nullptr)
      : cacheSource_(std::move(source)), space_(std::move(space)) {}

  const std::shared_ptr<KXWebLocalCacheSource>& cacheSource() const { return cacheSource_; }
  void setDelegate(std::weak_ptr<KXWCCacheUpdaterDelegate> delegate) { delegate_ = std::move(delegate); }

  void main() override { startUpdate(); }
  // With a space, a file that would pass its cap fails with the over-limit
  // error (-444) before it is written.
  // Ends in exactly one of: didFinish (file written, digest good, record
  // at the package's version); didFail (nothing written); or, when the
  // digest differs, didFail with -555 after the file was removed and the
  // record set to version "0", so the next update fetches it again.
  void startUpdate();

 private:
  void fail(const Error& error);

  std::shared_ptr<KXWebLocalCacheSource> cacheSource_;
  std::shared_ptr<KXWCCacheSpace> space_;
  std::weak_ptr<KXWCCacheUpdaterDelegate> delegate_;
};

}  // namespace kelvo
