// Camera and album pictures: any bytes as the photo pipeline takes them,
// with its orientation reset (EXIF orientations, cut files, huge sizes).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "capture/photo/ImagePropertyOrientationResetter.h"
#include "platform/uikit/UIImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  const Bytes bytes = fuzz::bytesOf(data, size);
  if (auto image = UIImage::imageWithData(bytes)) (void)image->size();
  const Bytes reset = ImagePropertyOrientationResetter::getImagePropertyOrientationResettedImageWithSrcData(bytes);
  if (!reset.empty()) (void)UIImage::imageWithData(reset);
  return 0;
}
