// One download of the local web cache, run by the version controller's
// operation queue: fetches a file at its version, writes it under the
// cache folder, checks its digest and records it in the index. Runs on a
// thread of the queue and calls its delegate there.
#pragma once

#include <memory>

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

class KXWCCacheUpdater : public NSOperation {
 public:
  static constexpr double kTimeoutSeconds = 20;

  explicit KXWCCacheUpdater(std::shared_ptr<KXWebLocalCacheSource> source) : cacheSource_(std::move(source)) {}

  const std::shared_ptr<KXWebLocalCacheSource>& cacheSource() const { return cacheSource_; }
  void setDelegate(std::weak_ptr<KXWCCacheUpdaterDelegate> delegate) { delegate_ = std::move(delegate); }

  void main() override { startUpdate(); }
  // Ends in exactly one of: didFinish (file written, digest good, record
  // at the package's version); didFail (nothing written); or, when the
  // digest differs, didFail with -555 after the file was removed and the
  // record set to version "0", so the next update fetches it again.
  void startUpdate();

 private:
  void fail(const Error& error);

  std::shared_ptr<KXWebLocalCacheSource> cacheSource_;
  std::weak_ptr<KXWCCacheUpdaterDelegate> delegate_;
};

}  // namespace kelvo
