/*
 * Keeps a session's preset, inputs and outputs behind one mutex and wires them together whenever
 * an input or output is added. Each add checks its can-add rule, appends under the lock, then
 * calls connect, which snapshots both lists and passes each output this session and its
 * connections through attach. setRunning notifies observers only when the flag flips, and
 * failWithRuntimeError uses it to stop the session before posting.
 */
#include "platform/media/AVCaptureSession.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/AVCaptureConnection.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/media/AVCaptureDeviceInput.h"
#include "platform/media/AVCaptureStillImageOutput.h"

namespace kelvo {

std::shared_ptr<AVCaptureSession> AVCaptureSession::create() {
  return std::shared_ptr<AVCaptureSession>(new AVCaptureSession());
}

// Unknown presets fall through to {0, 0}; canSetSessionPreset relies on that zero width to refuse
// them, so a new preset needs a nonzero entry here.
AVCaptureSession::Dimensions AVCaptureSession::dimensionsOfPreset(const std::string& preset) {
  if (preset == AVCaptureSessionPreset1920x1080 || preset == AVCaptureSessionPresetHigh) return {1920, 1080};
  if (preset == AVCaptureSessionPreset1280x720) return {1280, 720};
  if (preset == AVCaptureSessionPreset640x480 || preset == AVCaptureSessionPresetMedium) return {640, 480};
  if (preset == AVCaptureSessionPresetLow) return {192, 144};
  if (preset == AVCaptureSessionPresetPhoto) return {3264, 2448};
  return {};
}

std::string AVCaptureSession::sessionPreset() const {
  std::lock_guard lock(mutex_);
  return preset_;
}

bool AVCaptureSession::canSetSessionPreset(const std::string& preset) const {
  return dimensionsOfPreset(preset).width > 0;
}

void AVCaptureSession::setSessionPreset(const std::string& preset) {
  // An unsupported name returns quietly and preset_ stays as it was.
  if (!canSetSessionPreset(preset)) return;
  std::lock_guard lock(mutex_);
  preset_ = preset;
}

bool AVCaptureSession::canAddInput(const std::shared_ptr<AVCaptureDeviceInput>& input) const {
  if (!input) return false;
  std::lock_guard lock(mutex_);
  // Refuses the same input object twice and also a second input whose device is already in use,
  // because it compares devices too.
  return std::none_of(inputs_.begin(), inputs_.end(),
                      [&](const auto& added) { return added == input || added->device() == input->device(); });
}

void AVCaptureSession::addInput(const std::shared_ptr<AVCaptureDeviceInput>& input) {
  // canAddInput locks mutex_ itself, so it must run before this method takes the lock; std::mutex
  // is not recursive.
  if (!canAddInput(input)) return;
  {
    std::lock_guard lock(mutex_);
    inputs_.push_back(input);
  }
  // connect runs after the lock is released because it locks mutex_ again and calls into the
  // outputs.
  connect();
}

std::vector<std::shared_ptr<AVCaptureDeviceInput>> AVCaptureSession::inputs() const {
  std::lock_guard lock(mutex_);
  return inputs_;
}

bool AVCaptureSession::canAddOutput(const std::shared_ptr<AVCaptureStillImageOutput>& output) const {
  if (!output) return false;
  std::lock_guard lock(mutex_);
  return std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

void AVCaptureSession::addOutput(const std::shared_ptr<AVCaptureStillImageOutput>& output) {
  if (!canAddOutput(output)) return;
  {
    std::lock_guard lock(mutex_);
    outputs_.push_back(output);
  }
  connect();
}

std::vector<std::shared_ptr<AVCaptureStillImageOutput>> AVCaptureSession::outputs() const {
  std::lock_guard lock(mutex_);
  return outputs_;
}

// Each output gets one video connection from the first video input; an
// output that has one keeps it.
void AVCaptureSession::connect() {
  // Copies both lists under the lock so that attach on each output runs without holding the
  // session's mutex.
  std::vector<std::shared_ptr<AVCaptureDeviceInput>> inputs;
  std::vector<std::shared_ptr<AVCaptureStillImageOutput>> outputs;
  {
    std::lock_guard lock(mutex_);
    inputs = inputs_;
    outputs = outputs_;
  }
  std::shared_ptr<AVCaptureDevice> camera;
  for (const auto& input : inputs) {
    if (input->device()->hasMediaType(AVMediaTypeVideo)) {
      camera = input->device();
      break;
    }
  }
  for (const auto& output : outputs) {
    // With no video input yet, or a video connection already made, the output keeps its
    // connections but still learns this session, so an output added before any input is attached
    // anyway.
    if (!camera || output->connectionWithMediaType(AVMediaTypeVideo)) {
      output->attach(shared_from_this(), output->connections());
      continue;
    }
    output->attach(shared_from_this(), {std::make_shared<AVCaptureConnection>(camera, AVMediaTypeVideo)});
  }
}

bool AVCaptureSession::isRunning() const {
  std::lock_guard lock(mutex_);
  return running_;
}

void AVCaptureSession::startRunning() { setRunning(true); }

void AVCaptureSession::stopRunning() { setRunning(false); }

void AVCaptureSession::setRunning(bool running) {
  {
    std::lock_guard lock(mutex_);
    if (running_ == running) return;
    running_ = running;
  }
  // Observers run outside mutex_ on the caller's thread; a repeated start or stop has already
  // returned above without notifying.
  runningObservers_.notify(running);
}

std::uint64_t AVCaptureSession::addRunningObserver(std::function<void(bool)> block) {
  return runningObservers_.add(std::move(block));
}

void AVCaptureSession::removeRunningObserver(std::uint64_t token) { runningObservers_.remove(token); }

void AVCaptureSession::failWithRuntimeError(const Error& error) {
  // A session that is not running ignores the error: no stop and no notification.
  if (!isRunning()) return;
  setRunning(false);
  Value info = {{AVCaptureSessionErrorKey,
                 {{"domain", error.domain}, {"code", error.code}, {"description", error.description}}}};
  NotificationCenter::defaultCenter()->post(AVCaptureSessionRuntimeErrorNotification, this, info);
}

}  // namespace kelvo
