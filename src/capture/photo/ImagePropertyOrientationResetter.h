// Turns a photo's bytes into bytes that show it as stored: the same image
// type and the same properties, with the orientation property set to 1 (up)
// and the pixels untouched. The photo upload sends these beside the rotation
// the server is to apply. Class operation only; stateless, any thread.
#pragma once

#include "platform/foundation/Value.h"

namespace kelvo {

class ImagePropertyOrientationResetter {
 public:
  ImagePropertyOrientationResetter() = delete;

  // For a JPEG, a copy in which every EXIF orientation tag reads 1 and every
  // other byte is as given: no pixel is decoded or re-encoded. A PNG, which
  // carries no orientation, comes back as it is. No failure is reported: bytes
  // of another type, or a JPEG whose segments cannot be walked up to its image
  // data, give empty bytes. The pixels themselves are not checked (a JPEG cut
  // short in its image data still comes back patched).
  static Bytes getImagePropertyOrientationResettedImageWithSrcData(const Bytes& data);
};

}  // namespace kelvo
