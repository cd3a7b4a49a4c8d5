// Downloaded pictures: JPEG, PNG and WebP, as the image views decode them.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "foundation/data/ImageWebp.h"
#include "platform/uikit/UIImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  const Bytes bytes = fuzz::bytesOf(data, size);
  (void)UIImage::imageWithData(bytes);
  (void)ImageWebp::imageWithWebPData(bytes);
  return 0;
}
