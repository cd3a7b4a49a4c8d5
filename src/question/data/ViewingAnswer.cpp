/*
 * Drives one answer through an attempt. send marks it sending, asyncCompressProposeImage encodes
 * the picture only when no uploaded address exists, startProposeAnswer posts it, and handleResult
 * picks the end state. A success marks the question answered and may play the award, a -4 refusal
 * hands the picture back, and any other failure stores a failed-answer draft; every result ends by
 * telling the delegate.
 */
#include "question/data/ViewingAnswer.h"

#include <string>
#include <utility>

#include "account/model/User.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/DropPibbetAnimationAdder.h"
#include "platform/foundation/NotificationCenter.h"
#include "qa/draft/AnswerDraft.h"
#include "qa/draft/DraftManager.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/PhotoJpegEncoder.h"
#include "qa/service/ProposeAnswerService.h"
#include "question/data/SendingEntity.h"

namespace kelvo {

ViewingAnswer::ViewingAnswer() = default;

ViewingAnswer::ViewingAnswer(std::shared_ptr<UserAnswer> answer, std::shared_ptr<UIImage> image)
    : userAnswer_(std::move(answer)), imageWillSend_(std::move(image)) {}

ViewingAnswer::~ViewingAnswer() { stopSending(); }

// Fetches the shared draft manager on first use and keeps it for later calls.
std::shared_ptr<DraftManager> ViewingAnswer::draftManager() {
  if (!draftManager_) draftManager_ = DraftManager::getInstance();
  return draftManager_;
}

// The delegate is weak, so once the cell is gone its state changes are simply not reported.
void ViewingAnswer::tellDelegate() {
  if (auto d = delegate_.lock()) d->viewingAnswerStateDidChange(*this);
}

void ViewingAnswer::send() {
  // The state is set before the delegate hears of it, so the cell shows sending at once;
  // shared_from_this needs the entity to be owned by a std::shared_ptr.
  state_ = kStateSending;
  tellDelegate();
  // The attempt holds the entity (the blocks below capture it) until its
  // result has been handled.
  auto self = shared_from_this();
  asyncCompressProposeImage([self] { self->startProposeAnswer(); });
}

void ViewingAnswer::asyncCompressProposeImage(std::function<void()> then) {
  const auto content = userAnswer_ ? userAnswer_->content : nullptr;
  // Example: an image whose content already has a non-empty photoURL skips encoding, and `then`
  // runs synchronously inside send.
  if (!SendingEntity::hasPictureToEncode(content, imageWillSend_)) {
    KXUMSAgent::getInstance()->logEvent(kPlainEvent, kPlainEvent);
    then();
    return;
  }
  KXUMSAgent::getInstance()->logEvent(kPictureEvent, kPictureEvent);
  auto image = imageWillSend_;
  auto self = shared_from_this();
  PhotoJpegEncoder::encodeImage(image, [self, image, then = std::move(then)](Bytes jpeg) {
    // An empty byte vector means encoding gave nothing: tempImage_ stays null and the content
    // keeps whatever photo it had.
    if (!jpeg.empty()) {
      self->tempImage_ = image;
      const auto& answer = self->userAnswer_;
      if (answer && !answer->content) answer->content = std::make_shared<UserTalking>();
      // A failed answer restored from its draft has no photo object: it
      // gets one here, or it would be posted without its picture.
      if (answer) SendingEntity::putJpeg(*answer->content, std::move(jpeg));
    }
    then();
  });
}

void ViewingAnswer::startProposeAnswer() {
  auto self = shared_from_this();
  ProposeAnswerService::getInstance()->startProposeSimpleAnswer(
      userAnswer_, self,
      [self](const std::shared_ptr<UserAnswer>&, const std::shared_ptr<ServiceResultObject>& result,
             std::int64_t award) { self->handleResult(result, award); });
  // A resent failed answer leaves the draft store while it is being sent.
  removeAnswerCache();
}

void ViewingAnswer::handleResult(const std::shared_ptr<ServiceResultObject>& result, std::int64_t award) {
  // A null result logs nothing but is still handled as a failure, with an empty toast.
  if (result) KXUMSAgent::getInstance()->logRequestIfFail(kPostFailEvent, result->code);
  if (!result || result->code != 0) {
    SendingEntity::toastDetail(result);
    handleProposeAnswerFail(result);
  } else {
    handleXinShouAwardPibbet(award);
    handleProposeAnswerSuccess();
  }
  tellDelegate();
}

void ViewingAnswer::handleProposeAnswerFail(const std::shared_ptr<ServiceResultObject>& result) {
  // Only -4 drops the draft and gives imageWillSend_ back the encoded picture; any other code, or
  // a null result, stores a draft built with imageWillSend_. tempImage_ is cleared in both cases,
  // so the next attempt starts with none.
  if (result && result->code == kRejectedCode) {
    state_ = kStateRejected;
    removeAnswerCache();
    if (tempImage_) imageWillSend_ = tempImage_;
  } else {
    state_ = kStateFailed;
    cacheAnswer();
  }
  tempImage_ = nullptr;
}

void ViewingAnswer::handleProposeAnswerSuccess() {
  state_ = kStateSent;
  // Sets isHasMyAnswer on the answer's question, when there is one, before the reload notification
  // goes out.
  if (userAnswer_ && userAnswer_->question) userAnswer_->question->isHasMyAnswer = true;
  NotificationCenter::defaultCenter()->post(kReloadAnswerNotification);
  removeAnswerCache();
  tempImage_ = nullptr;
}

void ViewingAnswer::handleXinShouAwardPibbet(std::int64_t award) {
  // Example: an award of 5 replaces the %d in kAwardFormat, giving a caption that ends "+5Pibbet";
  // 0 or less plays nothing.
  if (award <= 0) return;
  std::string caption = kAwardFormat;
  caption.replace(caption.find("%d"), 2, std::to_string(award));
  // The animation keeps itself until it has played.
  DropPibbetAnimationAdder::create()->startDropPibbetWithBottomText(caption);
}

void ViewingAnswer::stopSending() { ProposeAnswerService::getInstance()->stopProposeSimpleAnswer(this); }

namespace {

// Saving and removing build the draft the same way, from the text, the photo address, the question
// id and the given image, and differ only in the image passed.
std::shared_ptr<AnswerDraft> failedAnswerDraft(const UserAnswer& answer, std::shared_ptr<UIImage> image) {
  auto draft = std::make_shared<AnswerDraft>();
  if (answer.content) {
    draft->content = answer.content->text;
    draft->imgUrl = answer.content->photoURL;
  }
  draft->setImage(std::move(image));
  if (answer.question) draft->qId = answer.question->questionId;
  return draft;
}

}  // namespace

void ViewingAnswer::cacheAnswer() {
  // Without an answer there is nothing to build a draft from; the answerer decides whose drafts it
  // is stored under.
  if (!userAnswer_) return;
  draftManager()->saveDraft(failedAnswerDraft(*userAnswer_, imageWillSend_), DraftManager::kDraftTypeFailedAnswer,
                            userAnswer_->answerer);
}

void ViewingAnswer::removeAnswerCache() {
  if (!userAnswer_) return;
  draftManager()->removeDraft(failedAnswerDraft(*userAnswer_, tempImage_), DraftManager::kDraftTypeFailedAnswer,
                              userAnswer_->answerer);
}

}  // namespace kelvo
