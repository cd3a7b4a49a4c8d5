// The camera hardware of the own camera screen: one capture session with the
// back camera as input and a JPEG still output, the camera permission, focus
// and exposure at a point, the torch (the screen's "flash" button) and still
// capture. Every change to the session or the device runs on the serial
// queue "KXCaptureSessionQueue"; results come back through the observers
// below (on the thread of the change: the screen moves them to the main
// queue) and through the main queue. The fields the main thread reads while
// the queue writes them are atomic.
//
// Held by std::shared_ptr (create). Work queued on the session queue keeps
// the manager alive until it has run, and lets it go on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/ObserverList.h"
#include "platform/foundation/Value.h"
#include "platform/media/AVCaptureConnection.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/uikit/Geometry.h"

namespace kelvo {

class AVCaptureDeviceInput;
class AVCaptureSession;
class AVCaptureStillImageOutput;
class SerialQueue;

class KXCaptureDeviceManager : public std::enable_shared_from_this<KXCaptureDeviceManager> {
 public:
  using Block = std::function<void()>;
  // The JPEG bytes of the still; nullopt when the capture failed (no sample,
  // or bytes that do not decode as a picture).
  using SnapBlock = std::function<void(std::optional<Bytes> jpeg)>;

  // The observable properties.
  enum class Property { SessionRunningAndDeviceAuthorized, HasFlash, AdjustingFocus };
  using PropertyObserver = std::function<void(Property property, bool value)>;

  static constexpr const char* kSessionQueueLabel = "KXCaptureSessionQueue";
  static constexpr const char* kPermissionAlertTitle = "未获得相机使用授权，请到系统设置中开启授权后重试~";
  static constexpr const char* kPermissionAlertButton = "好的";

  // init: the preset from the machine model, the permission request, the
  // session queue and, on it, the input, output and torch set-up.
  static std::shared_ptr<KXCaptureDeviceManager> create();
  ~KXCaptureDeviceManager();
  KXCaptureDeviceManager(const KXCaptureDeviceManager&) = delete;
  KXCaptureDeviceManager& operator=(const KXCaptureDeviceManager&) = delete;

  // The session preset for a hardware model name ("iPhone6,2"): phones from
  // major number 5 on get 1920x1080; older phones, other models and names
  // that cannot be read get 1280x720.
  static std::string sessionPresetForMachine(const std::string& machine);

  // deviceWithMediaType:preferringPosition: - the first device of the type
  // at the position, else the first of the type; null when there is none.
  static std::shared_ptr<AVCaptureDevice> deviceWithMediaType(const std::string& mediaType,
                                                              AVCaptureDevicePosition position);
  // Only when the device has a flash (torch) that supports the mode; a lock
  // that fails changes nothing.
  static void setFlashMode(AVCaptureFlashMode mode, const std::shared_ptr<AVCaptureDevice>& device);
  static void setTorchMode(AVCaptureTorchMode mode, const std::shared_ptr<AVCaptureDevice>& device);

  const std::shared_ptr<AVCaptureSession>& session() const { return session_; }
  // Set on the queue during set-up (read them after it).
  std::shared_ptr<AVCaptureDevice> videoDevice() const;
  std::shared_ptr<AVCaptureDeviceInput> videoDeviceInput() const;
  std::shared_ptr<AVCaptureStillImageOutput> stillImageOutput() const;

  bool isDeviceAuthorized() const { return deviceAuthorized_.load(); }
  bool isSessionRunningAndDeviceAuthorized() const { return sessionRunningAndDeviceAuthorized_.load(); }
  bool hasFlash() const { return hasFlash_.load(); }
  bool isAdjustingFocus() const { return adjustingFocus_.load(); }
  // 0 off, 1 on: the remembered torch choice.
  int torchModeForCurrentDevice() const { return torchModeForCurrentDevice_.load(); }

  // Hears every change of an observable property, on the thread it happens
  // on. Returns a token for removeObserver.
  std::uint64_t addObserver(PropertyObserver observer);
  void removeObserver(std::uint64_t token);

  // Each returns at once; the work runs on the session queue.
  void startRunning(Block block = nullptr);
  void stopRunning(Block block = nullptr);
  // focusWithMode:exposeWithMode:atDevicePoint:monitorSubjectAreaChange:finishFocusBlock:.
  void focus(AVCaptureFocusMode focusMode, AVCaptureExposureMode exposureMode, CGPoint devicePoint,
             bool monitorSubjectAreaChange, Block finishFocusBlock = nullptr);
  void switchTorchModeForCurrentDevice();
  // Switches the torch off but keeps the remembered choice, so that the next
  // start turns it on again.
  void closeTorch();
  // snapStillImageWithVideoOrientation:finished: - false (and nothing is
  // captured) while the camera focuses; otherwise true, and `finished` runs
  // on the main queue with the still or with nullopt when it failed.
  bool snapStillImage(AVCaptureVideoOrientation orientation, SnapBlock finished);

  // Waits until the session queue has run what was queued before (tests;
  // not from the queue itself).
  void waitForSessionQueue();

 private:
  KXCaptureDeviceManager();
  void setUp();
  void onQueue(std::function<void(KXCaptureDeviceManager&)> work);
  void setProperty(Property property, std::atomic<bool>& field, bool value);
  void updateSessionRunningAndDeviceAuthorized();
  void focusingChanged(bool adjusting);

  const std::shared_ptr<AVCaptureSession> session_;
  std::unique_ptr<SerialQueue> sessionQueue_;

  mutable std::mutex mutex_;
  // Guarded by mutex_.
  std::shared_ptr<AVCaptureDevice> videoDevice_;
  std::shared_ptr<AVCaptureDeviceInput> videoDeviceInput_;
  std::shared_ptr<AVCaptureStillImageOutput> stillImageOutput_;
  Block blockFinishAdjustingFocus_;
  ObserverList<Property, bool> observers_;

  // Touched on the session queue only.
  std::optional<std::uint64_t> runtimeErrorHandlingObserver_;
  std::optional<std::uint64_t> focusObservation_;
  std::uint64_t runningObservation_ = 0;

  std::atomic<bool> deviceAuthorized_{false};
  std::atomic<bool> sessionRunningAndDeviceAuthorized_{false};
  std::atomic<bool> hasFlash_{false};
  std::atomic<bool> adjustingFocus_{false};
  std::atomic<int> torchModeForCurrentDevice_{0};
};

}  // namespace kelvo
