// The platform's shared audio session, standing in for the phone's: the
// category and activation the client sets, the microphone (a WAV file the
// recorder records from: the host's --voice, or a test's fixture), the
// answer the user gives to the microphone permission prompt, the
// loudspeaker override, and the output that players play into (AudioOutput).
// One per process (sharedInstance); main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class AudioOutput;

inline constexpr const char* AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr const char* AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr const char* AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* AVAudioSessionCategoryRecord = "AVAudioSessionCategoryRecord";
inline constexpr const char* AVAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

class AVAudioSession {
 public:
  using PermissionBlock = std::function<void(bool granted)>;

  static std::shared_ptr<AVAudioSession> sharedInstance();

  // SoloAmbient until set.
  const std::string& category() const { return category_; }
  void setCategory(std::string category) { category_ = std::move(category); }
  bool isActive() const { return active_; }
  void setActive(bool active) { active_ = active; }

  // The microphone: a WAV file of 16-bit PCM (any rate and channel count).
  // Without one the phone has no audio input.
  const std::optional<std::string>& microphoneFile() const { return microphoneFile_; }
  void setMicrophoneFile(std::optional<std::string> path) { microphoneFile_ = std::move(path); }
  // Whether an audio input exists: a microphone file is set.
  bool isInputAvailable() const { return microphoneFile_.has_value(); }

  // The user's answer to the permission prompt (granted unless set).
  void setRecordPermissionAnswer(bool granted) { permissionAnswer_ = granted; }
  // Asks for permission to record; `block` gets the answer on a later turn
  // of the main run loop, never inside the call.
  void requestRecordPermission(PermissionBlock block);
  // How many times the prompt was asked for.
  int recordPermissionRequests() const { return permissionRequests_; }

  // kAudioSessionProperty_OverrideCategoryDefaultToSpeaker: 1 routes the
  // play-and-record output to the loudspeaker.
  std::uint32_t overrideCategoryDefaultToSpeaker() const { return defaultToSpeaker_; }
  void setOverrideCategoryDefaultToSpeaker(std::uint32_t value) { defaultToSpeaker_ = value; }

  // What the players have played (see AudioOutput).
  const std::shared_ptr<AudioOutput>& output() const { return output_; }

 private:
  AVAudioSession();

  std::string category_ = AVAudioSessionCategorySoloAmbient;
  bool active_ = false;
  std::optional<std::string> microphoneFile_;
  bool permissionAnswer_ = true;
  int permissionRequests_ = 0;
  std::uint32_t defaultToSpeaker_ = 0;
  std::shared_ptr<AudioOutput> output_;
};

}  // namespace kelvo
