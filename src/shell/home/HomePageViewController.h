// The home page tab: the start of the photo search. A large camera button
// for a homework photo, a search bar that opens search input, a message
// button that opens the message box, and an activity button with the
// current home-page activity's name. Built from its interface file
// "HomePageViewController". Other subsystems' screens open by their
// registered names. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "capture/photo/PhotoManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/Geometry.h"
#include "shell/base/BaseViewController.h"
#include "shell/home/HomePageActivityViewDelegate.h"
#include "shell/home/HomePageMessageViewDelegate.h"

namespace kelvo {

class ActivityViewModel;
class HomePageActivityView;
class HomePageMessageView;
class NSLayoutConstraint;
class RicherPhotoSource;
class UIButton;
class UIControl;

class HomePageViewController : public BaseViewController,
                               public HomePageActivityViewDelegate,
                               public HomePageMessageViewDelegate,
                               public PhotoManagerDelegate {
 public:
  static constexpr const char* kName = "HomePageViewController";
  static constexpr const char* kSearchBarText = "搜索题目、知识点";
  static constexpr const char* kCameraLabel = "拍照搜题";
  // The tip the crop screen shows for a photo from the camera button.
  static constexpr const char* kCameraEditingTips = "一次只裁剪一道题，\n才可以搜到答案哦~";
  // The delay of the activity button's second event.
  static constexpr double kActivityEventDelay = 2;

  HomePageViewController();
  ~HomePageViewController() override;

  // Registers the screen and the interface files of its views.
  static void registerClass();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  // Actions.
  void searchBarOnPressed(UIControl& sender);
  void cameraButtonOnPressed(UIControl& sender);
  void onButtonActivityOnPressed(HomePageActivityView& view) override;
  void homePageMessageButtonDidOnClicked(HomePageMessageView& view) override;
  // The photo manager's finished photo: pushed, without animation, as the
  // photo-search result screen.
  void photoManagerDidFinishedPickRicherPhotoSource(const std::shared_ptr<RicherPhotoSource>& photo);
  bool respondsToRicherPhotoSource() const override { return true; }
  void photoManagerDidFinishedPickRicherPhotoSource(PhotoManager& manager,
                                                    const std::shared_ptr<RicherPhotoSource>& photo) override;
  // The manager of the camera button, made on the first press and kept for
  // every press after it; null before.
  const std::shared_ptr<PhotoManager>& photoManager() const { return photoManager_; }

  // The camera button's top and the activity view's top from the screen's
  // height H and the camera button's height h.
  static CGFloat cameraTopFor(CGFloat screenHeight, CGFloat buttonHeight);
  static CGFloat viewBottomFor(CGFloat screenHeight, CGFloat buttonHeight);
  void adaptViewPosition();

  // Outlets.
  const std::shared_ptr<UIButton>& buttonCamera() const { return buttonCamera_; }
  const std::shared_ptr<UIButton>& searchBar() const { return searchBar_; }
  const std::shared_ptr<HomePageActivityView>& homePageActivityView() const { return homePageActivityView_; }
  const std::shared_ptr<HomePageMessageView>& messageView() const { return messageView_; }
  const std::shared_ptr<NSLayoutConstraint>& constraintButtonTop() const { return constraintButtonTop_; }
  const std::shared_ptr<NSLayoutConstraint>& constraintViewBottom() const { return constraintViewBottom_; }
  const std::shared_ptr<ActivityViewModel>& viewModel() const { return viewModel_; }

  struct Outlets {
    std::shared_ptr<UIButton> buttonCamera;
    std::shared_ptr<UIButton> searchBar;
    std::shared_ptr<HomePageActivityView> homePageActivityView;
    std::shared_ptr<HomePageMessageView> messageView;
    std::shared_ptr<NSLayoutConstraint> constraintViewTop;
    std::shared_ptr<NSLayoutConstraint> constraintViewBottom;
    std::shared_ptr<NSLayoutConstraint> constraintButtonTop;
  };
  void setOutlets(Outlets outlets);

 private:
  void activityInfoChanged();

  std::shared_ptr<UIButton> buttonCamera_;
  std::shared_ptr<UIButton> searchBar_;
  std::shared_ptr<HomePageActivityView> homePageActivityView_;
  std::shared_ptr<HomePageMessageView> messageView_;
  std::shared_ptr<NSLayoutConstraint> constraintViewTop_;
  std::shared_ptr<NSLayoutConstraint> constraintViewBottom_;
  std::shared_ptr<NSLayoutConstraint> constraintButtonTop_;
  std::shared_ptr<ActivityViewModel> viewModel_;
  std::shared_ptr<PhotoManager> photoManager_;
  // Only its address is used: it marks the page's own observations.
  const int viewModelContext_ = 0;
  ObserverToken messageCountObserver_ = 0;
};

}  // namespace kelvo
