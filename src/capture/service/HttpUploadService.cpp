#include "capture/service/HttpUploadService.h"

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
    std::weak_ptr<TaskQueue> weakQueue = running;
    const std::string target = audio && audio->localURL() ? mp3PathFor(*audio->localURL()) : std::string();
    const bool started = AudioConverter::convertToMp3(
        audio, target, [audio, caller, weakQueue](const std::shared_ptr<AudioSource>& mp3) {
          auto queue = weakQueue.lock();
          if (!queue) return;
          if (!mp3) {
            failConversion(queue);
            return;
          }
          auto object = caller.lock();
          if (!object) {
            queue->cancel();
            return;
          }
          UploadAudioRecorderService::getInstance()->startUploadAudioRecorder(
              mp3, object,
              [audio, weakQueue](const std::shared_ptr<AudioSource>& uploaded,
                                 const std::shared_ptr<ServiceResultObject>& result) {
                if (result && result->code == 0) audio->setNetURL(uploaded->netURL());
                finishStep(weakQueue, result);
              });
        });
    // A clip without a file path gets no answer from the converter: the
    // queue would wait for ever.
    if (!started) failConversion(running);
  });
}

}  // namespace kelvo
