// What the new-version dialog's content reports: which of its two buttons
// was pressed. Adopted by KXUpdateAlertView; held weakly by the content.
// Main thread.
#pragma once

#include <memory>

namespace kelvo {

class KXUpdateAlertContentViewController;

class KXUpdateAlertContentViewControllerDelegate {
 public:
  virtual ~KXUpdateAlertContentViewControllerDelegate() = default;
  // The later button.
  virtual void updateAlertContentViewControllerUpdateLater(
      const std::shared_ptr<KXUpdateAlertContentViewController>& controller) = 0;
  // The update-now button.
  virtual void updateAlertContentViewControllerUpdateNow(
      const std::shared_ptr<KXUpdateAlertContentViewController>& controller) = 0;
};

}  // namespace kelvo
