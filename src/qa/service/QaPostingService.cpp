#include "qa/service/QaPostingService.h"

#include <utility>

#include "capture/model/PhotoSource.h"
#include "capture/service/UploadAudioRecorderService.h"
#include "capture/service/UploadPhotoService.h"
#include "foundation/queue/TaskQueue.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/service/PhotoJpegEncoder.h"

namespace kelvo {

struct QaPostingService::Flow {
  const void* key = nullptr;
  std::weak_ptr<void> owner;
  std::shared_ptr<TaskQueue> queue;
  bool stopped = false;
  bool posting = false;
};

QaPostingService::QaPostingService() = default;
QaPostingService::~QaPostingService() = default;

std::shared_ptr<QaPostingService::Flow> QaPostingService::current(const void* object) const {
  const auto found = current_.find(object);
  if (found == current_.end()) return nullptr;
  // A caller gone and another made at its address own nothing of its flow.
  const auto owner = found->second->owner.lock();
  return owner && owner.get() == object ? found->second : nullptr;
}

bool QaPostingService::hasFlow(const void* object) const { return current(object) != nullptr; }

void QaPostingService::startFlow(const std::shared_ptr<void>& object, const Uploads& uploads, UploadFailure failed,
                                 PostSender post) {
  // Flows of callers that are gone end here: their steps never report.
  std::erase_if(running_, [](const std::shared_ptr<Flow>& flow) { return flow->owner.expired(); });
  std::erase_if(current_, [](const auto& entry) { return entry.second->owner.expired(); });
  auto flow = std::make_shared<Flow>();
  flow->key = object.get();
  flow->owner = object;
  current_[flow->key] = flow;
  running_.insert(flow);
  if (!uploads.encodePhoto || !uploads.photo || !uploads.photo->image()) {
    run(flow, uploads, std::move(failed), std::move(post));
    return;
  }
  std::weak_ptr<QaPostingService> self = std::static_pointer_cast<QaPostingService>(shared_from_this());
  PhotoJpegEncoder::encode(uploads.photo, [self, flow, uploads, failed = std::move(failed), post = std::move(post)] {
    auto service = self.lock();
    // A stop during the encoding has ended the flow already.
    if (!service || flow->stopped) return;
    service->run(flow, uploads, failed, post);
  });
}

void QaPostingService::run(const std::shared_ptr<Flow>& flow, const Uploads& uploads, UploadFailure failed,
                           PostSender post) {
  auto object = flow->owner.lock();
  if (!object) {
    end(flow);
    return;
  }
  flow->queue = std::make_shared<TaskQueue>();
  if (uploads.photo && !uploads.photo->empty()) addUploadPhotoTask(uploads.photo, object, flow->queue);
  if (uploads.audio) addUploadAudioTask(uploads.audio, object, flow->queue);
  std::weak_ptr<QaPostingService> self = std::static_pointer_cast<QaPostingService>(shared_from_this());
  std::weak_ptr<Flow> weakFlow = flow;
  flow->queue->addFinalTask([self, weakFlow, failed = std::move(failed), post = std::move(post)](
                                const std::shared_ptr<TaskQueue>& queue) {
    auto service = self.lock();
    auto flow = weakFlow.lock();
    if (!service || !flow || flow->stopped) return;
    auto object = flow->owner.lock();
    if (!object) {
      service->end(flow);
      return;
    }
    if (queue->isStopping()) {
      const auto stored = queue->args().find(kResultKey);
      std::shared_ptr<ServiceResultObject> result;
      if (stored != queue->args().end()) {
        result = std::any_cast<std::shared_ptr<ServiceResultObject>>(stored->second);
      }
      service->end(flow);
      if (result && failed) failed(result);
      return;
    }
    flow->posting = true;
    std::weak_ptr<QaPostingService> again = service;
    post(object, [again, weakFlow] {
      auto service = again.lock();
      auto flow = weakFlow.lock();
      if (service && flow) service->end(flow);
    });
  });
  flow->queue->start();
}

void QaPostingService::end(const std::shared_ptr<Flow>& flow) {
  running_.erase(flow);
  const auto found = current_.find(flow->key);
  if (found != current_.end() && found->second == flow) current_.erase(found);
}

void QaPostingService::stopFlow(const void* object, const std::string& postUrl) {
  auto flow = current(object);
  if (!flow) return;
  flow->stopped = true;
  UploadPhotoService::getInstance()->stopUploadPhoto(object);
  UploadAudioRecorderService::getInstance()->stopUploadAudioRecorder(object);
  if (flow->posting) stopHttpRequest(postUrl, object);
  if (flow->queue) flow->queue->cancel();
  end(flow);
}

}  // namespace kelvo
