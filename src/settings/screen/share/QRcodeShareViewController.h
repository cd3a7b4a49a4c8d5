// The static screen with the application's download QR code. For now its
// interface file shows the title. Made from its interface file
// "QRcodeShareViewController" and pushed. Main thread.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class QRcodeShareViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "二维码分享";

  QRcodeShareViewController();
  // Registers the screen and its interface file.
  static void registerClass();
};

}  // namespace kelvo
