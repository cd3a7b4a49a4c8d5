// The base of the question-and-answer posting services: one flow per caller
// and service, run as a step queue — the photo upload, then the voice
// upload, then the post. A flow belongs to its caller itself, not to an
// address a later caller may reuse; a second start for one caller replaces
// the caller's current flow without cutting the earlier one short, and a
// flow that ends leaves the table only while it is still the caller's
// current one. Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "capture/service/HttpUploadService.h"

namespace kelvo {

class AudioSource;
class PhotoSource;
class ServiceResultObject;
class TaskQueue;

class QaPostingService : public HttpUploadService {
 public:
  ~QaPostingService() override;

  // Whether the caller has a flow under way here (tests and screens ask).
  bool hasFlow(const void* object) const;

 protected:
  QaPostingService();

  // Sends the post under the caller; calls `finished` once its reply is
  // handled (the caller's block called), which ends the flow.
  using PostSender = std::function<void(const std::shared_ptr<void>& object, std::function<void()> finished)>;
  // Reports a failed upload (the flow then ends without posting).
  using UploadFailure = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  struct Uploads {
    std::shared_ptr<PhotoSource> photo;
    std::shared_ptr<AudioSource> audio;
    // Encode the photo's picture as JPEG before anything else.
    bool encodePhoto = false;
  };

  // Starts the caller's flow.
  void startFlow(const std::shared_ptr<void>& object, const Uploads& uploads, UploadFailure failed, PostSender post);
  // Ends the caller's current flow wherever it is (encoding, uploading or
  // posting, whose request to `postUrl` is stopped): no block of it runs.
  void stopFlow(const void* object, const std::string& postUrl);

 private:
  struct Flow;

  void run(const std::shared_ptr<Flow>& flow, const Uploads& uploads, UploadFailure failed, PostSender post);
  void end(const std::shared_ptr<Flow>& flow);
  std::shared_ptr<Flow> current(const void* object) const;

  // The caller's current flow, by the caller's address, checked against the
  // caller itself on every look-up.
  std::map<const void*, std::shared_ptr<Flow>> current_;
  // Every flow not yet ended, replaced ones included.
  std::set<std::shared_ptr<Flow>> running_;
};

}  // namespace kelvo
