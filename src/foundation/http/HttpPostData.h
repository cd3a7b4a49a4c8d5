// The one multipart part of an upload (a photo, a voice file): its bytes and
// how it is named in the form. Made by the uploading service, held by its
// task and by the package sent; sent only with POST. A plain value, left
// unchanged once handed over: the transfer sends its bytes from where they
// are, on the network thread.
#pragma once

#include <memory>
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

// The part's bytes, shared with the part rather than copied: a photo runs
// to megabytes. Null for no part.
inline std::shared_ptr<const Bytes> sharedPostBytes(const std::shared_ptr<HttpPostData>& part) {
  return part ? std::shared_ptr<const Bytes>(part, &part->data) : nullptr;
}

}  // namespace kelvo
