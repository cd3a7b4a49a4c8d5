// Friend inviting by contacts and SMS. For now its interface file shows
// the title; the contact list comes with the inviting screens' own work.
// Made from its interface file "AddressBookViewController" and pushed. Main thread.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class AddressBookViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "邀请好友";

  AddressBookViewController();
  // Registers the screen and its interface file.
  static void registerClass();
};

}  // namespace kelvo
