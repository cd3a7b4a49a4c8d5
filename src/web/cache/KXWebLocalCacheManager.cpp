/*
 * Wires the facade of the local web cache to its version controller and cache file manager and
 * serializes the loading steps. loadConfig may start the initial package install;
 * verifyIsLoadFinished queues screen callbacks and starts an update check only when nothing is
 * loading. Every load or check ends in notifyLoadFinished, which drains the queued callbacks, and
 * finishLoad reports the outcome to the delegate first. Answers from the data source and
 * controllers capture a weak pointer, so once the shared facade is dropped a late answer changes
 * nothing. Address lookups go to the shared index.
 */
#include "web/cache/KXWebLocalCacheManager.h"

#include <mutex>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "web/cache/KXWCCachePathParser.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheConfig.h"
#include "web/cache/KXWebLocalCacheDataSource.h"
#include "web/cache/KXWebLocalCacheDelegate.h"
#include "web/cache/KXWebLocalCacheSource.h"
#include "web/cache/KXWebLocalCacheSourceList.h"

namespace kelvo {

namespace {

// The shared facade's slot; guarded, as web views ask it for files from
// any thread.
struct SharedLocalCacheManager {
  std::mutex mutex;
  std::shared_ptr<KXWebLocalCacheManager> manager;  // requires mutex
};

// A function-local static, so the slot is built once, on first use, even when several threads ask
// at the same time.
SharedLocalCacheManager& sharedLocalCacheManager() {
  static SharedLocalCacheManager shared;
  return shared;
}

}  // namespace

std::shared_ptr<KXWebLocalCacheManager> KXWebLocalCacheManager::shareManager() {
  auto& shared = sharedLocalCacheManager();
  std::lock_guard lock(shared.mutex);
  // The delegates are set here rather than in the constructor because they need the owning
  // shared_ptr, which exists only after reset.
  if (!shared.manager) {
    // Plain new because the constructor is private and std::make_shared cannot reach it.
    shared.manager.reset(new KXWebLocalCacheManager());
    shared.manager->versionController_->setDelegate(shared.manager);
    shared.manager->cacheFileManager_->setDelegate(shared.manager);
  }
  return shared.manager;
}

void KXWebLocalCacheManager::resetForTesting() {
  // Held outside the lock so that the old facade, if this was its last holder, is destroyed only
  // after the mutex is released.
  std::shared_ptr<KXWebLocalCacheManager> dropped;
  {
    auto& shared = sharedLocalCacheManager();
    std::lock_guard lock(shared.mutex);
    dropped = std::exchange(shared.manager, nullptr);
  }
}

KXWebLocalCacheManager::KXWebLocalCacheManager()
    : versionController_(KXWCCacheVersionController::create()), cacheFileManager_(KXWCCacheFileManager::create()) {}

void KXWebLocalCacheManager::loadConfig(const std::shared_ptr<KXWebLocalCacheConfig>& config) {
  KXWCConfigCenter::shareCenter()->setConfigSource(config);
  // No configuration, or no first load: only leftovers are removed, nothing is cleared and
  // loadFinished_ keeps its value.
  if (!config || !config->firstLoad()) {
    versionController_->removeLeftovers();
    return;
  }
  // Cleared before the data source is asked, so the cache is empty even when there is nothing to
  // refill it with.
  cacheFileManager_->clearAllCache();
  if (!dataSource_) {
    config->firstLoadDidComplete();
    return;
  }
  // While the initial package is pending, verifyIsLoadFinished only queues callbacks and starts no
  // update check.
  loadFinished_ = false;
  std::weak_ptr<KXWebLocalCacheManager> weakSelf = weak_from_this();
  const bool asked = dataSource_->webLocalCacheManagerShouldLoadInitialCache(
      *this, [weakSelf, config](std::shared_ptr<KXWebLocalCacheSourceList> list, std::string zipFile) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->versionController_->loadInitialCache(
            list ? *list : KXWebLocalCacheSourceList(), zipFile,
            [weakSelf, config](bool success, const std::optional<Error>& error) {
              // Only a filled cache counts as loaded: after a failure the
              // next start clears it and installs the package again.
              if (success) config->firstLoadDidComplete();
              if (auto self = weakSelf.lock()) self->finishLoad(success, error);
            });
      });
  // The data source declined: the cache stays empty and the first load still counts as complete.
  if (!asked) {
    loadFinished_ = true;
    config->firstLoadDidComplete();
  }
}

void KXWebLocalCacheManager::verifyIsLoadFinished(LoadFinishedBlock block) {
  // Every waiting screen keeps its callback: one slot would drop the first
  // screen's page when a second screen asks during the same load.
  if (block) loadStatusObservers_.push_back(std::move(block));
  // When a load or check is already running, the block just waits in the queue. For example,
  // screens A and B asking during the initial install are both called, A then B, when it ends.
  // With no data source the block runs before this call returns.
  if (loadFinished_) runUpdateCheck();
}

void KXWebLocalCacheManager::runUpdateCheck() {
  if (!dataSource_) {
    notifyLoadFinished();
    return;
  }
  // Marked busy so that screens asking meanwhile queue behind this check instead of starting a
  // second one.
  loadFinished_ = false;
  std::weak_ptr<KXWebLocalCacheManager> weakSelf = weak_from_this();
  const bool asked = dataSource_->webLocalCacheManagerShouldRequestCache(
      *this, [weakSelf](bool shouldUpdate, std::shared_ptr<KXWebLocalCacheSourceList> list) {
        auto self = weakSelf.lock();
        if (!self) return;
        // No update wanted, or no list: the waiting screens are released without telling the
        // delegate.
        if (!shouldUpdate || !list) {
          self->notifyLoadFinished();
          return;
        }
        // Only a check that goes on to an update reaches finishLoad and the delegate.
        self->versionController_->updateIfNeed(*list, [weakSelf](bool success, const std::optional<Error>& error) {
          if (auto self = weakSelf.lock()) self->finishLoad(success, error);
        });
      });
  // The data source declined the question, so the waiting screens are released at once.
  if (!asked) notifyLoadFinished();
}

void KXWebLocalCacheManager::finishLoad(bool success, const std::optional<Error>& error) {
  loadFinished_ = true;
  if (auto delegate = delegate_.lock()) {
    if (success) {
      delegate->webLocalCacheManagerDidUpdateSuccess(*this);
    } else {
      // A failure reported without an error reaches the delegate as a default Error.
      delegate->webLocalCacheManagerDidUpdateFail(*this, error.value_or(Error{}));
    }
  }
  notifyLoadFinished();
}

void KXWebLocalCacheManager::notifyLoadFinished() {
  // Set before the callbacks run, so a callback that waits again starts a fresh check.
  loadFinished_ = true;
  // Taken out first: a callback may wait again, and that one belongs to the
  // next check.
  std::vector<LoadFinishedBlock> observers = std::exchange(loadStatusObservers_, {});
  for (auto& observer : observers) observer();
}

std::optional<std::string> KXWebLocalCacheManager::cachePathOfURLString(const std::string& url) {
  std::string text = url;
  if (text.find("://") == std::string::npos) text = "http://" + text;
  std::string key = text;
  if (auto query = text.rfind('?'); query != std::string::npos) {
    key = text.substr(0, query);
  } else if (auto fragment = text.rfind('#'); fragment != std::string::npos) {
    key = text.substr(0, fragment);
  }
  // The index query waits on the database queue, which is why this method may be called from any
  // thread.
  auto record = KXWCDatabaseManager::shareManager()->queryCacheData(key);
  // A record at "0" stands for a file that failed or must be fetched again:
  // it is never served.
  if (!record || record->version() == "0") return std::nullopt;
  return KXWCCachePathParser::pathComponentFromURL(text);
}

void KXWebLocalCacheManager::verifyCacheSafety() { cacheFileManager_->startVerifyAllCache(); }

void KXWebLocalCacheManager::relayVerifyFail(const std::shared_ptr<KXWebLocalCacheSource>& source) {
  // Posted asynchronously to the main queue, where delegates are called; the captured shared_ptr
  // keeps the source alive until then.
  dispatchMainAsync([weakSelf = weak_from_this(), source] {
    auto self = weakSelf.lock();
    if (!self) return;
    if (auto delegate = self->delegate_.lock()) delegate->webLocalCacheManagerCacheSourceDidVerifyFail(*self, source);
  });
}

// Failures from the version controller and from the cache file manager take the same relay.
void KXWebLocalCacheManager::cacheVersionControllerCacheSourceDidVerifyFail(
    KXWCCacheVersionController& controller, const std::shared_ptr<KXWebLocalCacheSource>& source) {
  (void)controller;
  relayVerifyFail(source);
}

void KXWebLocalCacheManager::cacheFileManagerCacheSourceDidVerifyFail(
    KXWCCacheFileManager& manager, const std::shared_ptr<KXWebLocalCacheSource>& source) {
  (void)manager;
  relayVerifyFail(source);
}

}  // namespace kelvo
