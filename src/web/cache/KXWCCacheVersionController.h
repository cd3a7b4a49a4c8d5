// Brings the local web cache to a package list's content: compares the
// list's version with the installed one and downloads what is missing or
// out of date, at most two files at a time. Owned by the cache facade
// (held by shared_ptr; it hands itself to its downloads weakly). Work runs
// on its serial work queue; completions come on the main queue; digest
// failures reach the delegate on the download's thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSOperationQueue.h"
#include "platform/foundation/Result.h"
#include "web/cache/KXWCCacheUpdater.h"

namespace kelvo {

class KXWCCacheVersionController;
class KXWebLocalCacheSource;
class KXWebLocalCacheSourceList;

class KXWCCacheVersionControllerDelegate {
 public:
  virtual ~KXWCCacheVersionControllerDelegate() = default;
  // A downloaded file failed its digest; called on the download's thread.
  virtual void cacheVersionControllerCacheSourceDidVerifyFail(KXWCCacheVersionController& controller,
                                                             const std::shared_ptr<KXWebLocalCacheSource>& source) = 0;
};

class KXWCCacheVersionController : public KXWCCacheUpdaterDelegate,
                                   public std::enable_shared_from_this<KXWCCacheVersionController> {
 public:
  // (success, error or nothing); on the main queue.
  using Completion = std::function<void(bool success, const std::optional<Error>& error)>;
  static constexpr std::size_t kMaxConcurrentDownloads = 2;

  static std::shared_ptr<KXWCCacheVersionController> create();

  void setDelegate(std::weak_ptr<KXWCCacheVersionControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  // Clears the cache folder, extracts the zip at `zipFile` into it (laid
  // out as host/path), then sets the content version to the list's and
  // writes one record per package, all in one transaction. Fails with -1
  // when the zip cannot be opened (the folder untouched), the folder cannot
  // be listed, an entry cannot be extracted, or the index cannot be written
  // (then it is as it was); an entry whose path would leave the cache
  // folder fails the extraction and is never written.
  void loadInitialCache(const KXWebLocalCacheSourceList& list, const std::string& zipFile, Completion completion);

  // Same content version: downloads each package whose record is missing or
  // holds another version text. Another version: stores it (emptying the
  // index) and downloads every package. Completes after every download has
  // run: success, or -333 when any one failed. A list of more packages than
  // the configuration allows changes nothing; a download that would take
  // the cache folder past its cap stops the update there. Both fail with
  // -444.
  void updateIfNeed(const KXWebLocalCacheSourceList& list, Completion completion);

  // On the work queue: removes from the cache folder the files downloads
  // killed mid-file left, and, once an install has finished, every file
  // without a record (those a version change dropped). Run when the cache
  // opens.
  void removeLeftovers();

  void cacheUpdaterDidFail(KXWCCacheUpdater& updater, const Error& error) override;

 private:
  KXWCCacheVersionController();
  std::optional<Error> runUpdate(const KXWebLocalCacheSourceList& list);
  static std::optional<Error> installInitialCache(const KXWebLocalCacheSourceList& list, const std::string& zipFile);
  static void complete(Completion completion, std::optional<Error> error);

  std::weak_ptr<KXWCCacheVersionControllerDelegate> delegate_;
  NSOperationQueue updateQueue_;
  // Written by download threads, read on the work queue once the downloads
  // have drained.
  std::atomic<bool> allSuccess_{true};
  // Last, so that it is destroyed first: its destructor runs the work still
  // queued while the fields that work uses are alive.
  SerialQueue workQueue_;
};

}  // namespace kelvo
