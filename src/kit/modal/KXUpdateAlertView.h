// The new-version dialog: a window at alert level whose root is the content
// loaded from "KXUpdateAlertContentViewController". The later button tells
// the delegate 0 and closes; the update-now button opens the target URL and,
// unless the update is forced, tells the delegate 1 and closes; a forced
// dialog stays on screen. The dialog holds itself from show() until it
// closes, so its maker may let go of it at once. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/modal/KXUpdateAlertContentViewControllerDelegate.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {

class KXUpdateAlertContentViewController;
class KXUpdateAlertViewDelegate;

class KXUpdateAlertView : public UIWindow, public KXUpdateAlertContentViewControllerDelegate {
 public:
  // `frame`: the main screen's bounds, as the version manager passes them.
  static std::shared_ptr<KXUpdateAlertView> create(CGRect frame) { return make<KXUpdateAlertView>(frame); }

  ~KXUpdateAlertView() override;

  void setUpdateAlertViewDelegate(std::weak_ptr<KXUpdateAlertViewDelegate> delegate) {
    updateAlertViewDelegate_ = std::move(delegate);
  }
  // Keeps a list that differs from the current one and shows it.
  void setFeatures(std::vector<std::string> features);
  const std::optional<std::vector<std::string>>& features() const { return features_; }
  // A forced update has no later button and never closes.
  void setIsForce(bool isForce);
  bool isForce() const { return isForce_; }
  // Where the update-now button leads (the download page).
  void setTargetURL(std::string targetURL) { targetURL_ = std::move(targetURL); }
  const std::string& targetURL() const { return targetURL_; }

  // Makes the window key and visible; the dialog holds itself until closed.
  void show();
  // Hides the window; the dialog lets go of itself on the next turn of the
  // main queue.
  void dismiss();

  // The root controller: the dialog's content.
  const std::shared_ptr<KXUpdateAlertContentViewController>& contentViewController() const { return content_; }

  // KXUpdateAlertContentViewControllerDelegate.
  void updateAlertContentViewControllerUpdateLater(
      const std::shared_ptr<KXUpdateAlertContentViewController>& controller) override;
  void updateAlertContentViewControllerUpdateNow(
      const std::shared_ptr<KXUpdateAlertContentViewController>& controller) override;

 protected:
  // Alert level; loads the content and makes it the root.
  void initWithFrame(CGRect frame) override;

 private:
  std::weak_ptr<KXUpdateAlertViewDelegate> updateAlertViewDelegate_;
  std::shared_ptr<KXUpdateAlertContentViewController> content_;
  std::optional<std::vector<std::string>> features_;
  std::string targetURL_;
  bool isForce_ = false;
  // Set while shown: the dialog keeps itself alive (a cycle on purpose,
  // broken by dismiss).
  std::shared_ptr<KXUpdateAlertView> keepAlive_;
};

}  // namespace kelvo
