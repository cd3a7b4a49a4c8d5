// The question hall's tab screen, from the interface file
// "MainContainerViewController": the header (the title naming the filter in
// force, refresh and filter buttons, a switch bar with a sliding indicator
// and the mark for unread questions of followed users) over a paged scroll
// view whose single page is the question list. Turns taps on the list's
// banner into the activity page. Held by the tab bar, which is its owner
// (not retained). Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIScrollView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class BaseBanner;
class KXScrollView;
class MainViewController;
class NSLayoutConstraint;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;

class MainContainerViewController : public BaseViewController, public UIScrollViewDelegate {
 public:
  static constexpr const char* kNibName = "MainContainerViewController";
  static constexpr std::int64_t kPageTagBase = 100;

  static void registerClass();
  // Forgets that the hall's pages were placed, as in a new process.
  static void resetForTesting();
  MainContainerViewController();
  ~MainContainerViewController() override;

  void selectedSubject(std::int64_t gradeIndex);
  void changeTitle(const std::string& text);
  void onButtonRefresh(UIControl& sender);
  void onButtonFilter(UIControl& sender);
  void onButtonItem(UIControl& button);
  void didPageChange(std::int64_t page);
  // Shown while the logged-in user has unread questions of followed users.
  void updateUnreadTips();
  void clickBanner(const std::shared_ptr<BaseBanner>& banner);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

  // Outlets.
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UIButton> buttonRefresh;
  std::shared_ptr<UIButton> buttonFilter;
  std::shared_ptr<KXScrollView> scrollView;
  std::shared_ptr<UIView> viewSwitchBar;
  std::shared_ptr<UIView> viewGreenBar;
  std::shared_ptr<UIImageView> imageViewNew;
  std::shared_ptr<NSLayoutConstraint> titleTopConstraint;
  std::shared_ptr<NSLayoutConstraint> contentViewBottomConstraint;

  const std::vector<std::shared_ptr<MainViewController>>& controllers() const { return controllers_; }
  std::int64_t pageIndex() const { return pageIndex_; }

 private:
  void updateButtons(std::int64_t page);
  void updateGreenBar(std::int64_t page);
  void updateScrollView(std::int64_t page);
  std::shared_ptr<UIViewController> owner() const;

  std::vector<std::shared_ptr<MainViewController>> controllers_;
  std::weak_ptr<UIViewController> ownerViewController_;
  std::int64_t pageIndex_ = 0;
  std::vector<std::uint64_t> observers_;
};

}  // namespace kelvo
