#include "platform/media/AudioOutput.h"

namespace kelvo {

void AudioOutput::play(const std::int16_t* samples, std::size_t frames, int sampleRate, int channels) {
  if (channels <= 0 || frames == 0) return;
  if (sampleRate != sampleRate_ || channels != channels_) {
    samples_.clear();
    sampleRate_ = sampleRate;
    channels_ = channels;
  }
  samples_.insert(samples_.end(), samples, samples + frames * static_cast<std::size_t>(channels));
}

void AudioOutput::clear() {
  samples_.clear();
  sampleRate_ = 0;
  channels_ = 0;
}

}  // namespace kelvo
