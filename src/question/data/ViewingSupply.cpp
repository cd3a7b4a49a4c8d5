/*
 * Drives one supplement through an attempt. send binds it to the owner question and encodes any
 * picture that still lacks an uploaded address, then startProposeSupply posts it. handleResult
 * picks the end state from the result code and from whether the picture upload failed. Drafts are
 * saved and dropped under the owner question's asker.
 */
#include "question/data/ViewingSupply.h"

#include <string>
#include <utility>

#include "account/model/User.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/draft/DraftManager.h"
#include "qa/draft/SupplyDraft.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/PhotoJpegEncoder.h"
#include "qa/service/ProposeSupplyService.h"
#include "question/data/SendingEntity.h"

namespace kelvo {

ViewingSupply::ViewingSupply(std::shared_ptr<SupplyQuestion> supply, std::shared_ptr<UIImage> image)
    : supplyQuestion_(std::move(supply)), imageWillSend_(std::move(image)) {}

ViewingSupply::~ViewingSupply() = default;

std::shared_ptr<DraftManager> ViewingSupply::draftManager() {
  if (!draftManager_) draftManager_ = DraftManager::getInstance();
  return draftManager_;
}

void ViewingSupply::tellDelegate() {
  if (auto d = delegate_.lock()) d->viewingSupplyStateDidChange(*this);
}

void ViewingSupply::send() {
  state_ = kStateSending;
  tellDelegate();
  // Each attempt creates the supplement and its content when they are missing and rebinds it to
  // ownerQuestion_, so the post and any draft use the current owner.
  if (!supplyQuestion_) supplyQuestion_ = std::make_shared<SupplyQuestion>();
  supplyQuestion_->question = ownerQuestion_;
  if (!supplyQuestion_->content) supplyQuestion_->content = std::make_shared<UserTalking>();
  if (!SendingEntity::hasPictureToEncode(supplyQuestion_->content, imageWillSend_)) {
    KXUMSAgent::getInstance()->logEvent(kPlainEvent, kPlainEvent);
    // Without a picture the post starts synchronously inside send; startProposeSupply captures its
    // own reference.
    startProposeSupply();
    return;
  }
  // The attempt holds the entity until its result has been handled.
  auto self = shared_from_this();
  auto image = imageWillSend_;
  PhotoJpegEncoder::encodeImage(image, [self, image](Bytes jpeg) {
    if (jpeg.empty()) {
      // A picture that cannot be encoded cannot be uploaded: the supplement
      // fails as an upload does, rather than staying "sending" for good
      // with no way to resend, edit or delete it.
      self->handleResult(nullptr, true);
      return;
    }
    self->tempImage_ = image;
    // The content is never null here, because send created it before encoding.
    SendingEntity::putJpeg(*self->supplyQuestion_->content, std::move(jpeg));
    KXUMSAgent::getInstance()->logEvent(kPictureEvent, kPictureEvent);
    self->startProposeSupply();
  });
}

void ViewingSupply::startProposeSupply() {
  auto self = shared_from_this();
  // The service's upload-failed flag arrives in handleResult as resultOfPhoto.
  ProposeSupplyService::getInstance()->startProposeSupply(
      supplyQuestion_, self,
      [self](const std::shared_ptr<ServiceResultObject>& result, const std::shared_ptr<SupplyQuestion>&,
             bool uploadFailed) { self->handleResult(result, uploadFailed); });
}

void ViewingSupply::handleResult(const std::shared_ptr<ServiceResultObject>& result, bool resultOfPhoto) {
  // Example: a null result with resultOfPhoto false gives code 0, which matches neither -4 nor -5,
  // so the supplement ends in state 2 with a draft. A success drops the draft whatever the flag.
  if (result && result->success()) {
    state_ = kStateSent;
    removeSupplyCache();
    tempImage_ = nullptr;
  } else {
    if (result) KXUMSAgent::getInstance()->logRequestIfFail(kPostFailEvent, result->code);
    // An upload failure shows no toast and is not checked against -4 or -5.
    if (resultOfPhoto) {
      // The draft keeps the picture still to send.
      state_ = kStateFailed;
      cacheSupply();
    } else {
      // The picture is dropped before the code is read: a -4 restores the encoded one from
      // tempImage_, while a draft saved for any other failure carries no image.
      imageWillSend_ = nullptr;
      SendingEntity::toastDetail(result);
      const std::int64_t code = result ? result->code : 0;
      if (code == kRejectedCode) {
        state_ = kStateRejected;
        if (tempImage_) imageWillSend_ = tempImage_;
      } else if (code == kRefusedCode) {
        // A -5 also drops any stored draft, so a later draft restore does not bring the supplement
        // back.
        state_ = kStateRefused;
        removeSupplyCache();
      } else {
        state_ = kStateFailed;
        cacheSupply();
      }
    }
    tempImage_ = nullptr;
  }
  tellDelegate();
}

namespace {

// Either pointer may be null; the saved and removed drafts differ only in the image passed.
std::shared_ptr<SupplyDraft> failedSupplyDraft(const SupplyQuestion* supply, const UserQuestion* owner,
                                               std::shared_ptr<UIImage> image) {
  auto draft = std::make_shared<SupplyDraft>();
  if (supply && supply->content) {
    draft->content = supply->content->text;
    draft->imgUrl = supply->content->photoURL;
  }
  draft->setImage(std::move(image));
  if (owner) draft->qId = owner->questionId;
  return draft;
}

}  // namespace

void ViewingSupply::cacheSupply() {
  // With no owner question, the draft has no question id and no owner user is passed.
  draftManager()->saveDraft(failedSupplyDraft(supplyQuestion_.get(), ownerQuestion_.get(), imageWillSend_),
                            DraftManager::kDraftTypeFailedSupply, ownerQuestion_ ? ownerQuestion_->proposer : nullptr);
}

void ViewingSupply::removeSupplyCache() {
  draftManager()->removeDraft(failedSupplyDraft(supplyQuestion_.get(), ownerQuestion_.get(), tempImage_),
                              DraftManager::kDraftTypeFailedSupply,
                              ownerQuestion_ ? ownerQuestion_->proposer : nullptr);
}

}  // namespace kelvo
