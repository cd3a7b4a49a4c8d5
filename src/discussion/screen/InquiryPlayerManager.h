// The player views of a discussion's voice bubbles: the answer screens'
// manager (one view per clip, one playing at a time) whose views wear the
// look of the writer's bubble skin. Owned by the discussion screen's audio
// handler (made with std::make_shared); main thread.
#pragma once

#include <memory>
#include <string>

#include "capture/voice/AudioPlayerManager.h"

namespace kelvo {

struct BubblePlayer;

class InquiryPlayerManager : public AudioPlayerManager {
 public:
  static constexpr const char* kNibName = "InquiryPlayerViewController";

  using AudioPlayerManager::getAndSavePlayerWithAudio;
  // The view kept for the clip, else a new one from "InquiryPlayerViewController".
  std::shared_ptr<AudioPlayerViewController> getAndSavePlayerWithAudio(const std::shared_ptr<AudioSource>& audio,
                                                                       const std::shared_ptr<BubblePlayer>& look);
  // The view kept for the clip, else a new InquiryPlayerViewController from
  // `nibName` with `look` (null: the plain player's look), the manager as
  // its delegate, kept for the clip.
  std::shared_ptr<AudioPlayerViewController> getAndSavePlayerWithAudio(const std::shared_ptr<AudioSource>& audio,
                                                                       const std::string& nibName,
                                                                       const std::shared_ptr<BubblePlayer>& look);
};

}  // namespace kelvo
