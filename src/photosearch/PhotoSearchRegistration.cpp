/*
 * Wires the photo-search record manager into code that cannot include it. MessageManager gets a
 * counter and an observer hook, and the answers service gets a callback that closes a record by
 * id. Each registration sets a value, so a second call installs equal lambdas again.
 */
#include "photosearch/PhotoSearchRegistration.h"

#include "messages/count/MessageManager.h"
#include "photosearch/record/QKOCRMessageManager.h"
#include "qa/service/OCRAboutAnswersService.h"

namespace kelvo {

void registerPhotoSearch() {
  // Both lambdas look up the shared record manager on each call rather than capturing it now.
  MessageManager::setPhotoSearchCount(
      {[] { return QKOCRMessageManager::sharedManager()->messageNumber(); },
       [](const std::shared_ptr<QKOCRMessageNumberObserver>& observer) {
         QKOCRMessageManager::sharedManager()->addOCRMessageNumberObserver(observer);
       }});
  OCRAboutAnswersService::setRecordCloser(
      [](const std::string& recordId) { QKOCRMessageManager::sharedManager()->closeOCRRecordWithRecordID(recordId); });
}

}  // namespace kelvo
