// The session's still-picture output. A capture "photographs" what the
// connection's device has in front of it (its image file, the scene upright
// for whoever holds the phone): the bytes of a JPEG file are the sample as
// they stand, a PNG is encoded to JPEG; when the phone is held otherwise
// than the connection's orientation (CMMotionManager::currentSample), the
// sample carries the EXIF orientation that turns it for the connection, as
// a camera's sensor does (held sideways for a portrait connection: turned a
// quarter, so it shows as the holder saw it). No file,
// another format, a device scripted to fail or a session that is not
// running end in an error and no sample. The handler runs on another thread
// (the capture system's), never the caller's. Thread-safe.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class AVCaptureConnection;
class AVCaptureSession;

inline constexpr const char* AVVideoCodecKey = "AVVideoCodecKey";
inline constexpr const char* AVVideoCodecJPEG = "jpeg";

// One captured picture.
struct CMSampleBuffer {
  Bytes jpeg;
};
using CMSampleBufferRef = std::shared_ptr<const CMSampleBuffer>;

class AVCaptureStillImageOutput : public std::enable_shared_from_this<AVCaptureStillImageOutput> {
 public:
  using CompletionHandler = std::function<void(CMSampleBufferRef sample, std::optional<Error> error)>;

  static std::shared_ptr<AVCaptureStillImageOutput> create();

  // jpegStillImageNSDataRepresentation: - the sample's JPEG bytes.
  static Bytes jpegStillImageNSDataRepresentation(const CMSampleBufferRef& sample);

  // {AVVideoCodecKey: codec}.
  Value outputSettings() const;
  void setOutputSettings(const Value& settings);

  // The connections the session made for this output.
  std::vector<std::shared_ptr<AVCaptureConnection>> connections() const;
  std::shared_ptr<AVCaptureConnection> connectionWithMediaType(const std::string& mediaType) const;

  bool isCapturingStillImage() const { return capturing_.load() > 0; }
  // How many captures in this process found no image file in front of the
  // camera (ended in "There is nothing to photograph."): for a host to say
  // why nothing was snapped.
  static std::size_t snapsOfNothingCount();
  void captureStillImageAsynchronouslyFromConnection(const std::shared_ptr<AVCaptureConnection>& connection,
                                                     CompletionHandler handler);

 private:
  friend class AVCaptureSession;
  AVCaptureStillImageOutput() = default;
  void attach(const std::shared_ptr<AVCaptureSession>& session,
              std::vector<std::shared_ptr<AVCaptureConnection>> connections);

  mutable std::mutex mutex_;
  // The codec of the output settings; only JPEG stills are made.
  std::string codec_ = AVVideoCodecJPEG;
  std::weak_ptr<AVCaptureSession> session_;
  std::vector<std::shared_ptr<AVCaptureConnection>> connections_;
  std::atomic<int> capturing_{0};
};

}  // namespace kelvo
