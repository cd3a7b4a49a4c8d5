// The static screen with the application's download QR code: a back button,
// the code (the bundle picture "image_qrcode_download", a code of the
// download page) and a line telling what to do with it. Made from its
// interface file "QRcodeShareViewController" and pushed. Main thread.
#pragma once

#include <memory>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class UIButton;
class UIControl;
class UIImageView;

class QRcodeShareViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "二维码分享";
  static constexpr const char* kCodeImageName = "image_qrcode_download";
  static constexpr const char* kHint = "扫一扫二维码，下载Kelvo作业";

  QRcodeShareViewController();
  // Registers the screen and its interface file.
  static void registerClass();

  void viewDidLoad() override;

  const std::shared_ptr<UIButton>& buttonBack() const { return buttonBack_; }
  const std::shared_ptr<UIImageView>& imageViewCode() const { return imageViewCode_; }

 private:
  void onBack(UIControl& sender);

  std::shared_ptr<UIButton> buttonBack_;
  std::shared_ptr<UIImageView> imageViewCode_;
};

}  // namespace kelvo
