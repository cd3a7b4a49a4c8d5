// The base of the question-and-answer posting services: one flow per caller
// and service (the base's posting flow): the photo upload, then the voice
// upload, then the post, with the photo encoded as JPEG first when asked.
// Main thread.
#pragma once

#include <memory>

#include "capture/service/HttpUploadService.h"

namespace kelvo {

class AudioSource;
class PhotoSource;

class QaPostingService : public HttpUploadService {
 public:
  ~QaPostingService() override;

 protected:
  QaPostingService();

  struct Uploads {
    std::shared_ptr<PhotoSource> photo;
    std::shared_ptr<AudioSource> audio;
    // Encode the photo's picture as JPEG before anything else.
    bool encodePhoto = false;
  };

  // Starts the caller's flow.
  void startFlow(const std::shared_ptr<void>& object, const Uploads& uploads, UploadFailure failed, PostSender post);
};

}  // namespace kelvo
