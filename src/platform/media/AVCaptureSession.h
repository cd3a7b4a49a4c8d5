// The capture session: a preset, device inputs and still-image outputs,
// running or not. Adding an output (or an input, whichever comes last) makes
// the connections between them. A runtime error (scripted with
// failWithRuntimeError) stops the session and posts
// AVCaptureSessionRuntimeErrorNotification (the session as sender, the
// error under AVCaptureSessionErrorKey as {"domain", "code",
// "description"}). Thread-safe; the phone's clients configure it on a queue
// of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/ObserverList.h"
#include "platform/foundation/Result.h"

namespace kelvo {

class AVCaptureDeviceInput;
class AVCaptureStillImageOutput;

inline constexpr const char* AVCaptureSessionPresetPhoto = "AVCaptureSessionPresetPhoto";
inline constexpr const char* AVCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";
inline constexpr const char* AVCaptureSessionPresetMedium = "AVCaptureSessionPresetMedium";
inline constexpr const char* AVCaptureSessionPresetLow = "AVCaptureSessionPresetLow";
inline constexpr const char* AVCaptureSessionPreset640x480 = "AVCaptureSessionPreset640x480";
inline constexpr const char* AVCaptureSessionPreset1280x720 = "AVCaptureSessionPreset1280x720";
inline constexpr const char* AVCaptureSessionPreset1920x1080 = "AVCaptureSessionPreset1920x1080";

inline constexpr const char* AVCaptureSessionRuntimeErrorNotification = "AVCaptureSessionRuntimeErrorNotification";
inline constexpr const char* AVCaptureSessionErrorKey = "AVCaptureSessionErrorKey";

class AVCaptureSession : public std::enable_shared_from_this<AVCaptureSession> {
 public:
  static std::shared_ptr<AVCaptureSession> create();

  // The picture size of a preset in the camera's own (landscape) frame:
  // width >= height; {4, 3} style proportions for the photo presets.
  struct Dimensions {
    int width = 0;
    int height = 0;
  };
  static Dimensions dimensionsOfPreset(const std::string& preset);

  std::string sessionPreset() const;
  bool canSetSessionPreset(const std::string& preset) const;
  // An unknown preset is refused (the session keeps its own).
  void setSessionPreset(const std::string& preset);

  bool canAddInput(const std::shared_ptr<AVCaptureDeviceInput>& input) const;
  void addInput(const std::shared_ptr<AVCaptureDeviceInput>& input);
  std::vector<std::shared_ptr<AVCaptureDeviceInput>> inputs() const;
  bool canAddOutput(const std::shared_ptr<AVCaptureStillImageOutput>& output) const;
  void addOutput(const std::shared_ptr<AVCaptureStillImageOutput>& output);
  std::vector<std::shared_ptr<AVCaptureStillImageOutput>> outputs() const;

  bool isRunning() const;
  void startRunning();
  void stopRunning();
  // The block hears every change of `running` on the thread that made it.
  std::uint64_t addRunningObserver(std::function<void(bool)> block);
  void removeRunningObserver(std::uint64_t token);

  // The script: the media services fail while the session runs.
  void failWithRuntimeError(const Error& error);

 private:
  AVCaptureSession() = default;
  void connect();
  void setRunning(bool running);

  mutable std::mutex mutex_;
  std::string preset_ = AVCaptureSessionPresetHigh;
  std::vector<std::shared_ptr<AVCaptureDeviceInput>> inputs_;
  std::vector<std::shared_ptr<AVCaptureStillImageOutput>> outputs_;
  bool running_ = false;
  ObserverList<bool> runningObservers_;
};

}  // namespace kelvo
