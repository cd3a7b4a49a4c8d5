// The content of the new-version dialog, loaded from the interface file
// "KXUpdateAlertContentViewController": a title, the list of new features,
// a later button and an update-now button. A forced update hides the later
// button and widens the update-now button to the whole row. Held by the
// dialog's window as its root; reports its buttons to a weak delegate.
// Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/UIViewController.h"

namespace kelvo {

class KXUpdateAlertContentViewControllerDelegate;
class NSLayoutConstraint;
class UIButton;
class UIControl;
class UILabel;
class UITextView;

class KXUpdateAlertContentViewController : public UIViewController {
 public:
  static constexpr const char* kNibName = "KXUpdateAlertContentViewController";
  // Widths of the update-now button.
  static constexpr double kNowButtonWidth = 130;
  static constexpr double kForcedNowButtonWidth = 260;

  // Registers the interface file's builder; once at start-up.
  static void registerNib();

  KXUpdateAlertContentViewController();
  ~KXUpdateAlertContentViewController() override;

  void setDelegate(std::weak_ptr<KXUpdateAlertContentViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  // Keeps the list and shows it, one feature a line (when the view is
  // loaded; else when it loads).
  void setFeatures(std::vector<std::string> features);
  const std::optional<std::vector<std::string>>& features() const { return features_; }
  // Keeps the flag and updates the buttons.
  void setIsForce(bool isForce);
  bool isForce() const { return isForce_; }

  // The buttons' actions: tell the delegate.
  void onButtonLater(UIControl& sender);
  void onButtonNow(UIControl& sender);

  // Shows the features when set and updates the buttons.
  void viewDidLoad() override;

  // Outlets the interface file fills.
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UITextView> textViewContent;
  std::shared_ptr<UIButton> buttonLater;
  std::shared_ptr<UIButton> buttonNow;
  std::shared_ptr<NSLayoutConstraint> widthButtonNow;

 private:
  void showFeatures();
  void updateButtons();

  std::weak_ptr<KXUpdateAlertContentViewControllerDelegate> delegate_;
  std::optional<std::vector<std::string>> features_;
  bool isForce_ = false;
};

}  // namespace kelvo
