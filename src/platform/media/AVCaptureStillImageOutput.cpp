#include "platform/media/AVCaptureStillImageOutput.h"

#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/media/AVCaptureConnection.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/media/AVCaptureSession.h"
#include "platform/uikit/ImageCodec.h"

namespace kelvo {
namespace {

// What the camera sees, as JPEG bytes.
Result<Bytes> photograph(const AVCaptureDevice& device) {
  if (device.failsCapture()) {
    return makeError(AVFoundationErrorDomain, AVErrorUnknown, "The operation could not be completed.");
  }
  const auto file = device.imageFile();
  if (file.empty()) return makeError(AVFoundationErrorDomain, AVErrorUnknown, "There is nothing to photograph.");
  auto bytes = Files::read(file);
  if (!bytes) return bytes.error();
  if (ImageCodec::looksLikeJpeg(*bytes)) return std::move(*bytes);
  if (ImageCodec::looksLikePng(*bytes)) {
    auto image = ImageCodec::decodePng(*bytes);
    if (!image) return image.error();
    return ImageCodec::encodeJpeg(**image, 0.9, 1);
  }
  return makeError(AVFoundationErrorDomain, AVErrorUnknown, "The picture in front of the camera is no JPEG or PNG.");
}

}  // namespace

std::shared_ptr<AVCaptureStillImageOutput> AVCaptureStillImageOutput::create() {
  return std::shared_ptr<AVCaptureStillImageOutput>(new AVCaptureStillImageOutput());
}

Bytes AVCaptureStillImageOutput::jpegStillImageNSDataRepresentation(const CMSampleBufferRef& sample) {
  return sample ? sample->jpeg : Bytes{};
}

Value AVCaptureStillImageOutput::outputSettings() const {
  std::lock_guard lock(mutex_);
  return Value{{AVVideoCodecKey, codec_}};
}

void AVCaptureStillImageOutput::setOutputSettings(const Value& settings) {
  std::lock_guard lock(mutex_);
  if (settings.is_object() && settings.contains(AVVideoCodecKey) && settings[AVVideoCodecKey].is_string()) {
    codec_ = settings[AVVideoCodecKey].get<std::string>();
  }
}

std::vector<std::shared_ptr<AVCaptureConnection>> AVCaptureStillImageOutput::connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

std::shared_ptr<AVCaptureConnection> AVCaptureStillImageOutput::connectionWithMediaType(
    const std::string& mediaType) const {
  std::lock_guard lock(mutex_);
  for (const auto& connection : connections_) {
    if (connection->mediaType() == mediaType) return connection;
  }
  return nullptr;
}

void AVCaptureStillImageOutput::attach(const std::shared_ptr<AVCaptureSession>& session,
                                       std::vector<std::shared_ptr<AVCaptureConnection>> connections) {
  std::lock_guard lock(mutex_);
  session_ = session;
  connections_ = std::move(connections);
}

void AVCaptureStillImageOutput::captureStillImageAsynchronouslyFromConnection(
    const std::shared_ptr<AVCaptureConnection>& connection, CompletionHandler handler) {
  bool running = false;
  bool ours = false;
  {
    std::lock_guard lock(mutex_);
    auto session = session_.lock();
    running = session && session->isRunning();
    for (const auto& c : connections_) ours = ours || c == connection;
  }
  ++capturing_;
  auto device = connection ? connection->device() : nullptr;
  dispatchGlobalAsync([self = shared_from_this(), handler = std::move(handler), device, running, ours] {
    Result<Bytes> taken = makeError(AVFoundationErrorDomain, AVErrorSessionNotRunning, "Cannot record.");
    if (running && ours && device) taken = photograph(*device);
    --self->capturing_;
    if (!handler) return;
    if (taken) {
      handler(std::make_shared<const CMSampleBuffer>(CMSampleBuffer{std::move(*taken)}), std::nullopt);
    } else {
      handler(nullptr, taken.error());
    }
  });
}

}  // namespace kelvo
