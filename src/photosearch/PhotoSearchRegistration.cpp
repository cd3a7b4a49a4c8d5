#include "photosearch/PhotoSearchRegistration.h"

#include "photosearch/record/QKOCRMessageManager.h"
#include "qa/service/OCRAboutAnswersService.h"

namespace kelvo {

void registerPhotoSearch() {
  OCRAboutAnswersService::setRecordCloser(
      [](const std::string& recordId) { QKOCRMessageManager::sharedManager()->closeOCRRecordWithRecordID(recordId); });
}

}  // namespace kelvo
