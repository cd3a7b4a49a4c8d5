#include "foundation/data/ImageWebp.h"

#include <cstring>

#include <webp/decode.h>

#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"

namespace kelvo::ImageWebp {

std::shared_ptr<UIImage> imageWithWebPData(const Bytes& data) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return nullptr;
  config.options.use_threads = 1;
  return imageWithWebPData(data, config);
}

std::shared_ptr<UIImage> imageWithWebPData(const Bytes& data, WebPDecoderConfig& config) {
  if (data.empty()) return nullptr;
  // The header declares the size; a few bytes may claim a bitmap of
  // gigabytes, so it is checked before anything is allocated, as JPEG and
  // PNG are.
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK) return nullptr;
  int outWidth = features.width;
  int outHeight = features.height;
  if (config.options.use_scaling) {
    outWidth = config.options.scaled_width;
    outHeight = config.options.scaled_height;
  } else if (config.options.use_cropping) {
    outWidth = config.options.crop_width;
    outHeight = config.options.crop_height;
  }
  if (features.width <= 0 || features.height <= 0 || outWidth <= 0 || outHeight <= 0 ||
      static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) > CGImage::kMaxPixels) {
    return nullptr;
  }
  // The platform bitmap holds straight (not premultiplied) RGBA, so that is
  // what the decoder writes whatever the caller set.
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 0;
  if (WebPDecode(data.data(), data.size(), &config) != VP8_STATUS_OK) {
    WebPFreeDecBuffer(&config.output);
    return nullptr;
  }
  const WebPDecBuffer& output = config.output;
  const auto width = static_cast<std::size_t>(output.width);
  const auto height = static_cast<std::size_t>(output.height);
  const std::size_t rowBytes = width * 4;
  // One copy into the bitmap's own buffer; libwebp's is freed at once.
  Bytes rgba(rowBytes * height);
  for (std::size_t y = 0; y < height; ++y) {
    std::memcpy(rgba.data() + y * rowBytes, output.u.RGBA.rgba + y * static_cast<std::size_t>(output.u.RGBA.stride),
                rowBytes);
  }
  WebPFreeDecBuffer(&config.output);
  if (width == 0 || height == 0) return nullptr;
  return UIImage::imageWithCGImage(CGImage::create(width, height, std::move(rgba)));
}

}  // namespace kelvo::ImageWebp
