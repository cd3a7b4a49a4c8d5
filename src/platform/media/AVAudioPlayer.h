// The platform's audio player, standing in for the phone's: it decodes an
// MP3 clip (from bytes or a file) with libmpg123 when it is made, or reads
// a CAF file of 16-bit linear PCM (what the recorder makes), refusing
// anything else with an error, and plays it into the session's
// output (AudioOutput) on the run loop's clock: the position moves while
// playing, and the samples up to the position are handed to the output
// whenever the position is read, the player pauses, stops or seeks, and at
// the end. At the end the position goes back to 0 and the finish notice
// (audioPlayerDidFinishPlaying) follows; a clip whose decoding broke off
// part-way plays up to that point and then sends the decode-error notice.
// Held by its owner (shared_ptr); main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class AVAudioPlayer;

class AVAudioPlayerDelegate {
 public:
  virtual ~AVAudioPlayerDelegate() = default;
  virtual void audioPlayerDidFinishPlaying(AVAudioPlayer& player, bool successfully) {
    (void)player;
    (void)successfully;
  }
  virtual void audioPlayerDecodeErrorDidOccur(AVAudioPlayer& player, const Error& error) {
    (void)player;
    (void)error;
  }
};

class AVAudioPlayer : public std::enable_shared_from_this<AVAudioPlayer> {
 public:
  // initWithData:error: and initWithContentsOfURL:error: (a plain path or
  // a "file://" URL).
  static Result<std::shared_ptr<AVAudioPlayer>> initWithData(const Bytes& data);
  static Result<std::shared_ptr<AVAudioPlayer>> initWithContentsOfURL(const std::string& url);
  ~AVAudioPlayer();
  AVAudioPlayer(const AVAudioPlayer&) = delete;
  AVAudioPlayer& operator=(const AVAudioPlayer&) = delete;

  void setDelegate(std::weak_ptr<AVAudioPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<AVAudioPlayerDelegate> delegate() const { return delegate_.lock(); }

  bool prepareToPlay() { return true; }
  // Plays from the position; false when the clip holds no sound.
  bool play();
  void pause();
  // Stops playing; the position stays where it was.
  void stop();
  bool isPlaying() const { return playing_; }

  // Seconds of sound.
  double duration() const;
  // Seconds from the start.
  double currentTime();
  // Clamped to [0, duration].
  void setCurrentTime(double seconds);

  int sampleRate() const { return sampleRate_; }
  int numberOfChannels() const { return channels_; }

 private:
  AVAudioPlayer() = default;
  static Result<std::shared_ptr<AVAudioPlayer>> decode(const Bytes& data);
  double position() const;
  // Hands the samples from the last handed frame up to the position to the
  // output.
  void catchUp();
  void scheduleEnd();
  void cancelEnd();
  void reachEnd();

  std::vector<std::int16_t> samples_;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::optional<Error> decodeError_;  // where the decoding broke off: at the end of samples_
  std::weak_ptr<AVAudioPlayerDelegate> delegate_;
  bool playing_ = false;
  double position_ = 0;
  double positionDate_ = 0;
  std::size_t framesHanded_ = 0;
  std::uint64_t endEvent_ = 0;
};

}  // namespace kelvo
