/*
 * Drives one capture session for the own camera. Creation picks a preset from the machine model,
 * asks for camera permission and queues the input, JPEG output and torch set-up. Later start,
 * stop, focus, torch and snap requests also run on the serial session queue, each holding the
 * manager until it has run. Device, input and output are read by other threads under mutex_, and
 * observers hear the running, flash and focus state.
 */
#include "capture/camera/KXCaptureDeviceManager.h"

#include <cctype>
#include <utility>
#include <vector>

#include "foundation/app/KXDeviceManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/AVCaptureDeviceInput.h"
#include "platform/media/AVCaptureSession.h"
#include "platform/media/AVCaptureStillImageOutput.h"
#include "platform/uikit/ImageCodec.h"
#include "platform/uikit/UIAlertView.h"

namespace kelvo {

std::string KXCaptureDeviceManager::sessionPresetForMachine(const std::string& machine) {
  // Read the whole major number: "iPhone10,1" is a newer phone than
  // "iPhone5,2", though its character after "iPhone" is a 1.
  static const std::string kPhone = "iPhone";
  // Any name that does not start with iPhone gets 1280x720 at once.
  if (machine.rfind(kPhone, 0) != 0) return AVCaptureSessionPreset1280x720;
  int major = 0;
  std::size_t i = kPhone.size();
  const std::size_t digitsStart = i;
  // At most six digits are read, which keeps major within int; in "iPhone1234567,1" the seventh
  // character is a digit, not a comma, so the name counts as unreadable.
  for (; i < machine.size() && std::isdigit(static_cast<unsigned char>(machine[i])) && i - digitsStart < 6; ++i) {
    major = major * 10 + (machine[i] - '0');
  }
  // A name is readable only with at least one digit followed directly by a comma. "iPhone10,1"
  // reads 10 and gets 1920x1080; "iPhone4,1" reads 4 and gets 1280x720; "iPhone" or "iPhoneX" get
  // 1280x720.
  const bool readable = i > digitsStart && i < machine.size() && machine[i] == ',';
  return readable && major >= 5 ? AVCaptureSessionPreset1920x1080 : AVCaptureSessionPreset1280x720;
}

std::shared_ptr<AVCaptureDevice> KXCaptureDeviceManager::deviceWithMediaType(const std::string& mediaType,
                                                                            AVCaptureDevicePosition position) {
  const auto devices = AVCaptureDevice::devicesWithMediaType(mediaType);
  for (const auto& device : devices) {
    if (device->position() == position) return device;
  }
  // With no device at the wanted position, the first one listed is used instead.
  return devices.empty() ? nullptr : devices.front();
}

void KXCaptureDeviceManager::setFlashMode(AVCaptureFlashMode mode, const std::shared_ptr<AVCaptureDevice>& device) {
  if (!device || !device->hasFlash() || !device->isFlashModeSupported(mode)) return;
  // Changing the mode needs the configuration lock; when the lock cannot be taken, the mode stays
  // as it was.
  if (!device->lockForConfiguration().ok()) return;
  device->setFlashMode(mode);
  device->unlockForConfiguration();
}

void KXCaptureDeviceManager::setTorchMode(AVCaptureTorchMode mode, const std::shared_ptr<AVCaptureDevice>& device) {
  if (!device || !device->hasTorch() || !device->isTorchModeSupported(mode)) return;
  if (!device->lockForConfiguration().ok()) return;
  device->setTorchMode(mode);
  device->unlockForConfiguration();
}

std::shared_ptr<KXCaptureDeviceManager> KXCaptureDeviceManager::create() {
  // A plain new, since the constructor is private. setUp runs only once the shared_ptr owns the
  // manager, because it uses weak_from_this and shared_from_this.
  auto manager = std::shared_ptr<KXCaptureDeviceManager>(new KXCaptureDeviceManager());
  manager->setUp();
  return manager;
}

// The session exists from construction on, so session() is valid even before the queued set-up has
// run.
KXCaptureDeviceManager::KXCaptureDeviceManager() : session_(AVCaptureSession::create()) {}

KXCaptureDeviceManager::~KXCaptureDeviceManager() {
  // Queued work holds the manager, so the queue is idle here.
  session_->removeRunningObserver(runningObservation_);
  // The error and focus observers are added only by startRunning, so a manager stopped without
  // stopRunning still drops them here.
  if (runtimeErrorHandlingObserver_) {
    NotificationCenter::defaultCenter()->removeObserver(*runtimeErrorHandlingObserver_);
  }
  if (focusObservation_ && videoDevice_) videoDevice_->removeAdjustingFocusObserver(*focusObservation_);
}

void KXCaptureDeviceManager::setUp() {
  const auto preset = sessionPresetForMachine(KXDeviceManager::sharedManager()->getMachineModel());
  // A preset the session refuses is skipped, and the session keeps its own default.
  if (session_->canSetSessionPreset(preset)) session_->setSessionPreset(preset);

  std::weak_ptr<KXCaptureDeviceManager> weak = weak_from_this();
  // Every change of the running state recomputes the combined flag. The weak capture keeps the
  // session's observer from holding the manager.
  runningObservation_ = session_->addRunningObserver([weak](bool) {
    if (auto self = weak.lock()) self->updateSessionRunningAndDeviceAuthorized();
  });

  AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [weak](bool granted) {
    if (auto self = weak.lock()) {
      // The answer is stored before recomputing, so the combined flag sees it.
      self->deviceAuthorized_.store(granted);
      self->updateSessionRunningAndDeviceAuthorized();
    }
    if (!granted) {
      // The alert goes to the main queue, and it shows even if the manager is already gone.
      dispatchMainAsync([] {
        UIAlertView::create(kPermissionAlertTitle, "", nullptr, std::string(kPermissionAlertButton))->show();
      });
    }
  });

  torchModeForCurrentDevice_.store(0);
  // The queue must exist before the first onQueue call below.
  sessionQueue_ = std::make_unique<SerialQueue>(kSessionQueueLabel);

  onQueue([](KXCaptureDeviceManager& self) {
    auto device = deviceWithMediaType(AVMediaTypeVideo, AVCaptureDevicePosition::Back);
    std::shared_ptr<AVCaptureDeviceInput> input;
    // When no input can be made, the session gets no input, but the output is still added.
    if (auto made = AVCaptureDeviceInput::deviceInputWithDevice(device); made.ok()) input = *made;
    if (input && self.session_->canAddInput(input)) self.session_->addInput(input);
    auto output = AVCaptureStillImageOutput::create();
    output->setOutputSettings(Value{{AVVideoCodecKey, AVVideoCodecJPEG}});
    if (self.session_->canAddOutput(output)) self.session_->addOutput(output);
    {
      // All three are published together under the lock, so getters on other threads see either
      // none or all of them.
      std::lock_guard lock(self.mutex_);
      self.videoDevice_ = device;
      self.videoDeviceInput_ = input;
      self.stillImageOutput_ = output;
    }
    // HasFlash needs both a flash and a torch, since the screen's flash button drives the torch.
    self.setProperty(Property::HasFlash, self.hasFlash_, device && device->hasFlash() && device->hasTorch());
    self.torchModeForCurrentDevice_.store(0);
    if (input) {
      setTorchMode(AVCaptureTorchMode::Off, input->device());
      setFlashMode(AVCaptureFlashMode::Off, input->device());
    }
  });
}

// The work holds the manager while it waits and runs, and lets it go on the
// main queue: the session queue must never destroy its own owner.
void KXCaptureDeviceManager::onQueue(std::function<void(KXCaptureDeviceManager&)> work) {
  // The captured shared_ptr keeps the manager alive while the job waits and runs.
  sessionQueue_->async([self = shared_from_this(), work = std::move(work)]() mutable {
    work(*self);
    // The empty block only carries the last reference, which is released when the main queue runs
    // it.
    dispatchMainAsync([self = std::move(self)] {});
  });
}

// Since the queue is serial, the return of this empty synchronous job means every job queued
// before it has finished.
void KXCaptureDeviceManager::waitForSessionQueue() { sessionQueue_->sync([] {}); }

std::shared_ptr<AVCaptureDevice> KXCaptureDeviceManager::videoDevice() const {
  std::lock_guard lock(mutex_);
  return videoDevice_;
}

std::shared_ptr<AVCaptureDeviceInput> KXCaptureDeviceManager::videoDeviceInput() const {
  std::lock_guard lock(mutex_);
  return videoDeviceInput_;
}

std::shared_ptr<AVCaptureStillImageOutput> KXCaptureDeviceManager::stillImageOutput() const {
  std::lock_guard lock(mutex_);
  return stillImageOutput_;
}

// The returned token is the only handle removeObserver accepts.
std::uint64_t KXCaptureDeviceManager::addObserver(PropertyObserver observer) {
  return observers_.add(std::move(observer));
}

void KXCaptureDeviceManager::removeObserver(std::uint64_t token) { observers_.remove(token); }

void KXCaptureDeviceManager::setProperty(Property property, std::atomic<bool>& field, bool value) {
  // The value is stored before observers hear of it, so an observer reading the getter already
  // sees the new value.
  field.store(value);
  observers_.notify(property, value);
}

void KXCaptureDeviceManager::updateSessionRunningAndDeviceAuthorized() {
  // True only while the session runs and access has been granted; either change lands here.
  setProperty(Property::SessionRunningAndDeviceAuthorized, sessionRunningAndDeviceAuthorized_,
              session_->isRunning() && deviceAuthorized_.load());
}

void KXCaptureDeviceManager::startRunning(Block block) {
  onQueue([block = std::move(block)](KXCaptureDeviceManager& self) {
    std::weak_ptr<KXCaptureDeviceManager> weak = self.weak_from_this();
    auto device = self.videoDevice();
    // Repeated starts add the focus observer only once.
    if (device && !self.focusObservation_) {
      self.focusObservation_ = device->addAdjustingFocusObserver([weak](bool adjusting) {
        if (auto manager = weak.lock()) manager->focusingChanged(adjusting);
      });
    }
    // On a runtime error the session is restarted, again through the queue.
    if (!self.runtimeErrorHandlingObserver_) {
      self.runtimeErrorHandlingObserver_ = NotificationCenter::defaultCenter()->addObserver(
          AVCaptureSessionRuntimeErrorNotification, self.session_.get(), [weak](const Notification&) {
            if (auto manager = weak.lock()) {
              manager->onQueue([](KXCaptureDeviceManager& m) { m.session_->startRunning(); });
            }
          });
    }
    // The caller's block runs before the session starts.
    if (block) block();
    self.session_->startRunning();
    // Restores the remembered torch choice, which closeTorch may have switched off.
    setTorchMode(static_cast<AVCaptureTorchMode>(self.torchModeForCurrentDevice_.load()), device);
  });
}

void KXCaptureDeviceManager::stopRunning(Block block) {
  onQueue([block = std::move(block)](KXCaptureDeviceManager& self) {
    self.session_->stopRunning();
    if (block) block();
    // Both observers are removed, so the next start adds them again.
    if (self.runtimeErrorHandlingObserver_) {
      NotificationCenter::defaultCenter()->removeObserver(*self.runtimeErrorHandlingObserver_);
      self.runtimeErrorHandlingObserver_.reset();
    }
    if (self.focusObservation_) {
      if (auto device = self.videoDevice()) device->removeAdjustingFocusObserver(*self.focusObservation_);
      self.focusObservation_.reset();
    }
  });
}

void KXCaptureDeviceManager::focusingChanged(bool adjusting) {
  Block finished;
  // The finish block is taken under the lock only when focusing ends, then cleared, so it runs
  // once and outside the lock.
  if (!adjusting) {
    std::lock_guard lock(mutex_);
    finished = std::move(blockFinishAdjustingFocus_);
    blockFinishAdjustingFocus_ = nullptr;
  }
  // The finish block runs before observers hear that focusing stopped.
  if (finished) finished();
  setProperty(Property::AdjustingFocus, adjustingFocus_, adjusting);
}

void KXCaptureDeviceManager::focus(AVCaptureFocusMode focusMode, AVCaptureExposureMode exposureMode,
                                   CGPoint devicePoint, bool monitorSubjectAreaChange, Block finishFocusBlock) {
  onQueue([=, block = std::move(finishFocusBlock)](KXCaptureDeviceManager& self) mutable {
    auto input = self.videoDeviceInput();
    auto device = input ? input->device() : nullptr;
    // Without focus support the block runs at once, so the caller is not left waiting.
    if (!device || !device->isFocusPointOfInterestSupported() || !device->isFocusModeSupported(focusMode)) {
      if (block) block();
      return;
    }
    if (!device->lockForConfiguration().ok()) return;
    // Remembered before focusing starts, so that the end of this focusing
    // finds it.
    {
      std::lock_guard lock(self.mutex_);
      self.blockFinishAdjustingFocus_ = std::move(block);
    }
    device->setFocusPointOfInterest(devicePoint);
    device->setFocusMode(focusMode);
    // Exposure changes only when both its point and its mode are supported; focus applies either
    // way.
    if (device->isExposurePointOfInterestSupported() && device->isExposureModeSupported(exposureMode)) {
      device->setExposureMode(exposureMode);
      device->setExposurePointOfInterest(devicePoint);
    }
    device->setSubjectAreaChangeMonitoringEnabled(monitorSubjectAreaChange);
    device->unlockForConfiguration();
  });
}

void KXCaptureDeviceManager::switchTorchModeForCurrentDevice() {
  onQueue([](KXCaptureDeviceManager& self) {
    // Toggles 0 and 1; the choice is stored before it is applied, so the next start restores it.
    const int mode = self.torchModeForCurrentDevice_.load() == 0 ? 1 : 0;
    self.torchModeForCurrentDevice_.store(mode);
    setTorchMode(static_cast<AVCaptureTorchMode>(mode), self.videoDevice());
  });
}

void KXCaptureDeviceManager::closeTorch() {
  // The remembered mode is left alone, unlike switchTorchModeForCurrentDevice.
  onQueue([](KXCaptureDeviceManager& self) { setTorchMode(AVCaptureTorchMode::Off, self.videoDevice()); });
}

bool KXCaptureDeviceManager::snapStillImage(AVCaptureVideoOrientation orientation, SnapBlock finished) {
  // Refused while focusing: nothing is queued and `finished` is never called.
  if (adjustingFocus_.load()) return false;
  onQueue([orientation, finished = std::move(finished)](KXCaptureDeviceManager& self) {
    auto output = self.stillImageOutput();
    auto connection = output ? output->connectionWithMediaType(AVMediaTypeVideo) : nullptr;
    // Without a sample (a capture error, or no camera at all) the caller
    // still hears of it, so that it never waits for ever.
    auto deliver = [finished](std::optional<Bytes> jpeg) {
      dispatchMainAsync([finished, jpeg = std::move(jpeg)]() mutable {
        if (finished) finished(std::move(jpeg));
      });
    };
    // No output, or no video connection on it, reports failure at once.
    if (!connection) {
      deliver(std::nullopt);
      return;
    }
    // The orientation is set on the connection before capture, so the still carries it.
    connection->setVideoOrientation(orientation);
    output->captureStillImageAsynchronouslyFromConnection(
        connection, [deliver](CMSampleBufferRef sample, std::optional<Error> error) {
          if (error || !sample) {
            deliver(std::nullopt);
            return;
          }
          auto jpeg = AVCaptureStillImageOutput::jpegStillImageNSDataRepresentation(sample);
          // Bytes that do not decode as a JPEG count as a failed capture.
          if (!ImageCodec::decodeJpeg(jpeg).ok()) {
            deliver(std::nullopt);
            return;
          }
          deliver(std::move(jpeg));
        });
  });
  // True means only that the capture was queued; the result arrives later through `finished`.
  return true;
}

}  // namespace kelvo
