// Sends a voice clip's MP3 file to the upload host and then registers the
// uploaded file with the site, so that its address can go out with an
// answer or a discussion entry. Process-wide singleton (getInstance); called
// by the voice step of the posting services. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class AudioSource;
class ServiceResultObject;

class UploadAudioRecorderService : public KXHttpRequestService {
 public:
  // Called once on the main thread with the clip and the result of the last
  // request made; not called when the caller is gone by then.
  using Completion = std::function<void(const std::shared_ptr<AudioSource>& audio,
                                        const std::shared_ptr<ServiceResultObject>& result)>;

  // The "appType" of a voice file.
  static constexpr std::int64_t kAudioAppType = 8;
  // The result detail when the clip has no readable file.
  static constexpr const char* kUnreadableAudioDetail = "录音文件无法读取";

  static std::shared_ptr<UploadAudioRecorderService> getInstance();
  ~UploadAudioRecorderService() override;

  // Posts the whole file at the clip's localURL as part "file" ("file.mp3",
  // "audio/mp3") with "appType" 8 to "file_upload.json" on the upload host.
  // On code 0 the clip's netURL becomes the text at "value.fileUrl" and
  // "mobile/addVoice.json" is posted on the site with "seconds" (the
  // duration, fraction cut off) and "fileUrl"; the completion gets that
  // request's result whatever its code. Any other upload code goes to the
  // completion at once, with no registration. A code-0 reply without a
  // non-empty "value.fileUrl" is -2049, with no registration and netURL left
  // as it was. A clip without a readable file sends nothing and gets -2049
  // on a later turn of the main queue.
  void startUploadAudioRecorder(const std::shared_ptr<AudioSource>& audio, const std::shared_ptr<void>& object,
                                Completion block);
  // The caller leaves its file uploads: their completions are not called
  // and no registration follows. A registration already sent still answers.
  void stopUploadAudioRecorder(const void* object);

 private:
  UploadAudioRecorderService();
  void registerUploadedAudio(const std::shared_ptr<AudioSource>& audio, const std::shared_ptr<void>& object,
                             Completion block);
};

}  // namespace kelvo
