#include "photosearch/record/QKOCRMessageManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/service/ServiceHooks.h"
#include "foundation/service/ServiceResultObject.h"
#include "photosearch/record/ReadOCRMessageService.h"

namespace kelvo {
namespace {

constexpr std::int64_t kShortToast = 0;

}  // namespace

std::shared_ptr<QKOCRMessageManager> QKOCRMessageManager::sharedManager() {
  static const std::shared_ptr<QKOCRMessageManager> instance(new QKOCRMessageManager);
  return instance;
}

void QKOCRMessageManager::setRecordIDs(std::vector<std::string> local, std::vector<std::string> untreated) {
  localRecordIDs_ = std::move(local);
  untreatedRecordIDs_ = std::move(untreated);
}

void QKOCRMessageManager::closeOCRRecordWithRecordID(const std::string& recordId) {
  ReadOCRMessageService::getInstance()->startReadOCRMessage(
      recordId, shared_from_this(), [](const std::shared_ptr<ServiceResultObject>& result) {
        if (result->success()) return;
        ServiceHooks::makeToast(kCloseFailedToastPrefix + result->detail.value_or(""), kShortToast);
      });
  std::erase(localRecordIDs_, recordId);
  std::erase(untreatedRecordIDs_, recordId);
  std::erase(messageRecordIDs_, recordId);
  notifyNumberObservers();
}

void QKOCRMessageManager::notifyNumberObservers() {
  const auto observers = numberObservers_;
  for (const auto& observer : observers) {
    if (observer) observer(messageNumber());
  }
}

}  // namespace kelvo
