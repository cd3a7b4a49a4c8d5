#include "platform/media/AVCaptureStillImageOutput.h"

#include <cmath>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/media/AVCaptureConnection.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/media/AVCaptureSession.h"
#include "platform/media/CMMotionManager.h"
#include "platform/uikit/ImageCodec.h"

namespace kelvo {
namespace {

// Quarter turns clockwise from portrait.
int quarters(AVCaptureVideoOrientation orientation) {
  switch (orientation) {
    case AVCaptureVideoOrientation::Portrait: return 0;
    case AVCaptureVideoOrientation::LandscapeLeft: return 1;
    case AVCaptureVideoOrientation::PortraitUpsideDown: return 2;
    case AVCaptureVideoOrientation::LandscapeRight: return 3;
  }
  return 0;
}

// How the phone is held, by the motion sensors' gravity: held sideways with
// its top to the left (gravity along -x) is the camera's landscape right;
// lying flat counts as upright.
AVCaptureVideoOrientation heldOrientation() {
  const CMAcceleration g = CMMotionManager::currentSample().gravity;
  if (std::abs(g.x) > std::abs(g.y) && std::abs(g.x) >= std::abs(g.z)) {
    return g.x < 0 ? AVCaptureVideoOrientation::LandscapeRight : AVCaptureVideoOrientation::LandscapeLeft;
  }
  if (g.y > 0 && std::abs(g.y) >= std::abs(g.z)) return AVCaptureVideoOrientation::PortraitUpsideDown;
  return AVCaptureVideoOrientation::Portrait;
}

// The EXIF orientation that shows a picture taken with the phone held as
// `held` the way the connection's `wanted` orientation is shown: upright
// when they agree, else turned by the quarters between them (a landscape
// shot taken for a portrait connection shows turned a quarter clockwise).
int exifFor(AVCaptureVideoOrientation wanted, AVCaptureVideoOrientation held) {
  switch ((quarters(wanted) - quarters(held) + 4) % 4) {
    case 1: return 6;
    case 2: return 3;
    case 3: return 8;
    default: return 1;
  }
}

std::atomic<std::size_t>& emptySnaps() {
  static std::atomic<std::size_t> count{0};
  return count;
}

// What the camera sees, as JPEG bytes: the image file is the scene upright
// for whoever holds the phone, tagged for the connection's orientation.
Result<Bytes> photograph(const AVCaptureDevice& device, AVCaptureVideoOrientation wanted) {
  if (device.failsCapture()) {
    return makeError(AVFoundationErrorDomain, AVErrorUnknown, "The operation could not be completed.");
  }
  const auto file = device.imageFile();
  if (file.empty()) {
    emptySnaps().fetch_add(1);
    return makeError(AVFoundationErrorDomain, AVErrorUnknown, "There is nothing to photograph.");
  }
  auto bytes = Files::read(file);
  if (!bytes) return bytes.error();
  const int exif = exifFor(wanted, heldOrientation());
  if (ImageCodec::looksLikeJpeg(*bytes)) {
    if (exif == 1) return std::move(*bytes);
    auto image = ImageCodec::decodeJpeg(*bytes);
    if (!image) return image.error();
    return ImageCodec::encodeJpeg(*image->image, 0.9, exif);
  }
  if (ImageCodec::looksLikePng(*bytes)) {
    auto image = ImageCodec::decodePng(*bytes);
    if (!image) return image.error();
    return ImageCodec::encodeJpeg(**image, 0.9, exif);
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
  const auto wanted = connection ? connection->videoOrientation() : AVCaptureVideoOrientation::Portrait;
  dispatchGlobalAsync([self = shared_from_this(), handler = std::move(handler), device, running, ours, wanted] {
    Result<Bytes> taken = makeError(AVFoundationErrorDomain, AVErrorSessionNotRunning, "Cannot record.");
    if (running && ours && device) taken = photograph(*device, wanted);
    --self->capturing_;
    if (!handler) return;
    if (taken) {
      handler(std::make_shared<const CMSampleBuffer>(CMSampleBuffer{std::move(*taken)}), std::nullopt);
    } else {
      handler(nullptr, taken.error());
    }
  });
}

std::size_t AVCaptureStillImageOutput::snapsOfNothingCount() { return emptySnaps().load(); }

}  // namespace kelvo
