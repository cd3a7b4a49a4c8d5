// The base class of every screen of the client. For now it holds the
// process-wide names of the current and the previous screen, which the
// navigation controller records on every push and pop and which every
// service request sends as headers. Screens are held like any view
// controller (std::shared_ptr); main thread only.
#pragma once

#include <string>

#include "platform/uikit/UIViewController.h"

namespace kelvo {

class BaseViewController : public UIViewController {
 public:
  // `nibName`: the screen's interface file, by convention its class name.
  explicit BaseViewController(std::string nibName = {});
  ~BaseViewController() override;

  // Replace the stored name.
  static void setCurrentViewControllerName(std::string name);
  static void setSourceViewControllerName(std::string name);
  // The stored name; "" when none was stored.
  static std::string getCurrentViewControllerName();
  static std::string getSourceViewControllerName();
};

}  // namespace kelvo
