// One voice clip as it travels through the client: the local file of a
// recording (or of its MP3 conversion), its format, its length and the server
// address it was uploaded to, and its bytes once downloaded. Made by the
// recorder and the MP3 converter, written by the voice upload and download.
// Held by std::shared_ptr by whoever passes it on; the one empty clip
// (emptySource) is shared and refuses every write. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class AudioSource : public KVCObject {
 public:
  // Registers the class and its reply-filled properties ("netURL",
  // "duration") with the class registry, for the JSON mapper; once.
  static void registerClass();

  // Every field empty, the numbers 0.
  AudioSource();
  ~AudioSource() override;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // The shared clip that stands for no clip (an EmptyAudioSource): the same
  // instance on every call.
  static std::shared_ptr<AudioSource> emptySource();

  // True when data is set (even with no bytes), or netURL is a non-empty
  // text, or localURL is a non-empty text.
  virtual bool exists() const;
  virtual bool empty() const { return !exists(); }

  // Samples per second of the local file; 0 for a clip that has none.
  float sampleRate() const { return sampleRate_; }
  virtual void setSampleRate(float sampleRate);
  // Channels of the local file; 0 for a clip that has none.
  std::uint64_t numberOfChannels() const { return numberOfChannels_; }
  virtual void setNumberOfChannels(std::uint64_t numberOfChannels);
  // File-system path (not a URL) of the local file; nullopt when none.
  const std::optional<std::string>& localURL() const { return localURL_; }
  virtual void setLocalURL(std::optional<std::string> localURL);
  // Server address of the uploaded file; nullopt when none.
  const std::optional<std::string>& netURL() const { return netURL_; }
  virtual void setNetURL(std::optional<std::string> netURL);
  // The whole encoded file in memory, held as given (never copied); null
  // when unset.
  const std::shared_ptr<const Bytes>& data() const { return data_; }
  virtual void setData(std::shared_ptr<const Bytes> data);
  // Length of the clip in seconds.
  double duration() const { return duration_; }
  virtual void setDuration(double duration);

 private:
  float sampleRate_ = 0;
  std::uint64_t numberOfChannels_ = 0;
  std::optional<std::string> localURL_;
  std::optional<std::string> netURL_;
  std::shared_ptr<const Bytes> data_;
  double duration_ = 0;
};

}  // namespace kelvo
