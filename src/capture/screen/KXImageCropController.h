// The crop screen: the photo on black in a crop view, a cancel and a confirm
// button at the bottom, an optional tip, and on the first use for a question
// or answer a guide that plays a short movie. It hides the status bar while
// it shows and restores the remembered state before its delegate hears a
// result or a cancel; the delegate takes it away. The crop's pixel work runs
// on a global queue; the delegate is always called on the main queue.
// Pushed and held by a navigation stack; main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/Geometry.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXImageCropController;
class KXImageCropUserGuideController;
class KXImageCropView;
class UIButton;
class UIControl;
class UIImage;
class UILabel;
class UIView;

// Every method is optional: the defaults do nothing, except that a delegate
// without the first hears imageCropControllerDidCropImage instead.
class KXImageCropControllerDelegate {
 public:
  virtual ~KXImageCropControllerDelegate() = default;
  // `image`: the selected pixels in the photo bitmap's own axes, tagged up,
  // with the initial rotation applied. `cropRect`: the rectangle in the
  // crop view's coordinates (screen points).
  virtual void imageCropController(KXImageCropController& controller, const std::shared_ptr<UIImage>& image,
                                   CGRect cropRect) {
    (void)image;
    (void)cropRect;
    imageCropControllerDidCropImage(controller);
  }
  virtual void imageCropControllerDidCancel(KXImageCropController& controller) { (void)controller; }
  // Before the crop starts.
  virtual void imageCropControllerWillCropImage(KXImageCropController& controller) { (void)controller; }
  virtual void imageCropControllerDidCropImage(KXImageCropController& controller) { (void)controller; }
};

class KXImageCropController : public BaseViewController {
 public:
  // Names its control and gesture actions for the hooks; called at start-up.
  static void registerActions();
  // The guide's one-time tip event.
  static constexpr int kGuideTipsEvent = 18;
  static constexpr const char* kCancelEventId = "5304";

  // `init`: orientationWhenSnap 1. `initWithNibName`: the same except that
  // orientationWhenSnap stays 0.
  static std::shared_ptr<KXImageCropController> create();
  static std::shared_ptr<KXImageCropController> initWithNibName(std::string nibName);

  KXImageCropController();
  ~KXImageCropController() override;

  const std::shared_ptr<UIImage>& image() const { return image_; }
  // Also hands the photo to the crop view when that exists.
  void setImage(std::shared_ptr<UIImage> image);
  void setDelegate(const std::shared_ptr<KXImageCropControllerDelegate>& delegate) { delegate_ = delegate; }
  bool forQuestionOrAnswer() const { return forQuestionOrAnswer_; }
  void setForQuestionOrAnswer(bool on) { forQuestionOrAnswer_ = on; }
  // The device orientation at capture: 3 landscape left, 4 landscape right,
  // anything else portrait.
  int orientationWhenSnap() const { return orientationWhenSnap_; }
  void setOrientationWhenSnap(int orientation) { orientationWhenSnap_ = orientation; }
  const std::string& editTipsText() const { return editTipsText_; }
  void setEditTipsText(std::string text) { editTipsText_ = std::move(text); }
  // Radians the photo turns by once the screen is on screen.
  double initialRotation() const { return initialRotation_; }
  void setInitialRotation(double radians) { initialRotation_ = radians; }
  // The status bar state to restore: 0 unset, 1 hidden, -1 shown.
  void setNeedHidingStatusBar(bool hidden) { needHidingStatusBar_ = hidden ? 1 : -1; }
  bool isNeedHidingStatusBar() const { return needHidingStatusBar_ > 0; }
  int needHidingStatusBar() const { return needHidingStatusBar_; }

  const std::shared_ptr<KXImageCropView>& cropView() const { return cropView_; }
  const std::shared_ptr<UIButton>& buttonConfirm() const { return buttonConfirm_; }
  const std::shared_ptr<UIButton>& buttonCancel() const { return buttonCancel_; }
  const std::shared_ptr<UIView>& viewHint() const { return viewHint_; }
  const std::shared_ptr<UILabel>& labelHint() const { return labelHint_; }
  // The first-use guide while it shows; null otherwise.
  std::shared_ptr<KXImageCropUserGuideController> userGuide() const;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  void actionConfirmButton(UIControl& sender);
  void actionCancelButton(UIControl& sender);

 private:
  std::shared_ptr<KXImageCropController> selfCrop() { return sharedFromThisAs<KXImageCropController>(); }
  void showUserGuideIfNeeded();
  void updateViewWithOrientation();
  void makeViewsRotation(double angle);
  void initializeTipsContent();
  void restoreStatusBar();

  std::shared_ptr<UIImage> image_;
  std::weak_ptr<KXImageCropControllerDelegate> delegate_;
  bool forQuestionOrAnswer_ = false;
  int orientationWhenSnap_ = 1;
  std::string editTipsText_;
  double initialRotation_ = 0;
  int needHidingStatusBar_ = 0;
  // From the first confirm on, the buttons do nothing: the photo is cut
  // once and the delegate hears one result.
  bool cropping_ = false;

  std::shared_ptr<KXImageCropView> cropView_;
  std::shared_ptr<UIButton> buttonConfirm_;
  std::shared_ptr<UIButton> buttonCancel_;
  std::shared_ptr<UIView> viewHint_;
  std::shared_ptr<UILabel> labelHint_;
  std::weak_ptr<KXImageCropUserGuideController> userGuide_;
};

}  // namespace kelvo
