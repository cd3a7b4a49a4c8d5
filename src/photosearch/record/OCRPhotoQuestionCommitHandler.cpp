/*
 * Commits a photo question in up to two service requests and reports once through a CommitBlock. A
 * photo with neither an image nor a non-empty net URL sends nothing and gets a delayed failure on
 * the main queue. A photo with a net URL goes straight to submitRecord. Any other photo is
 * submitted first, a logged-out upload is logged as an event, and the uploaded photo then goes to
 * submitRecord. submitRecord asks for the record id and refuses any non-empty id that
 * QKOCRMessageManager::isSafeRecordID rejects, answering with a malformed-reply result instead.
 */
#include "photosearch/record/OCRPhotoQuestionCommitHandler.h"

#include <utility>

#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "capture/model/PhotoSource.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceResultObject.h"
#include "photosearch/record/QKOCRMessageManager.h"
#include "platform/foundation/Dispatch.h"
#include "qa/service/OCRAboutAnswersService.h"

namespace kelvo {
namespace {

// A present but empty net URL counts as none, so such a photo is uploaded from its image, or
// rejected when it has no image either.
bool hasNetURL(const PhotoSource& photo) { return photo.netURL() && !photo.netURL()->empty(); }

void submitRecord(const std::shared_ptr<PhotoSource>& photo, const std::shared_ptr<void>& requestKey,
                  OCRPhotoQuestionCommitHandler::CommitBlock block) {
  OCRAboutAnswersService::getInstance()->startGetRecordIdWithPhoto(
      photo, requestKey,
      [block = std::move(block)](const std::shared_ptr<PhotoSource>& recorded,
                                 const std::shared_ptr<ServiceResultObject>& result) {
        // Without a block the reply is dropped, and the id check and its log are skipped.
        if (!block) return;
        // The record id comes from the record reply alone.
        std::optional<std::string> recordId;
        // A failed result or a null photo leaves recordId nullopt, so the block then gets the
        // service's own result with no id.
        if (result->success() && recorded) recordId = recorded->recordId();
        // An empty id passes through unchecked, and the manager treats it as no id; only non-empty
        // ids of unexpected form are refused.
        if (recordId && !recordId->empty() && !QKOCRMessageManager::isSafeRecordID(*recordId)) {
          // Such an id could not be stored or polled: the commit fails as a
          // malformed reply would, and the user can try again.
          KXLog("photo-search record id refused: %zu bytes of unexpected form", recordId->size());
          block(ServiceResultObject::resultObjectWithCode(ServiceResultObject::kMalformedReply,
                                                          ServiceResultObject::kMalformedReplyDetail),
                std::nullopt);
          return;
        }
        block(result, recordId);
      });
}

}  // namespace

void OCRPhotoQuestionCommitHandler::startCommitPhotoQuestion(const std::shared_ptr<PhotoSource>& photo,
                                                             const std::shared_ptr<void>& requestKey,
                                                             CommitBlock block) {
  // A null photo takes the same path as a photo with nothing to send.
  if (!photo || (!photo->image() && !hasNetURL(*photo))) {
    // Answers like a sent request would, never inside this call.
    dispatchMainAfter(kNoPhotoDelay, [key = std::weak_ptr<void>(requestKey), block = std::move(block)] {
      // The key is held weakly, so a caller that dropped its request key before the delay ends
      // hears nothing, as if its request had been stopped.
      if (!key.lock() || !block) return;
      block(ServiceResultObject::resultObjectWithCode(kNoPhotoCode, kNoPhotoDetail), std::nullopt);
    });
    return;
  }
  // A server address makes the upload unnecessary; the record is created from that address
  // directly.
  if (hasNetURL(*photo)) return submitImageURLAfterUpload(photo, requestKey, std::move(block));
  std::weak_ptr<void> key = requestKey;
  OCRAboutAnswersService::getInstance()->startSubmitQuestionWithPhotoSource(
      photo, requestKey,
      [key, block = std::move(block)](const std::shared_ptr<PhotoSource>& uploaded,
                                            const std::shared_ptr<ServiceResultObject>& result) {
        // An upload failure goes straight to the block with no id, and no record is requested.
        if (!result->success()) {
          if (block) block(result, std::nullopt);
          return;
        }
        // The event is logged only after a successful upload, whether or not the key is still
        // alive.
        if (!UserCenter::myUserCenter()->isLoggedIn()) {
          KXUMSAgent::getInstance()->logEvent(kLoggedOutUploadEvent, kLoggedOutUploadEvent);
        }
        // Only a weak key entered this callback: if its owner is gone when the upload answers, no
        // record request starts and the block is never called.
        auto owner = key.lock();
        if (!owner) return;
        // The locked key is passed on, so the record request has the same owner as the upload.
        submitRecord(uploaded, owner, block);
      });
}

// No check is made here that the photo has an address; any photo given is sent straight to the
// record request.
void OCRPhotoQuestionCommitHandler::submitImageURLAfterUpload(const std::shared_ptr<PhotoSource>& photo,
                                                              const std::shared_ptr<void>& requestKey,
                                                              CommitBlock block) {
  submitRecord(photo, requestKey, std::move(block));
}

}  // namespace kelvo
