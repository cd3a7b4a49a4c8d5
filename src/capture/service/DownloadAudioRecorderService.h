// Fetches a voice clip's bytes from its server address for the player
// views, through the response cache (ten days), with progress reports.
// Callers asking for the same clip at once share one transfer.
// Process-wide singleton (getInstance). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class AudioSource;

class DownloadAudioRecorderService : public KXHttpRequestService {
 public:
  // Called on the main thread, possibly several times: with the clip while
  // the transfer runs (progress reports, data still unset), then at the end
  // with the clip whose data is the downloaded bytes (progress 1.0), or with
  // AudioSource::emptySource() when the download failed. `progress` is 0 to
  // 1. Not called when the caller is gone, nor after it stopped.
  using Completion = std::function<void(const std::shared_ptr<AudioSource>& audio, float progress)>;

  // Raw-data reply, join an equal running request, cache first.
  static constexpr std::uint64_t kOptionType = 42;
  // Ten days.
  static constexpr std::uint64_t kExpiredSeconds = 864000;

  static std::shared_ptr<DownloadAudioRecorderService> getInstance();
  ~DownloadAudioRecorderService() override;

  // GETs the clip's netURL as it stands. A clip without a netURL, or with
  // an empty one, gets the empty clip on a later turn of the main queue.
  void startDownloadAudioRecorder(const std::shared_ptr<AudioSource>& audio, const std::shared_ptr<void>& object,
                                  Completion block);
  // The caller leaves its download of that clip; the transfer goes on for
  // other callers of the same clip.
  void stopDownloadAudioRecorder(const std::shared_ptr<AudioSource>& audio, const void* object);

 private:
  DownloadAudioRecorderService();
};

}  // namespace kelvo
