// Shared by the tests of the services that upload: the question services'
// loopback fixture with the upload host on the same server, a small picture
// to post, and the upload host's reply.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "capture/model/PhotoSource.h"
#include "platform/foundation/Json.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"
#include "qa/service/QaOverLoopback.h"

namespace kelvo::testing {

class QaUploadsOverLoopback : public QaOverLoopback {
 protected:
  static constexpr const char* kPicUrl = "http://img.example/p/7.jpg";
  static constexpr const char* kUploadPath = "/upload/pic_upload.json";

  QaUploadsOverLoopback() { ServerConfig::shared()->setUploadURL(server.url("/upload")); }
  ~QaUploadsOverLoopback() override { ServerConfig::shared()->setUploadURL(std::nullopt); }

  // The upload host's flat reply.
  static Value uploadReply(std::int64_t code, const Value& value = Value::object()) {
    return {{"resultCode", {{"code", code}, {"detail", "upload"}}}, {"value", value}};
  }
  void routeUpload(std::int64_t code = 0) {
    server.route("POST", kUploadPath, Reply::json(uploadReply(code, {{"picUrl", kPicUrl}})));
  }

  // A photo as the camera leaves it: a picture, no bytes yet.
  static std::shared_ptr<PhotoSource> cameraPhoto(std::size_t width = 24, std::size_t height = 16) {
    Bytes rgba;
    for (std::size_t i = 0; i < width * height; ++i) {
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i * 7), 90, static_cast<std::uint8_t>(i), 255});
    }
    auto photo = std::make_shared<PhotoSource>();
    photo->setImage(UIImage::imageWithCGImage(CGImage::create(width, height, std::move(rgba))));
    return photo;
  }
};

}  // namespace kelvo::testing
