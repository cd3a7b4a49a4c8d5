// Records the microphone into a PCM file for one recording screen: asks
// for permission, prepares the audio session, records 11025 Hz stereo into
// "<name>.caf" in the temporary folder, reports the time and the loudness
// every 0.05 s (one metering timer at a time) and finishes by itself at the
// recording's length limit. Each recording screen makes its own (held by
// std::shared_ptr, made with std::make_shared). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/media/AVAudioRecorder.h"

namespace kelvo {

class AudioRecorder;
class AudioRecorderDelegate;
class Timer;

class AudioRecorderClient : public AVAudioRecorderDelegate,
                            public std::enable_shared_from_this<AudioRecorderClient> {
 public:
  enum Status : std::uint64_t { kIdle = 0, kPaused = 1, kRecording = 2, kFinished = 3, kFailed = 4 };
  // Gets the new recording, or null when it did not start.
  using StartBlock = std::function<void(const std::shared_ptr<AudioRecorder>& recorder)>;

  static constexpr double kMeteringInterval = 0.05;
  static constexpr float kSampleRate = 11025.0f;
  static constexpr std::uint64_t kChannels = 2;
  // The file name of a recording given no name.
  static constexpr const char* kDefaultName = "kx_default_recorder";
  static constexpr const char* kFailureTitle = "录音失败";

  // Reads the session's input availability.
  AudioRecorderClient();
  ~AudioRecorderClient() override;

  // The settings the platform recorder records with.
  static Value recordSettings();
  // The recording file for `name` (kDefaultName when empty).
  static std::string recordingPath(const std::string& name);

  // Asks for record permission; on the main queue a grant starts the
  // recording and hands its result to `block`, a refusal hands null. Not
  // answered when the client is gone by then.
  void start(const std::string& name, double duration, StartBlock block);
  // Starts at once. Null (nothing shown) in a status other than idle,
  // without an audio input, or when the platform recorder does not start;
  // null with the "录音失败" alert when it cannot be made.
  std::shared_ptr<AudioRecorder> start(const std::string& name, double duration);
  // Each false, changing nothing, in the wrong status (see status()).
  bool pause();   // recording -> paused; the timer stays, its ticks idle
  bool resume();  // paused -> recording, with a new timer
  bool commit();  // recording or paused -> finished
  // Stops, deletes the file, resets; always true.
  bool cancel();
  // Forgets the recording (its file stays) and goes idle; always true.
  bool reset();

  std::uint64_t status() const { return status_; }
  const std::shared_ptr<AudioRecorder>& recorder() const { return recorder_; }
  bool avaliable() const { return avaliable_; }
  std::shared_ptr<AudioRecorderDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AudioRecorderDelegate> delegate) { delegate_ = std::move(delegate); }
  // The platform recorder of the recording; null when none.
  const std::shared_ptr<AVAudioRecorder>& audioRecorder() const { return audioRecorder_; }
  // Whether the metering timer runs.
  bool isMetering() const;

  // The platform recorder's notices.
  void audioRecorderDidFinishRecording(AVAudioRecorder& recorder, bool successfully) override;
  void audioRecorderEncodeErrorDidOccur(AVAudioRecorder& recorder, const Error& error) override;

 private:
  // Reads the input availability; with an input, switches the session to
  // play-and-record (active, output to the loudspeaker) unless it is in it.
  bool prepareAudioSession();
  void scheduleTimer();
  void stopTimer();
  void tick();
  void finish();
  // The clip's duration := the platform recorder's time.
  void takeRecordedTime();

  std::uint64_t status_ = kIdle;
  std::shared_ptr<AudioRecorder> recorder_;
  bool avaliable_ = false;
  std::weak_ptr<AudioRecorderDelegate> delegate_;
  std::shared_ptr<AVAudioRecorder> audioRecorder_;
  std::shared_ptr<Timer> timer_;
};

}  // namespace kelvo
