// The base of the posting services (questions, answers, supplements,
// discussions, community posts): the upload steps that run on a posting's
// step queue before the post is sent, for a photo, a community photo and a
// voice clip (MP3 conversion, then upload). Never made on its own; each
// posting service is a process-wide singleton. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class AudioSource;
class PhotoSource;
class TaskQueue;

class HttpUploadService : public KXHttpRequestService {
 public:
  // The result of a voice clip that could not be converted to MP3.
  static constexpr std::int64_t kAudioConversionFailure = -13;
  static constexpr const char* kAudioConversionFailureDetail = "音频转mp3失败";
  // Where a failing step leaves its std::shared_ptr<ServiceResultObject> in
  // the queue's args before stopping the queue.
  static constexpr const char* kResultKey = "result";

  ~HttpUploadService() override;

 protected:
  HttpUploadService();

  // Each adds one step to `queue`. When the step runs it starts its upload
  // for the caller; a result of code 0 resumes the queue, any other code
  // (1 included) is put under kResultKey and stops it. A step whose caller
  // is gone when it runs cancels the queue. The queue is held weakly: a
  // queue released while its upload runs is not touched.
  //
  // Uploads the photo with appType 1.
  void addUploadPhotoTask(const std::shared_ptr<PhotoSource>& photo, const std::shared_ptr<void>& object,
                          const std::shared_ptr<TaskQueue>& queue);
  // Uploads the photo with appType 9.
  void addUploadCommunityPhotoTask(const std::shared_ptr<PhotoSource>& photo, const std::shared_ptr<void>& object,
                                   const std::shared_ptr<TaskQueue>& queue);
  // Converts the clip to an MP3 beside its file (same name, extension
  // "mp3"), uploads the MP3 and copies its server address into `audio`. A
  // clip that cannot be converted (no local file path included) stops the
  // queue with kAudioConversionFailure and nothing is uploaded.
  void addUploadAudioTask(const std::shared_ptr<AudioSource>& audio, const std::shared_ptr<void>& object,
                          const std::shared_ptr<TaskQueue>& queue);
};

}  // namespace kelvo
