#include "capture/service/UploadAudioRecorderService.h"

#include <utility>

#include "capture/model/AudioSource.h"
#include "capture/service/UploadReply.h"
#include "foundation/http/HttpPostData.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<UploadAudioRecorderService> UploadAudioRecorderService::getInstance() {
  return sharedInstance<UploadAudioRecorderService>([] { return new UploadAudioRecorderService; });
}

UploadAudioRecorderService::UploadAudioRecorderService() = default;
UploadAudioRecorderService::~UploadAudioRecorderService() = default;

void UploadAudioRecorderService::startUploadAudioRecorder(const std::shared_ptr<AudioSource>& audio,
                                                          const std::shared_ptr<void>& object, Completion block) {
  std::weak_ptr<void> caller = object;
  std::optional<Bytes> file;
  if (audio && audio->localURL()) {
    if (auto read = Files::read(*audio->localURL()); read.ok()) file = std::move(*read);
  }
  if (!file) {
    dispatchMainAsync([caller, audio, block = std::move(block)] {
      if (caller.lock() && block) block(audio, UploadReply::unreadableDataResult(kUnreadableAudioDetail));
    });
    return;
  }
  auto part = std::make_shared<HttpPostData>(HttpPostData{std::move(*file), "file.mp3", "audio/mp3", "file"});
  const Value values = {{"appType", kAudioAppType}};
  std::weak_ptr<HttpRequestService> service = weak_from_this();
  auto uploaded = [service, caller, audio,
                   block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
    auto self = std::static_pointer_cast<UploadAudioRecorderService>(service.lock());
    auto object = caller.lock();
    if (!self || !object) return;
    auto result = UploadReply::resultOf(observable);
    if (result->code != 0) {
      if (block) block(audio, result);
      return;
    }
    // Registering a file without its address would post the voice entry
    // with nothing to play.
    auto address = UploadReply::addressOf(observable, "value.fileUrl");
    if (!address) {
      if (block) block(audio, UploadReply::missingAddressResult());
      return;
    }
    audio->setNetURL(std::move(address));
    self->registerUploadedAudio(audio, object, block);
  };
  startUploadData(part, getUploadRequestUrl("file_upload.json"), values, object, std::move(uploaded));
}

void UploadAudioRecorderService::registerUploadedAudio(const std::shared_ptr<AudioSource>& audio,
                                                       const std::shared_ptr<void>& object, Completion block) {
  const Value values = {{"seconds", static_cast<std::int64_t>(audio->duration())},
                        {"fileUrl", audio->netURL().value_or("")}};
  std::weak_ptr<void> caller = object;
  auto registered = [caller, audio, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
    if (caller.lock() && block) block(audio, UploadReply::resultOf(observable));
  };
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl("mobile/addVoice.json"), values,
                   object, std::move(registered));
}

void UploadAudioRecorderService::stopUploadAudioRecorder(const void* object) {
  stopHttpRequest(getUploadRequestUrl("file_upload.json"), object);
}

}  // namespace kelvo
