#include "discussion/screen/ViewingInquiry.h"

#include <utility>

#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserTalking.h"
#include "qa/service/PhotoJpegEncoder.h"
#include "qa/service/ProposeDiscussService.h"
#include "question/data/SendingEntity.h"

namespace kelvo {

ViewingInquiry::ViewingInquiry() = default;

// An attempt holds the row, so a row that goes has nothing left running.
ViewingInquiry::~ViewingInquiry() = default;

void ViewingInquiry::tellDelegate() {
  if (auto d = delegate_.lock()) d->viewingInquiryStateDidChange(*this);
}

void ViewingInquiry::send() {
  if (!inquiry_) return;
  inquiry_->inquiryState = Discuss::kSending;
  tellDelegate();
  // The attempt holds the row (the blocks capture it) until its result has
  // been handled: a follow-up still sending when its screen goes is
  // finished, not cancelled silently.
  auto self = shared_from_this();
  const auto picture = SendingEntity::hasPictureToEncode(inquiry_->content, image_) ? image_ : nullptr;
  PhotoJpegEncoder::encodeImage(picture, [self](Bytes jpeg) {
    if (!jpeg.empty()) {
      if (!self->inquiry_->content) self->inquiry_->content = std::make_shared<UserTalking>();
      SendingEntity::putJpeg(*self->inquiry_->content, std::move(jpeg));
    }
    self->startPropose();
  });
}

void ViewingInquiry::startPropose() {
  auto self = shared_from_this();
  ProposeDiscussService::getInstance()->startProposeSimpleDiscuss(
      inquiry_, self,
      [self](const std::shared_ptr<Discuss>&, const std::shared_ptr<ServiceResultObject>& result) {
        self->handleResult(result);
      });
}

void ViewingInquiry::handleResult(const std::shared_ptr<ServiceResultObject>& result) {
  if (result) KXUMSAgent::getInstance()->logRequestIfFail(kPostFailEvent, result->code);
  if (result && result->code == 0) {
    inquiry_->inquiryState = Discuss::kSent;
  } else {
    inquiry_->inquiryState = Discuss::kSendFailed;
    SendingEntity::toastDetail(result);
  }
  tellDelegate();
}

void ViewingInquiry::stopSending() { ProposeDiscussService::getInstance()->stopProposeSimpleDiscuss(this); }

}  // namespace kelvo
