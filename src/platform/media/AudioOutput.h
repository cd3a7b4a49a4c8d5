// The phone's loudspeaker, as far as anyone can check it here: every sample
// an audio player has played, in the order played, as interleaved 16-bit
// PCM at the rate and channel count of the clip that played last. Owned by
// the audio session (AVAudioSession::output()); main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvo {

class AudioOutput {
 public:
  // Appends played frames; a new format drops what was there.
  void play(const std::int16_t* samples, std::size_t frames, int sampleRate, int channels);

  const std::vector<std::int16_t>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
  // Forgets everything played.
  void clear();

 private:
  std::vector<std::int16_t> samples_;
  int sampleRate_ = 0;
  int channels_ = 0;
};

}  // namespace kelvo
