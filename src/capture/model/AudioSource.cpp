/*
 * Implements registration with the class registry, the shared empty clip, the existence test and
 * the plain setters. Each setter only stores its argument; they are virtual so the empty clip can
 * refuse them.
 */
#include "capture/model/AudioSource.h"

#include <mutex>
#include <utility>

#include "capture/model/EmptyAudioSource.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

// call_once makes repeated calls, from any thread, define the class and its two properties once
// only.
void AudioSource::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<AudioSource>("AudioSource")
        .property("netURL", &AudioSource::netURL, &AudioSource::setNetURL)
        .property("duration", &AudioSource::duration, &AudioSource::setDuration);
  });
}

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

std::shared_ptr<AudioSource> AudioSource::emptySource() {
  // A function-local static, built on the first call; every later call returns the same pointer,
  // so all holders share one empty clip.
  static const std::shared_ptr<AudioSource> empty = std::make_shared<EmptyAudioSource>();
  return empty;
}

bool AudioSource::exists() const {
  // A present but empty text does not count, while a set data pointer counts even when its buffer
  // holds no bytes; for example, netURL set to "" with no data or localURL gives false.
  return data_ != nullptr || (netURL_ && !netURL_->empty()) || (localURL_ && !localURL_->empty());
}

void AudioSource::setSampleRate(float sampleRate) { sampleRate_ = sampleRate; }
void AudioSource::setNumberOfChannels(std::uint64_t numberOfChannels) { numberOfChannels_ = numberOfChannels; }
void AudioSource::setLocalURL(std::optional<std::string> localURL) { localURL_ = std::move(localURL); }
void AudioSource::setNetURL(std::optional<std::string> netURL) { netURL_ = std::move(netURL); }
void AudioSource::setData(std::shared_ptr<const Bytes> data) { data_ = std::move(data); }
void AudioSource::setDuration(double duration) { duration_ = duration; }

}  // namespace kelvo
