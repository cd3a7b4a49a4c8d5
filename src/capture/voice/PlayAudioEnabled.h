// Asked by a player manager before any of its player views starts: the
// screen's audio handler answers. Main thread.
#pragma once

namespace kelvo {

class AudioPlayerManager;

class PlayAudioEnabled {
 public:
  virtual ~PlayAudioEnabled() = default;
  // May a player of `manager` start?
  virtual bool audioPlayerManagerTryPlayAudio(AudioPlayerManager& manager) = 0;
};

}  // namespace kelvo
