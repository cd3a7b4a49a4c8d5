/*
 * Keeps one process-wide rig, guarded by its mutex, holding the capture device list and the
 * scripted answer to camera access requests. Each device's own settings are guarded by its mutex_.
 * setFocusMode checks the configuration lock and the mode's support itself, throwing the
 * platform's Exception through requireLock or refuse. Access handlers and focus timers never run
 * inside the call: handlers go to the global dispatch queue, and focusing ends on a later main
 * run-loop turn. A generation counter lets only the newest focus request clear the adjusting flag.
 */
#include "platform/media/AVCaptureDevice.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace kelvo {
namespace {

struct Rig {
  std::mutex mutex;
  // Tells a list never set, which gets a default device, from one set to empty, which has none.
  bool devicesSet = false;
  std::vector<std::shared_ptr<AVCaptureDevice>> devices;
  AVAccessScript script = AVAccessScript::Grant;
  // Unset until the first decided request; after that every request and status check reuses it.
  std::optional<bool> answer;
  std::vector<std::function<void(bool)>> pending;
};

Rig& rig() {
  static Rig instance;
  return instance;
}

}  // namespace

std::shared_ptr<AVCaptureDevice> AVCaptureDevice::create(Traits traits) {
  return std::shared_ptr<AVCaptureDevice>(new AVCaptureDevice(std::move(traits)));
}

AVCaptureDevice::AVCaptureDevice(Traits traits) : traits_(std::move(traits)) {}

std::vector<std::shared_ptr<AVCaptureDevice>> AVCaptureDevice::devicesWithMediaType(const std::string& mediaType) {
  auto& r = rig();
  std::lock_guard lock(r.mutex);
  if (!r.devicesSet) {
    // The first lookup with no list set installs one device with default traits.
    r.devices = {create()};
    r.devicesSet = true;
  }
  std::vector<std::shared_ptr<AVCaptureDevice>> found;
  for (const auto& device : r.devices) {
    if (device->hasMediaType(mediaType)) found.push_back(device);
  }
  return found;
}

std::shared_ptr<AVCaptureDevice> AVCaptureDevice::defaultDeviceWithMediaType(const std::string& mediaType) {
  auto devices = devicesWithMediaType(mediaType);
  return devices.empty() ? nullptr : devices.front();
}

void AVCaptureDevice::setDevices(std::vector<std::shared_ptr<AVCaptureDevice>> devices) {
  auto& r = rig();
  std::lock_guard lock(r.mutex);
  r.devices = std::move(devices);
  r.devicesSet = true;
}

AVAuthorizationStatus AVCaptureDevice::authorizationStatusForMediaType(const std::string& mediaType) {
  (void)mediaType;
  auto& r = rig();
  std::lock_guard lock(r.mutex);
  if (!r.answer) return AVAuthorizationStatus::NotDetermined;
  return *r.answer ? AVAuthorizationStatus::Authorized : AVAuthorizationStatus::Denied;
}

void AVCaptureDevice::requestAccessForMediaType(const std::string& mediaType, std::function<void(bool)> handler) {
  (void)mediaType;
  auto& r = rig();
  std::unique_lock lock(r.mutex);
  if (!r.answer) {
    // Later queues the handler without deciding, so the status stays NotDetermined until
    // answerPendingAccessRequests.
    if (r.script == AVAccessScript::Later) {
      r.pending.push_back(std::move(handler));
      return;
    }
    // The script decides only the first answer; changing it afterwards does not change later
    // replies.
    r.answer = r.script == AVAccessScript::Grant;
  }
  const bool granted = *r.answer;
  lock.unlock();
  // The handler always runs on the global queue, even when the answer was already known.
  dispatchGlobalAsync([handler = std::move(handler), granted] {
    if (handler) handler(granted);
  });
}

void AVCaptureDevice::setAccessScript(AVAccessScript script) {
  auto& r = rig();
  std::lock_guard lock(r.mutex);
  r.script = script;
}

void AVCaptureDevice::answerPendingAccessRequests(bool granted) {
  auto& r = rig();
  std::vector<std::function<void(bool)>> pending;
  {
    std::lock_guard lock(r.mutex);
    r.answer = granted;
    // Taken out under the lock and dispatched outside it; the answer is recorded so later requests
    // reply at once.
    pending.swap(r.pending);
  }
  for (auto& handler : pending) {
    dispatchGlobalAsync([handler = std::move(handler), granted] {
      if (handler) handler(granted);
    });
  }
}

void AVCaptureDevice::resetForTesting() {
  auto& r = rig();
  std::lock_guard lock(r.mutex);
  r.devices.clear();
  r.devicesSet = false;
  r.script = AVAccessScript::Grant;
  // Queued handlers are dropped without ever being called.
  r.answer.reset();
  r.pending.clear();
}

Result<void> AVCaptureDevice::lockForConfiguration() {
  std::lock_guard lock(mutex_);
  // While failsLock_ is set every lock fails and locked_ is left as it was.
  if (failsLock_) {
    return makeError(AVFoundationErrorDomain, AVErrorDeviceLockedForConfiguration,
                     "The device is locked for configuration by another client.");
  }
  // Not counted: one unlock clears any number of locks.
  locked_ = true;
  return {};
}

void AVCaptureDevice::unlockForConfiguration() {
  std::lock_guard lock(mutex_);
  locked_ = false;
}

void AVCaptureDevice::refuse(const char* what) {
  throw Exception("NSInvalidArgumentException", std::string("*** -[AVCaptureDevice ") + what + "] Unsupported value");
}

void AVCaptureDevice::requireLock(const char* what) const {
  // Reads locked_ without taking mutex_; setFocusMode calls it with mutex_ already held.
  if (!locked_) {
    throw Exception("NSGenericException",
                    std::string("*** -[AVCaptureDevice ") + what + "] - lockForConfiguration: must be called first");
  }
}

bool AVCaptureDevice::isFlashModeSupported(AVCaptureFlashMode mode) const {
  // Off always counts as supported, even on a device without flash.
  return traits_.hasFlash || mode == AVCaptureFlashMode::Off;
}

AVCaptureFlashMode AVCaptureDevice::flashMode() const { return read(flashMode_); }

void AVCaptureDevice::setFlashMode(AVCaptureFlashMode mode) {
  configure("setFlashMode:", isFlashModeSupported(mode), flashMode_, mode);
}

bool AVCaptureDevice::isTorchModeSupported(AVCaptureTorchMode mode) const {
  return traits_.hasTorch || mode == AVCaptureTorchMode::Off;
}

AVCaptureTorchMode AVCaptureDevice::torchMode() const { return read(torchMode_); }

void AVCaptureDevice::setTorchMode(AVCaptureTorchMode mode) {
  configure("setTorchMode:", isTorchModeSupported(mode), torchMode_, mode);
}

bool AVCaptureDevice::isFocusModeSupported(AVCaptureFocusMode mode) const {
  return std::find(traits_.focusModes.begin(), traits_.focusModes.end(), mode) != traits_.focusModes.end();
}

AVCaptureFocusMode AVCaptureDevice::focusMode() const { return read(focusMode_); }

void AVCaptureDevice::setFocusMode(AVCaptureFocusMode mode) {
  double focusingTime = 0;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    requireLock("setFocusMode:");
    if (!isFocusModeSupported(mode)) refuse("setFocusMode:");
    focusMode_ = mode;
    // Locked sets the mode but neither starts focusing nor bumps the generation, so a timer
    // already pending still ends adjusting.
    if (mode == AVCaptureFocusMode::Locked) return;
    focusingTime = focusingTime_;
    // A timer ends focusing only if its generation is still the current one.
    generation = ++focusingGeneration_;
  }
  setAdjustingFocus(true);
  std::weak_ptr<AVCaptureDevice> weak = weak_from_this();
  // With focusingTime 0.5, requests at 0 and 0.3 leave the first timer, at 0.5, finding generation
  // 2 and returning; the second, at 0.8, clears the flag.
  RunLoop::main().postAfter(focusingTime, [weak, generation] {
    auto self = weak.lock();
    if (!self) return;
    {
      std::lock_guard lock(self->mutex_);
      // A newer focus request has restarted focusing.
      if (self->focusingGeneration_ != generation) return;
    }
    self->setAdjustingFocus(false);
  });
}

CGPoint AVCaptureDevice::focusPointOfInterest() const { return read(focusPoint_); }

void AVCaptureDevice::setFocusPointOfInterest(CGPoint point) {
  configure("setFocusPointOfInterest:", traits_.focusPointOfInterestSupported, focusPoint_, point);
}

bool AVCaptureDevice::isExposureModeSupported(AVCaptureExposureMode mode) const {
  return std::find(traits_.exposureModes.begin(), traits_.exposureModes.end(), mode) != traits_.exposureModes.end();
}

AVCaptureExposureMode AVCaptureDevice::exposureMode() const { return read(exposureMode_); }

void AVCaptureDevice::setExposureMode(AVCaptureExposureMode mode) {
  configure("setExposureMode:", isExposureModeSupported(mode), exposureMode_, mode);
}

CGPoint AVCaptureDevice::exposurePointOfInterest() const { return read(exposurePoint_); }

void AVCaptureDevice::setExposurePointOfInterest(CGPoint point) {
  configure("setExposurePointOfInterest:", traits_.exposurePointOfInterestSupported, exposurePoint_, point);
}

bool AVCaptureDevice::isSubjectAreaChangeMonitoringEnabled() const { return read(monitorsSubjectArea_); }

void AVCaptureDevice::setSubjectAreaChangeMonitoringEnabled(bool enabled) {
  configure("setSubjectAreaChangeMonitoringEnabled:", true, monitorsSubjectArea_, enabled);
}

std::uint64_t AVCaptureDevice::addAdjustingFocusObserver(std::function<void(bool)> block) {
  return focusObservers_.add(std::move(block));
}

void AVCaptureDevice::removeAdjustingFocusObserver(std::uint64_t token) { focusObservers_.remove(token); }

void AVCaptureDevice::setAdjustingFocus(bool adjusting) {
  // Observers hear only real changes; setting the same value twice notifies once.
  if (adjustingFocus_.exchange(adjusting) == adjusting) return;
  focusObservers_.notify(adjusting);
}

void AVCaptureDevice::setFocusingTime(double seconds) {
  std::lock_guard lock(mutex_);
  // Negative times become 0.
  focusingTime_ = std::max(0.0, seconds);
}

void AVCaptureDevice::setFailsLock(bool fails) { write(failsLock_, fails); }

void AVCaptureDevice::setImageFile(std::string path) { write(imageFile_, std::move(path)); }

std::string AVCaptureDevice::imageFile() const { return read(imageFile_); }

void AVCaptureDevice::setFailsCapture(bool fails) { write(failsCapture_, fails); }

bool AVCaptureDevice::failsCapture() const { return read(failsCapture_); }

void AVCaptureDevice::changeSubjectArea() {
  // Nothing is posted unless monitoring is on; the notification's object is this device.
  if (!isSubjectAreaChangeMonitoringEnabled()) return;
  NotificationCenter::defaultCenter()->post(AVCaptureDeviceSubjectAreaDidChangeNotification, this);
}

}  // namespace kelvo
