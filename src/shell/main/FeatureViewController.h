// The feature pages shown once per feature version: the bundle images
// "image_feature_<build>_<index>" side by side in a paging scroll view with
// a page control; a tap on the last page fades back to the tab bar. A build
// without pages removes the screen as soon as it shows. Swipe-back is off
// while it is on screen. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/UIScrollView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class UIControl;
class UIImage;
class UIImageView;
class UIPageControl;

class FeatureViewController : public BaseViewController, public UIScrollViewDelegate {
 public:
  FeatureViewController();

  // Registers the screen and its interface file.
  static void registerClass();

  // Interface outlets.
  const std::shared_ptr<UIScrollView>& imagesScrollView() const { return imagesScrollView_; }
  void setImagesScrollView(std::shared_ptr<UIScrollView> view) { imagesScrollView_ = std::move(view); }
  const std::shared_ptr<UIPageControl>& imagesPageControl() const { return imagesPageControl_; }
  void setImagesPageControl(std::shared_ptr<UIPageControl> control) { imagesPageControl_ = std::move(control); }

  std::int64_t imagesNum() const { return imagesNum_; }
  std::int64_t currentImageIndex() const { return currentImageIndex_; }
  const std::vector<std::shared_ptr<UIImageView>>& arrOfImageViews() const { return arrOfImageViews_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
  // The page control was tapped: scrolls to its page.
  void pageControlValueChange(UIControl& sender);
  // The last page was tapped: the tour ends.
  void go();

 private:
  void layOutPages();

  std::shared_ptr<UIScrollView> imagesScrollView_;
  std::shared_ptr<UIPageControl> imagesPageControl_;
  std::vector<std::shared_ptr<UIImage>> images_;
  std::vector<std::shared_ptr<UIImageView>> arrOfImageViews_;
  std::int64_t imagesNum_ = 0;
  std::int64_t currentImageIndex_ = 0;
  bool isPageControlOn_ = false;
};

}  // namespace kelvo
