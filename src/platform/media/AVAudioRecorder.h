// The platform's audio recorder, standing in for the phone's. It records
// from the session's microphone (a WAV file of 16-bit PCM, see
// AVAudioSession), converted to the rate and channels of its settings (a
// mono microphone feeds every channel; silence once the WAV has ended),
// into a CAF file of little-endian 16-bit linear PCM whose samples start at
// byte kDataOffset. The file grows with the run loop's clock while
// recording: whenever the recorder is asked its time or meters, paused or
// stopped, the samples due by then are written. Only linear PCM settings
// are accepted.
// The finish notice (audioRecorderDidFinishRecording) comes on a later turn
// of the run loop after a stop, or when a recordForDuration limit is
// reached; a write failure stops the recording with the encode-error notice.
// Held by its owner (shared_ptr); main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class AVAudioRecorder;

inline constexpr const char* AVFormatIDKey = "AVFormatIDKey";
inline constexpr const char* AVSampleRateKey = "AVSampleRateKey";
inline constexpr const char* AVNumberOfChannelsKey = "AVNumberOfChannelsKey";
inline constexpr const char* AVEncoderAudioQualityKey = "AVEncoderAudioQualityKey";
// The four-character code "lpcm".
inline constexpr std::uint32_t kAudioFormatLinearPCM = 0x6C70636D;
enum AVAudioQuality : std::int64_t {
  AVAudioQualityMin = 0,
  AVAudioQualityLow = 0x20,
  AVAudioQualityMedium = 0x40,
  AVAudioQualityHigh = 0x60,
  AVAudioQualityMax = 0x7F,
};

class AVAudioRecorderDelegate {
 public:
  virtual ~AVAudioRecorderDelegate() = default;
  virtual void audioRecorderDidFinishRecording(AVAudioRecorder& recorder, bool successfully) {
    (void)recorder;
    (void)successfully;
  }
  virtual void audioRecorderEncodeErrorDidOccur(AVAudioRecorder& recorder, const Error& error) {
    (void)recorder;
    (void)error;
  }
};

class AVAudioRecorder : public std::enable_shared_from_this<AVAudioRecorder> {
 public:
  // Where the samples start in the file: the CAF header and its padding
  // come before.
  static constexpr long kDataOffset = 4096;
  // The power of silence, in decibels.
  static constexpr float kSilencePower = -160;

  // initWithURL:settings:error:. Fails when the format is not linear PCM,
  // the rate or channel count is not positive, or the file's folder does
  // not exist.
  static Result<std::shared_ptr<AVAudioRecorder>> create(std::string path, const Value& settings);
  ~AVAudioRecorder();
  AVAudioRecorder(const AVAudioRecorder&) = delete;
  AVAudioRecorder& operator=(const AVAudioRecorder&) = delete;

  const std::string& url() const { return path_; }
  double sampleRate() const { return sampleRate_; }
  int numberOfChannels() const { return channels_; }

  void setDelegate(std::weak_ptr<AVAudioRecorderDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<AVAudioRecorderDelegate> delegate() const { return delegate_.lock(); }
  bool isMeteringEnabled() const { return meteringEnabled_; }
  void setMeteringEnabled(bool enabled) { meteringEnabled_ = enabled; }

  // Opens the microphone and creates the file with its header; false when
  // there is no readable microphone or the file cannot be written.
  bool prepareToRecord();
  // Starts or resumes recording (preparing first when needed).
  bool record();
  // As record, stopping by itself after `seconds` of recording.
  bool recordForDuration(double seconds);
  void pause();
  // Ends the recording and completes the file; the finish notice follows.
  void stop();
  // Removes the file; only when not recording.
  bool deleteRecording();
  bool isRecording() const { return state_ == State::Recording; }

  // Seconds recorded; 0 once stopped.
  double currentTime();
  // Takes the levels of what was recorded since the last update.
  void updateMeters();
  // Decibels relative to full scale (0 loudest, kSilencePower silent), of
  // the last update; kSilencePower when metering is off.
  float peakPowerForChannel(int channel) const;
  float averagePowerForChannel(int channel) const;

 private:
  enum class State { Idle, Recording, Paused, Stopped };
  AVAudioRecorder(std::string path, double sampleRate, int channels);
  double recordedSeconds() const;
  // Writes the samples due by now; false (and the encode error sent) when
  // writing failed.
  bool catchUp();
  bool writeFrames(std::size_t upTo);
  void closeFile();
  void scheduleLimit();
  void cancelLimit();
  void postFinish(bool successfully);
  void failEncoding(const std::string& description);

  std::string path_;
  double sampleRate_;
  int channels_;
  std::weak_ptr<AVAudioRecorderDelegate> delegate_;
  bool meteringEnabled_ = false;
  State state_ = State::Idle;
  bool prepared_ = false;
  std::FILE* file_ = nullptr;

  // The microphone, as read when prepared.
  std::vector<std::int16_t> input_;
  int inputRate_ = 0;
  int inputChannels_ = 0;

  double limit_ = 0;  // 0: none
  double secondsBefore_ = 0;  // recorded before the current run
  double runStart_ = 0;       // clock time the current run began
  std::uint64_t limitEvent_ = 0;
  std::size_t framesWritten_ = 0;

  std::int32_t peakSinceUpdate_ = 0;
  double squaresSinceUpdate_ = 0;
  std::size_t framesSinceUpdate_ = 0;
  float peakPower_ = kSilencePower;
  float averagePower_ = kSilencePower;
};

}  // namespace kelvo
