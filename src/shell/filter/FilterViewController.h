// The question list's filter sheet, from the interface file
// "FilterViewController": a dimming layer and a centred panel with the
// filter's content and its cancel and confirm controls. Shown and dismissed
// with a short scale-and-fade; while hidden its view lets touches through.
// Confirm saves the filter (SubjectManager) and logs the toggles' events.
// Made and held by a question list screen (its child screen and delegate);
// main thread.
#pragma once

#include <functional>
#include <memory>

#include "platform/uikit/Geometry.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class FilterContentView;
class FilterViewControllerDelegate;
class UIButton;
class UIControl;

class FilterViewController : public BaseViewController {
 public:
  static constexpr const char* kNibName = "FilterViewController";
  static constexpr double kAnimationDuration = 0.2;
  static constexpr CGFloat kPanelWidth = 270;
  static constexpr CGFloat kPanelHeight = 370;

  // Registers the interface file; once, from the library's registration.
  static void registerNib();

  FilterViewController();
  ~FilterViewController() override;

  // Starts again from the saved filter, then fades the panel in; the
  // completion runs once it is shown.
  void showFitlerView(std::function<void()> completion);
  void dismissFilterView(std::function<void()> completion);
  bool getIsShow() const { return isShowing_; }

  // The panel's controls.
  void cancelFilter(UIControl& sender);
  void ensureFilter(UIControl& sender);

  // Not retained.
  std::weak_ptr<FilterViewControllerDelegate> delegate;

  // Outlets.
  std::shared_ptr<UIView> alphaView;
  std::shared_ptr<UIView> operatonView;
  std::shared_ptr<FilterContentView> filterContentView;
  std::shared_ptr<UIButton> cancelButton;
  std::shared_ptr<UIButton> ensureButton;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  bool isShowing_ = false;
};

}  // namespace kelvo
