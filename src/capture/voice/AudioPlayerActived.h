// Asked by a player view before it starts playing (or downloading) its
// clip: the manager that keeps the view answers. Main thread.
#pragma once

namespace kelvo {

class AudioPlayerViewController;

class AudioPlayerActived {
 public:
  virtual ~AudioPlayerActived() = default;
  // May `view` start playing?
  virtual bool audioPlayerViewTryPlayAudio(AudioPlayerViewController& view) = 0;
};

}  // namespace kelvo
