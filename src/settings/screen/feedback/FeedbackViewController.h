// Sends a free text to the service's operators. For now its interface file
// shows the title; the form comes with the feedback screen's own work. Made
// from its interface file "FeedbackViewController" and pushed. Main thread.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class FeedbackViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "意见反馈";

  FeedbackViewController();
  // Registers the screen and its interface file.
  static void registerClass();
};

}  // namespace kelvo
