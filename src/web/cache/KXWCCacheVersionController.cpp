#include "web/cache/KXWCCacheVersionController.h"

#include <utility>

#include "web/cache/KXWCCacheError.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheSource.h"
#include "web/cache/KXWebLocalCacheSourceList.h"

namespace kelvo {

std::shared_ptr<KXWCCacheVersionController> KXWCCacheVersionController::create() {
  return std::shared_ptr<KXWCCacheVersionController>(new KXWCCacheVersionController());
}

KXWCCacheVersionController::KXWCCacheVersionController() : workQueue_("KXWCCacheVersionController Work Queue") {
  updateQueue_.setMaxConcurrentOperationCount(kMaxConcurrentDownloads);
}

void KXWCCacheVersionController::updateIfNeed(const KXWebLocalCacheSourceList& list, Completion completion) {
  // The controller lives as long as the facade; the work holds it so that a
  // running update is never cut off part way.
  workQueue_.async([self = shared_from_this(), list, completion = std::move(completion)] {
    self->runUpdate(list);
    const bool success = self->allSuccess_.load();
    std::optional<Error> error;
    if (!success) error = KXWCCacheError::make(KXWCCacheError::kUpdateIncomplete, KXWCCacheError::kUpdateIncompleteReason);
    dispatchMainAsync([completion, success, error] {
      if (completion) completion(success, error);
    });
  });
}

void KXWCCacheVersionController::runUpdate(const KXWebLocalCacheSourceList& list) {
  auto database = KXWCDatabaseManager::shareManager();
  const bool sameVersion = database->queryCurrentDatabaseVersion() == list.version();
  if (!sameVersion) database->updateDatabaseVersion(list.version());
  allSuccess_ = true;
  for (const auto& source : list.sources()) {
    if (!source) continue;
    if (sameVersion && source->targetURL()) {
      auto record = database->queryCacheData(*source->targetURL());
      if (record && source->version() && record->version() == source->version()) continue;
    }
    auto updater = std::make_shared<KXWCCacheUpdater>(source);
    updater->setDelegate(weak_from_this());
    updateQueue_.addOperation(std::move(updater));
  }
  updateQueue_.waitUntilAllOperationsAreFinished();
}

void KXWCCacheVersionController::cacheUpdaterDidFail(KXWCCacheUpdater& updater, const Error& error) {
  allSuccess_ = false;
  if (error.domain == KXWCCacheError::kDomain && error.code == KXWCCacheError::kDigestMismatch) {
    if (auto delegate = delegate_.lock()) delegate->cacheVersionControllerCacheSourceDidVerifyFail(*this, updater.cacheSource());
  }
}

}  // namespace kelvo
