// Local per-user state that is never sent to the server. Every new User
// holds one. Main thread.
#pragma once

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class UserStatus : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  // Whether the user centre screen is entered for the first time; the
  // registration and user centre screens set it, the user centre reads it
  // to decide on its phone-binding tip.
  bool isFirstEnterUserCenter = false;
};

}  // namespace kelvo
