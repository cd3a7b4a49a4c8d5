// The voice handler of the answer screens: it keeps the screen's voice
// player views (its AudioPlayerManager, whose delegate it is) and stops
// them whenever the composer's recording panel, whose delegate it is too,
// is about to record or to play a recording back. Owned by its screen
// (std::make_shared); main thread.
#pragma once

#include <memory>

#include "capture/voice/PlayAudioEnabled.h"
#include "capture/voice/RecordAudioViewDelegate.h"

namespace kelvo {

class AudioPlayerManager;

class AnswerViewAudioHandler : public RecordAudioViewDelegate,
                               public PlayAudioEnabled,
                               public std::enable_shared_from_this<AnswerViewAudioHandler> {
 public:
  // Made with its manager, delegate set.
  static std::shared_ptr<AnswerViewAudioHandler> create();
  ~AnswerViewAudioHandler() override;

  const std::shared_ptr<AudioPlayerManager>& audioPlayerManager() const { return audioPlayerManager_; }
  // Becomes the panel's delegate.
  void attachRecordAudioView(RecordAudioViewController& view);

  void recordAudioViewWillStartRecordAudio(RecordAudioViewController& view) override;
  void recordAudioViewWillStartPlayRecorder(RecordAudioViewController& view) override;
  // The players may always start.
  bool audioPlayerManagerTryPlayAudio(AudioPlayerManager& manager) override;

 private:
  AnswerViewAudioHandler();
  std::shared_ptr<AudioPlayerManager> audioPlayerManager_;
};

}  // namespace kelvo
