// What the owner of a player client hears of the clip it plays. Every call
// is optional. Main thread.
#pragma once

#include <memory>

#include "platform/foundation/Result.h"

namespace kelvo {

class AudioSource;

class AudioPlayerDelegate {
 public:
  virtual ~AudioPlayerDelegate() = default;
  // Every position tick while playing: seconds from the start.
  virtual void audioPlayerDuration(const std::shared_ptr<AudioSource>& audio, double duration) {
    (void)audio;
    (void)duration;
  }
  // Play-back reached the end of the clip.
  virtual void audioPlayerFinish(const std::shared_ptr<AudioSource>& audio) { (void)audio; }
  // The platform player could not decode the clip.
  virtual void audioPlayerError(const std::shared_ptr<AudioSource>& audio, const Error& error) {
    (void)audio;
    (void)error;
  }
};

}  // namespace kelvo
