// The two steps that turn a photo into a photo-search record: upload the
// picture (skipped when it already has a server address), then create the
// record from that address and the photo's blur values. Owned by the record
// manager; holds no state. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class PhotoSource;
class ServiceResultObject;

class OCRPhotoQuestionCommitHandler {
 public:
  // The code and detail of a commit without a picture to send.
  static constexpr std::int64_t kNoPhotoCode = -1999;
  static constexpr const char* kNoPhotoDetail = "photo为空";
  // How long a commit without a picture waits before it answers, in seconds.
  static constexpr double kNoPhotoDelay = 0.1;
  // Logged when a photo is uploaded while nobody is logged in.
  static constexpr const char* kLoggedOutUploadEvent = "5108";

  // Called once on the main thread with the result and, on success, the new
  // record id (nullopt when the reply had none, and on failure). Not called
  // once the request key is gone.
  using CommitBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result,
                                         const std::optional<std::string>& recordId)>;

  // `requestKey` owns both requests in the request pipeline (its stop
  // reaches them). A photo with neither an image nor a server address
  // sends nothing and answers kNoPhotoCode after kNoPhotoDelay.
  void startCommitPhotoQuestion(const std::shared_ptr<PhotoSource>& photo, const std::shared_ptr<void>& requestKey,
                                CommitBlock block);
  // The second step alone: the record of a photo that has its address.
  void submitImageURLAfterUpload(const std::shared_ptr<PhotoSource>& photo, const std::shared_ptr<void>& requestKey,
                                 CommitBlock block);
};

}  // namespace kelvo
