// The base of the posting services (questions, answers, supplements,
// discussions, community posts): one posting flow per caller and service,
// run as a step queue (the uploads, then the post), and the upload steps
// for a photo, a community photo and a voice clip (MP3 conversion, then
// upload). A flow belongs to its caller itself, not to an address a later
// caller may reuse; a second start for one caller replaces the caller's
// current flow without cutting the earlier one short, and a flow that ends
// leaves the table only while it is still the caller's current one. Never
// made on its own; each posting service is a process-wide singleton. Main
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class AudioSource;
class PhotoSource;
class ServiceResultObject;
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

  // Whether the caller has a flow under way here (tests and screens ask).
  bool hasFlow(const void* object) const;

 protected:
  HttpUploadService();

  // One caller's posting: its queue once running, and whether the caller
  // stopped it (no block of it runs after that).
  struct Flow {
    const void* key = nullptr;
    std::weak_ptr<void> owner;
    std::shared_ptr<TaskQueue> queue;
    bool stopped = false;
    bool posting = false;
  };

  // Adds the flow's upload steps for the caller to the new queue.
  using UploadSteps = std::function<void(const std::shared_ptr<void>& object, const std::shared_ptr<TaskQueue>& queue)>;
  // Sends the post under the caller; calls `finished` once its reply is
  // handled (the caller's block called), which ends the flow.
  using PostSender = std::function<void(const std::shared_ptr<void>& object, std::function<void()> finished)>;
  // Reports a failed upload (the flow then ends without posting).
  using UploadFailure = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  // Files a new flow as the caller's current one; flows of callers that are
  // gone are dropped here (their steps never report).
  std::shared_ptr<Flow> beginFlow(const std::shared_ptr<void>& object);
  // Runs the flow's queue: the upload steps, then the post, or `failed`
  // with the failing upload's result. Nothing runs for a flow that was
  // stopped or whose caller is gone.
  void runFlow(const std::shared_ptr<Flow>& flow, UploadSteps steps, UploadFailure failed, PostSender post);
  // Ends the caller's current flow wherever it is (before its queue,
  // uploading or posting, whose request to `postUrl` is stopped): no block
  // of it runs.
  void stopFlow(const void* object, const std::string& postUrl);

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

 private:
  void endFlow(const std::shared_ptr<Flow>& flow);
  std::shared_ptr<Flow> currentFlow(const void* object) const;

  // The caller's current flow, by the caller's address, checked against the
  // caller itself on every look-up.
  std::map<const void*, std::shared_ptr<Flow>> currentFlows_;
  // Every flow not yet ended, replaced ones included.
  std::set<std::shared_ptr<Flow>> runningFlows_;
};

}  // namespace kelvo
