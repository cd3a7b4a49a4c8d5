// The one multipart part of an upload (a photo, a voice file): its bytes and
// how it is named in the form. Made by the uploading service, held by its
// task and by the package sent; sent only with POST. A plain value.
#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

struct HttpPostData {
  Bytes data;
  // File name sent with the part, for example "file.jpg".
  std::string filename;
  // MIME type of the part, for example "image/jpeg".
  std::string contentType;
  // Form field name of the part, for example "file".
  std::string key;
};

}  // namespace kelvo
