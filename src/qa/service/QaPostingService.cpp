#include "qa/service/QaPostingService.h"

#include <utility>

#include "capture/model/PhotoSource.h"
#include "foundation/queue/TaskQueue.h"
#include "qa/service/PhotoJpegEncoder.h"

namespace kelvo {

QaPostingService::QaPostingService() = default;
QaPostingService::~QaPostingService() = default;

void QaPostingService::startFlow(const std::shared_ptr<void>& object, const Uploads& uploads, UploadFailure failed,
                                 PostSender post) {
  auto flow = beginFlow(object);
  std::weak_ptr<QaPostingService> self = std::static_pointer_cast<QaPostingService>(shared_from_this());
  UploadSteps steps = [self, uploads](const std::shared_ptr<void>& owner, const std::shared_ptr<TaskQueue>& queue) {
    auto service = self.lock();
    if (!service) return;
    if (uploads.photo && !uploads.photo->empty()) service->addUploadPhotoTask(uploads.photo, owner, queue);
    if (uploads.audio) service->addUploadAudioTask(uploads.audio, owner, queue);
  };
  if (!uploads.encodePhoto || !uploads.photo || !uploads.photo->image()) {
    runFlow(flow, std::move(steps), std::move(failed), std::move(post));
    return;
  }
  PhotoJpegEncoder::encode(uploads.photo, [self, flow, steps = std::move(steps), failed = std::move(failed),
                                           post = std::move(post)] {
    auto service = self.lock();
    // A stop during the encoding has ended the flow already.
    if (!service || flow->stopped) return;
    service->runFlow(flow, steps, failed, post);
  });
}

}  // namespace kelvo
