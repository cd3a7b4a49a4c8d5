#include "capture/service/HttpUploadService.h"

#include <any>
#include <filesystem>
#include <string>
#include <utility>

#include "capture/audio/AudioConverter.h"
#include "capture/model/AudioSource.h"
#include "capture/model/PhotoSource.h"
#include "capture/service/UploadAudioRecorderService.h"
#include "capture/service/UploadPhotoService.h"
#include "foundation/queue/TaskQueue.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {

// Resumes on code 0; else files the result and stops.
void finishStep(const std::weak_ptr<TaskQueue>& weakQueue, const std::shared_ptr<ServiceResultObject>& result) {
  auto queue = weakQueue.lock();
  if (!queue) return;
  if (result && result->code == 0) {
    queue->resume();
    return;
  }
  queue->args()[HttpUploadService::kResultKey] = result;
  queue->stop();
}

// Removes a file of the temporary folder the upload no longer needs; one
// already gone is no fault.
void removeFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

void failConversion(const std::shared_ptr<TaskQueue>& queue) {
  queue->args()[HttpUploadService::kResultKey] = ServiceResultObject::resultObjectWithCode(
      HttpUploadService::kAudioConversionFailure, HttpUploadService::kAudioConversionFailureDetail);
  queue->stop();
}

using PhotoUpload = void (UploadPhotoService::*)(const std::shared_ptr<PhotoSource>&, const std::shared_ptr<void>&,
                                                 UploadPhotoService::Completion);

void addPhotoStep(const std::shared_ptr<PhotoSource>& photo, const std::shared_ptr<void>& object,
                  const std::shared_ptr<TaskQueue>& queue, PhotoUpload upload) {
  std::weak_ptr<void> caller = object;
  queue->addSimpleTask([photo, caller, upload](const std::shared_ptr<TaskQueue>& running) {
    auto object = caller.lock();
    if (!object) {
      running->cancel();
      return;
    }
    std::weak_ptr<TaskQueue> weakQueue = running;
    auto service = UploadPhotoService::getInstance();
    ((*service).*upload)(photo, object,
                         [weakQueue](const std::shared_ptr<PhotoSource>&,
                                     const std::shared_ptr<ServiceResultObject>& result) {
                           finishStep(weakQueue, result);
                         });
  });
}

std::string mp3PathFor(const std::string& recording) {
  return std::filesystem::path(recording).replace_extension("mp3").string();
}

}  // namespace

HttpUploadService::HttpUploadService() = default;
HttpUploadService::~HttpUploadService() = default;

std::shared_ptr<HttpUploadService::Flow> HttpUploadService::currentFlow(const void* object) const {
  const auto found = currentFlows_.find(object);
  if (found == currentFlows_.end()) return nullptr;
  // A caller gone and another made at its address own nothing of its flow.
  const auto owner = found->second->owner.lock();
  return owner && owner.get() == object ? found->second : nullptr;
}

bool HttpUploadService::hasFlow(const void* object) const { return currentFlow(object) != nullptr; }

std::shared_ptr<HttpUploadService::Flow> HttpUploadService::beginFlow(const std::shared_ptr<void>& object) {
  std::erase_if(runningFlows_, [](const std::shared_ptr<Flow>& flow) { return flow->owner.expired(); });
  std::erase_if(currentFlows_, [](const auto& entry) { return entry.second->owner.expired(); });
  auto flow = std::make_shared<Flow>();
  flow->key = object.get();
  flow->owner = object;
  currentFlows_[flow->key] = flow;
  runningFlows_.insert(flow);
  return flow;
}

void HttpUploadService::runFlow(const std::shared_ptr<Flow>& flow, UploadSteps steps, UploadFailure failed,
                                PostSender post) {
  auto object = flow->owner.lock();
  if (!object || flow->stopped) {
    endFlow(flow);
    return;
  }
  flow->queue = std::make_shared<TaskQueue>();
  if (steps) steps(object, flow->queue);
  std::weak_ptr<HttpUploadService> self = std::static_pointer_cast<HttpUploadService>(shared_from_this());
  std::weak_ptr<Flow> weakFlow = flow;
  flow->queue->addFinalTask([self, weakFlow, failed = std::move(failed), post = std::move(post)](
                                const std::shared_ptr<TaskQueue>& queue) {
    auto service = self.lock();
    auto flow = weakFlow.lock();
    if (!service || !flow || flow->stopped) return;
    auto object = flow->owner.lock();
    if (!object) {
      service->endFlow(flow);
      return;
    }
    if (queue->isStopping()) {
      const auto stored = queue->args().find(kResultKey);
      std::shared_ptr<ServiceResultObject> result;
      if (stored != queue->args().end()) {
        result = std::any_cast<std::shared_ptr<ServiceResultObject>>(stored->second);
      }
      service->endFlow(flow);
      if (result && failed) failed(result);
      return;
    }
    flow->posting = true;
    std::weak_ptr<HttpUploadService> again = service;
    post(object, [again, weakFlow] {
      auto service = again.lock();
      auto flow = weakFlow.lock();
      if (service && flow) service->endFlow(flow);
    });
  });
  flow->queue->start();
}

void HttpUploadService::endFlow(const std::shared_ptr<Flow>& flow) {
  runningFlows_.erase(flow);
  const auto found = currentFlows_.find(flow->key);
  if (found != currentFlows_.end() && found->second == flow) currentFlows_.erase(found);
}

void HttpUploadService::stopFlow(const void* object, const std::string& postUrl) {
  auto flow = currentFlow(object);
  if (!flow) return;
  flow->stopped = true;
  // Photo and community photo uploads alike: the caller leaves every upload
  // it has.
  UploadPhotoService::getInstance()->stopUploadPhoto(object);
  UploadAudioRecorderService::getInstance()->stopUploadAudioRecorder(object);
  if (flow->posting) stopHttpRequest(postUrl, object);
  if (flow->queue) flow->queue->cancel();
  endFlow(flow);
}

void HttpUploadService::addUploadPhotoTask(const std::shared_ptr<PhotoSource>& photo,
                                           const std::shared_ptr<void>& object,
                                           const std::shared_ptr<TaskQueue>& queue) {
  addPhotoStep(photo, object, queue, &UploadPhotoService::startUploadPhoto);
}

void HttpUploadService::addUploadCommunityPhotoTask(const std::shared_ptr<PhotoSource>& photo,
                                                    const std::shared_ptr<void>& object,
                                                    const std::shared_ptr<TaskQueue>& queue) {
  addPhotoStep(photo, object, queue, &UploadPhotoService::startUploadCommunityPhoto);
}

void HttpUploadService::addUploadAudioTask(const std::shared_ptr<AudioSource>& audio,
                                           const std::shared_ptr<void>& object,
                                           const std::shared_ptr<TaskQueue>& queue) {
  std::weak_ptr<void> caller = object;
  queue->addSimpleTask([audio, caller](const std::shared_ptr<TaskQueue>& running) {
    if (!caller.lock()) {
      running->cancel();
      return;
    }
    // A clip sent before (its post then failed and is sent again) is on the
    // server already and its recording is gone: its address is posted as it
    // is.
    if (audio && hasText(audio->netURL()) && !hasText(audio->localURL())) {
      running->resume();
      return;
    }
    std::weak_ptr<TaskQueue> weakQueue = running;
    const std::string target = audio && audio->localURL() ? mp3PathFor(*audio->localURL()) : std::string();
    const bool started = AudioConverter::convertToMp3(
        audio, target, [audio, caller, weakQueue, target](const std::shared_ptr<AudioSource>& mp3) {
          auto queue = weakQueue.lock();
          if (!mp3 || !queue) removeFile(target);
          if (!queue) return;
          if (!mp3) {
            failConversion(queue);
            return;
          }
          auto object = caller.lock();
          if (!object) {
            removeFile(target);
            queue->cancel();
            return;
          }
          UploadAudioRecorderService::getInstance()->startUploadAudioRecorder(
              mp3, object,
              [audio, weakQueue, target](const std::shared_ptr<AudioSource>& uploaded,
                                         const std::shared_ptr<ServiceResultObject>& result) {
                // The MP3 is made again for every attempt.
                removeFile(target);
                if (result && result->code == 0) {
                  audio->setNetURL(uploaded->netURL());
                  // Sent: the recording now lives on the server, and the
                  // temporary folder does not fill up with every voice sent.
                  // Its player fetches it from there.
                  if (audio->localURL()) removeFile(*audio->localURL());
                  audio->setLocalURL(std::nullopt);
                }
                finishStep(weakQueue, result);
              });
        });
    // A clip without a file path gets no answer from the converter: the
    // queue would wait for ever.
    if (!started) failConversion(running);
  });
}

}  // namespace kelvo
