#include "platform/net/HttpTransfer.h"

namespace kelvo {

void HttpTransfer::dropHandlers() {
  completion_ = nullptr;
  failure_ = nullptr;
  downloadProgress_ = nullptr;
  uploadProgress_ = nullptr;
}

}  // namespace kelvo
