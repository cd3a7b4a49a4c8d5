// The phone-binding page of the site in the in-app browser, titled
// "手机绑定". Made through its interface-file initialiser (which takes no
// address) and pushed; main thread.
#pragma once

#include "web/screen/WapBrowserViewController.h"

namespace kelvo {

class BindingPhoneViewController : public WapBrowserViewController {
 public:
  static constexpr const char* kPath = "wap/chongzhi/redirectToPhoneBinding?";
  static constexpr const char* kTitle = "手机绑定";

  BindingPhoneViewController();
  // Registers the screen.
  static void registerClass();
};

}  // namespace kelvo
