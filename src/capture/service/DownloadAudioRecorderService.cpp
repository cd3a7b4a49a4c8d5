#include "capture/service/DownloadAudioRecorderService.h"

#include <utility>

#include "capture/model/AudioSource.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<DownloadAudioRecorderService> DownloadAudioRecorderService::getInstance() {
  return sharedInstance<DownloadAudioRecorderService>([] { return new DownloadAudioRecorderService; });
}

DownloadAudioRecorderService::DownloadAudioRecorderService() = default;
DownloadAudioRecorderService::~DownloadAudioRecorderService() = default;

void DownloadAudioRecorderService::startDownloadAudioRecorder(const std::shared_ptr<AudioSource>& audio,
                                                              const std::shared_ptr<void>& object, Completion block) {
  std::weak_ptr<void> caller = object;
  // Nothing to fetch: the caller hears the failure as from a failed
  // transfer, not at once inside its own call.
  if (!audio || !audio->netURL() || audio->netURL()->empty()) {
    dispatchMainAsync([caller, block = std::move(block)] {
      if (caller.lock() && block) block(AudioSource::emptySource(), 0);
    });
    return;
  }
  auto option = HttpRequestOption::option(kOptionType, kExpiredSeconds);
  option->progress = true;
  startHttpRequest(option, *audio->netURL(), Value(), object,
                   [caller, audio, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (!caller.lock() || !block) return;
                     const HttpRequestSource& source = *observable->source;
                     const float progress = source.receiveProgress;
                     switch (source.requestState) {
                       case HttpRequestSource::kDone:
                       case HttpRequestSource::kCached:
                         audio->setData(std::make_shared<const Bytes>(source.receiveData));
                         block(audio, progress);
                         break;
                       case HttpRequestSource::kFailed:
                         block(AudioSource::emptySource(), progress);
                         break;
                       default:
                         block(audio, progress);
                         break;
                     }
                   });
}

void DownloadAudioRecorderService::stopDownloadAudioRecorder(const std::shared_ptr<AudioSource>& audio,
                                                             const void* object) {
  if (!audio || !audio->netURL()) return;
  stopHttpRequest(*audio->netURL(), object);
}

}  // namespace kelvo
