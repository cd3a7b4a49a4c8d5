// Plays one voice clip at a time through the platform player: opens it from
// its bytes or its local file, plays, pauses, seeks, and reports the
// position every 0.1 s while playing (one position timer at a time). Each
// player view and each recording screen makes its own (held by
// std::shared_ptr, made with std::make_shared). Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/media/AVAudioPlayer.h"

namespace kelvo {

class AudioPlayerDelegate;
class AudioSource;
class Timer;

class AudioPlayerClient : public AVAudioPlayerDelegate, public std::enable_shared_from_this<AudioPlayerClient> {
 public:
  enum Status : std::uint64_t { kIdle = 0, kStopped = 1, kPaused = 2, kPlaying = 3, kFailed = 4 };

  static constexpr double kPositionInterval = 0.1;
  static constexpr const char* kOpenFailureTitle = "播放音频失败";

  AudioPlayerClient();
  ~AudioPlayerClient() override;

  // Only when idle: opens the clip (its data when set, else its localURL)
  // and starts it; the clip's duration becomes the length the player
  // measured. Null when idle was not the status, the clip has neither,
  // the start was refused, or the player could not open it (then with the
  // "播放音频失败" alert).
  std::shared_ptr<AudioSource> startWithSource(const std::shared_ptr<AudioSource>& audio);
  // Each false, changing nothing, in the wrong status.
  bool start();   // stopped (or idle with a player) -> playing
  bool pause();   // playing -> paused
  bool resume();  // paused -> playing
  bool stop();    // playing or paused -> stopped, back at the start
  // Drops the player and the clip; always true.
  bool reset();
  // Moves to `seconds`; false beyond the clip's length.
  bool skip(double seconds);

  // The play button of a player: resumes when paused, starts again when
  // stopped, opens `audio` (startWithSource) when idle; fails otherwise.
  struct PlayResult {
    bool started = false;
    bool opened = false;  // the idle case: `audio` was (tried to be) opened
  };
  PlayResult play(const std::shared_ptr<AudioSource>& audio);

  std::uint64_t status() const { return status_; }
  // The position last reported; 0 when stopped or reset.
  double duration() const { return duration_; }
  const std::shared_ptr<AudioSource>& source() const { return source_; }
  std::shared_ptr<AudioPlayerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<AVAudioPlayer>& audioPlayer() const { return audioPlayer_; }
  // Whether the position timer runs.
  bool isTicking() const;

  void audioPlayerDidFinishPlaying(AVAudioPlayer& player, bool successfully) override;
  void audioPlayerDecodeErrorDidOccur(AVAudioPlayer& player, const Error& error) override;

 private:
  static void usePlaybackCategory();
  void scheduleTimer();
  void stopTimer();
  void tick();
  void finish();

  std::uint64_t status_ = kIdle;
  double duration_ = 0;
  std::shared_ptr<AudioSource> source_;
  std::weak_ptr<AudioPlayerDelegate> delegate_;
  std::shared_ptr<AVAudioPlayer> audioPlayer_;
  std::shared_ptr<Timer> timer_;
};

}  // namespace kelvo
