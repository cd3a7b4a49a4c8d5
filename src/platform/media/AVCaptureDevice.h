// The platform's camera, standing in for the phone's capture devices. No
// sensor exists here: a camera photographs an image file given to it, and
// everything the hardware decides on its own (the user's answer to the
// permission question, how long focusing takes, whether a configuration
// lock or a capture fails) is scripted by the host or a test.
//
// Devices are the process's set (setDevices; by default one back camera
// with flash and torch and nothing to photograph). Every member is
// thread-safe: the capture session's queue configures a device while the
// main thread reads it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/ObserverList.h"
#include "platform/foundation/Result.h"
#include "platform/uikit/Geometry.h"

namespace kelvo {

inline constexpr const char* AVMediaTypeVideo = "vide";
inline constexpr const char* AVMediaTypeAudio = "soun";

// Posted (the device as sender) when monitoring is on and the scene in front
// of the camera changes.
inline constexpr const char* AVCaptureDeviceSubjectAreaDidChangeNotification =
    "AVCaptureDeviceSubjectAreaDidChangeNotification";

inline constexpr const char* AVFoundationErrorDomain = "AVFoundationErrorDomain";
inline constexpr long AVErrorDeviceNotConnected = -11814;
inline constexpr long AVErrorDeviceLockedForConfiguration = -11817;
inline constexpr long AVErrorMediaServicesWereReset = -11819;
inline constexpr long AVErrorSessionNotRunning = -11803;
inline constexpr long AVErrorUnknown = -11800;

enum class AVCaptureDevicePosition : int { Unspecified = 0, Back = 1, Front = 2 };
enum class AVCaptureFlashMode : int { Off = 0, On = 1, Auto = 2 };
enum class AVCaptureTorchMode : int { Off = 0, On = 1, Auto = 2 };
enum class AVCaptureFocusMode : int { Locked = 0, AutoFocus = 1, ContinuousAutoFocus = 2 };
enum class AVCaptureExposureMode : int { Locked = 0, AutoExpose = 1, ContinuousAutoExposure = 2 };
enum class AVAuthorizationStatus : int { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// How the user answers the camera permission question.
enum class AVAccessScript : int {
  Grant,   // answered yes at once (on another thread)
  Refuse,  // answered no at once (on another thread)
  Later,   // held until answerPendingAccessRequests
};

class AVCaptureDevice : public std::enable_shared_from_this<AVCaptureDevice> {
 public:
  // What a device can do; fixed when it is made.
  struct Traits {
    std::string uniqueID = "camera.back";
    std::string mediaType = AVMediaTypeVideo;
    AVCaptureDevicePosition position = AVCaptureDevicePosition::Back;
    bool hasFlash = true;
    bool hasTorch = true;
    bool focusPointOfInterestSupported = true;
    bool exposurePointOfInterestSupported = true;
    std::vector<AVCaptureFocusMode> focusModes = {AVCaptureFocusMode::Locked, AVCaptureFocusMode::AutoFocus,
                                                  AVCaptureFocusMode::ContinuousAutoFocus};
    std::vector<AVCaptureExposureMode> exposureModes = {AVCaptureExposureMode::Locked,
                                                        AVCaptureExposureMode::AutoExpose,
                                                        AVCaptureExposureMode::ContinuousAutoExposure};
  };

  static std::shared_ptr<AVCaptureDevice> create(Traits traits);
  // A back camera with flash and torch.
  static std::shared_ptr<AVCaptureDevice> create() { return create(Traits{}); }

  // The process's devices (setDevices replaces them; an empty list is a
  // phone without a camera).
  static std::vector<std::shared_ptr<AVCaptureDevice>> devicesWithMediaType(const std::string& mediaType);
  static std::shared_ptr<AVCaptureDevice> defaultDeviceWithMediaType(const std::string& mediaType);
  static void setDevices(std::vector<std::shared_ptr<AVCaptureDevice>> devices);

  // ---- Permission ----
  static AVAuthorizationStatus authorizationStatusForMediaType(const std::string& mediaType);
  // Asks the user once; the handler runs on another thread (never the
  // caller's), at once for Grant and Refuse, on answerPendingAccessRequests
  // for Later. A question already answered is answered the same again.
  static void requestAccessForMediaType(const std::string& mediaType, std::function<void(bool)> handler);
  static void setAccessScript(AVAccessScript script);
  // Answers the questions held by AVAccessScript::Later, from a new thread.
  static void answerPendingAccessRequests(bool granted);
  // Forgets the answer and every device setting: a fresh installation.
  static void resetForTesting();

  const Traits& traits() const { return traits_; }
  const std::string& uniqueID() const { return traits_.uniqueID; }
  AVCaptureDevicePosition position() const { return traits_.position; }
  bool hasMediaType(const std::string& mediaType) const { return traits_.mediaType == mediaType; }
  bool isConnected() const { return true; }

  // ---- Configuration (the setters require the configuration lock) ----
  // Fails (with AVErrorDeviceLockedForConfiguration) while failsLock is set.
  Result<void> lockForConfiguration();
  void unlockForConfiguration();

  bool hasFlash() const { return traits_.hasFlash; }
  bool isFlashModeSupported(AVCaptureFlashMode mode) const;
  AVCaptureFlashMode flashMode() const;
  void setFlashMode(AVCaptureFlashMode mode);
  bool hasTorch() const { return traits_.hasTorch; }
  bool isTorchModeSupported(AVCaptureTorchMode mode) const;
  AVCaptureTorchMode torchMode() const;
  void setTorchMode(AVCaptureTorchMode mode);
  bool isTorchActive() const { return torchMode() == AVCaptureTorchMode::On; }

  bool isFocusPointOfInterestSupported() const { return traits_.focusPointOfInterestSupported; }
  bool isFocusModeSupported(AVCaptureFocusMode mode) const;
  // Setting an automatic focus mode starts focusing: adjustingFocus turns
  // true and, focusingTime later on the run loop's clock, false again.
  AVCaptureFocusMode focusMode() const;
  void setFocusMode(AVCaptureFocusMode mode);
  CGPoint focusPointOfInterest() const;
  void setFocusPointOfInterest(CGPoint point);
  bool isExposurePointOfInterestSupported() const { return traits_.exposurePointOfInterestSupported; }
  bool isExposureModeSupported(AVCaptureExposureMode mode) const;
  AVCaptureExposureMode exposureMode() const;
  void setExposureMode(AVCaptureExposureMode mode);
  CGPoint exposurePointOfInterest() const;
  void setExposurePointOfInterest(CGPoint point);
  bool isSubjectAreaChangeMonitoringEnabled() const;
  void setSubjectAreaChangeMonitoringEnabled(bool enabled);

  // ---- Focusing, observable ----
  bool isAdjustingFocus() const { return adjustingFocus_.load(); }
  // The block hears every change of adjustingFocus (new value), on the
  // thread the change happens on (the main run loop, where the focusing
  // timer ends). Returns a token for removeAdjustingFocusObserver.
  std::uint64_t addAdjustingFocusObserver(std::function<void(bool)> block);
  void removeAdjustingFocusObserver(std::uint64_t token);

  // ---- The script ----
  // Seconds an automatic focus takes (0.3 s by default; 0 ends it at once).
  void setFocusingTime(double seconds);
  void setFailsLock(bool fails);
  // The picture in front of the camera: a JPEG or PNG file. Empty: nothing,
  // every capture fails.
  void setImageFile(std::string path);
  std::string imageFile() const;
  // While set, captures fail with an error and deliver no sample.
  void setFailsCapture(bool fails);
  bool failsCapture() const;
  // The scene changes: posts the subject-area notification when monitoring.
  void changeSubjectArea();

 private:
  explicit AVCaptureDevice(Traits traits);
  // Throws for an unsupported value, as the platform does.
  [[noreturn]] static void refuse(const char* what);
  // Caller holds mutex_: throws unless the configuration lock is held.
  void requireLock(const char* what) const;
  template <typename T>
  T read(const T& field) const {
    std::lock_guard lock(mutex_);
    return field;
  }
  template <typename T, typename U>
  void write(T& field, U&& value) {
    std::lock_guard lock(mutex_);
    field = std::forward<U>(value);
  }
  // A configuration setter: the lock must be held and the value supported.
  template <typename T>
  void configure(const char* what, bool supported, T& field, T value) {
    std::lock_guard lock(mutex_);
    requireLock(what);
    if (!supported) refuse(what);
    field = value;
  }
  void setAdjustingFocus(bool adjusting);

  const Traits traits_;
  mutable std::mutex mutex_;
  // Guarded by mutex_.
  bool locked_ = false;
  bool failsLock_ = false;
  bool failsCapture_ = false;
  std::string imageFile_;
  double focusingTime_ = 0.3;
  AVCaptureFlashMode flashMode_ = AVCaptureFlashMode::Off;
  AVCaptureTorchMode torchMode_ = AVCaptureTorchMode::Off;
  AVCaptureFocusMode focusMode_ = AVCaptureFocusMode::ContinuousAutoFocus;
  AVCaptureExposureMode exposureMode_ = AVCaptureExposureMode::ContinuousAutoExposure;
  CGPoint focusPoint_{0.5, 0.5};
  CGPoint exposurePoint_{0.5, 0.5};
  bool monitorsSubjectArea_ = false;
  std::uint64_t focusingGeneration_ = 0;
  ObserverList<bool> focusObservers_;

  std::atomic<bool> adjustingFocus_{false};
};

}  // namespace kelvo
