// The folded handle of the on-screen log window: an icon that closes the
// window when tapped three times and a button that unfolds it again. Laid
// out by the interface file named after the class. Made at each folding and
// held by LogUnfoldViewController; its view lies on top in the log window
// while folded. Main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIViewController.h"

namespace kelvo {

class UIControl;
class UIGestureRecognizer;

class LogFoldViewController : public UIViewController {
 public:
  static constexpr const char* kNibName = "LogFoldViewController";

  // Registers the interface file and declares the icon's action to the hook
  // registry; calling it again changes nothing. The constructor calls it.
  static void registerNib();

  LogFoldViewController();
  ~LogFoldViewController() override;

  // Takes the handle out of the window and gives the window the size of the
  // view now on top (the expanded view), keeping its right edge.
  void clickedButtonUnfold(UIControl& sender);
  // Hides the log window.
  void tripleTapIcon(UIGestureRecognizer& recognizer);
};

}  // namespace kelvo
