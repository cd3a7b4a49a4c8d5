// The player views of a discussion's voice bubbles: the answer screens'
// manager (one view per clip, one playing at a time) whose views wear the
// bubble look. Owned by the discussion screen's audio handler (made with
// std::make_shared); main thread.
#pragma once

#include <memory>
#include <string>

#include "capture/voice/AudioPlayerManager.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class InquiryPlayerManager : public AudioPlayerManager {
 public:
  using AudioPlayerManager::getAndSavePlayerWithAudio;
  // The view kept for the clip, else a new InquiryPlayerViewController from
  // `nibName` with `bubblePlayer`, the manager as its delegate, kept for
  // the clip.
  std::shared_ptr<AudioPlayerViewController> getAndSavePlayerWithAudio(const std::shared_ptr<AudioSource>& audio,
                                                                       const std::string& nibName,
                                                                       const Value& bubblePlayer);
};

}  // namespace kelvo
