// The home page's activity button: the current activity's name on a
// stretchable button whose width follows the name, with a red point while
// the activity is new. Hidden when there is no activity to show. Built from
// its interface file "HomePageActivityView". Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class HomePageActivityViewDelegate;
class NSLayoutConstraint;
class UIButton;
class UIControl;
class UILabel;

class HomePageActivityView : public UIView {
 public:
  static constexpr const char* kNibName = "HomePageActivityView";
  static constexpr CGFloat kMinButtonWidth = 165;
  static constexpr CGFloat kMaxButtonWidth = 215;
  static constexpr CGFloat kButtonPadding = 60;

  static void registerClass();
  // Loads the interface file.
  static std::shared_ptr<HomePageActivityView> loadFromNib();

  void setDelegate(const std::shared_ptr<HomePageActivityViewDelegate>& delegate) { delegate_ = delegate; }

  // No name hides the view; otherwise shows the name, sizes the button to
  // it and shows the red point exactly when `isNewActivity`.
  void update(const std::optional<std::string>& name, bool isNewActivity);
  // The button's width for a name `width` wide: width + 60, kept within
  // 165 ... 215; sets the stretchable button images.
  void updateButton(CGFloat width);
  static CGFloat buttonWidthForTextWidth(CGFloat width);

  // The button's action: hides the red point, then tells the delegate.
  void onActivityButtonOnPressed(UIControl& sender);

  const std::shared_ptr<UILabel>& activityNameLabel() const { return activityNameLabel_; }
  const std::shared_ptr<UIButton>& activityButton() const { return activityButton_; }
  const std::shared_ptr<UIView>& activityRedPoint() const { return activityRedPoint_; }
  const std::shared_ptr<NSLayoutConstraint>& activityButtonWidth() const { return activityButtonWidth_; }

  // Outlets, set by the interface file.
  void setOutlets(std::shared_ptr<UILabel> label, std::shared_ptr<UIButton> button, std::shared_ptr<UIView> redPoint,
                  std::shared_ptr<NSLayoutConstraint> width);

 private:
  std::weak_ptr<HomePageActivityViewDelegate> delegate_;
  std::shared_ptr<UILabel> activityNameLabel_;
  std::shared_ptr<UIButton> activityButton_;
  std::shared_ptr<UIView> activityRedPoint_;
  std::shared_ptr<NSLayoutConstraint> activityButtonWidth_;
};

}  // namespace kelvo
