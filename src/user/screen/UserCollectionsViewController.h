// The screen of the user's collections: two pages switched by swiping or
// by the tab buttons (tags 100 and 101), page 0 the collected user
// questions and page 1 the collected question-bank questions, each loaded
// the first time it becomes current. It names itself to the collection
// service as the collections list and takes back the service's reload mark
// when it appears. From the interface file "UserCollectionsViewController";
// held by the navigation stack for one visit. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/UIScrollView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class MyCollectionsBaseViewController;
class NSLayoutConstraint;
class UIButton;
class UIControl;

class UserCollectionsViewController : public BaseViewController, public UIScrollViewDelegate {
 public:
  static constexpr const char* kName = "UserCollectionsViewController";
  static constexpr const char* kTitle = "我的收藏";
  static constexpr std::int64_t kFirstTabTag = 100;

  UserCollectionsViewController();
  ~UserCollectionsViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  // The first time: the two pages, then page 0.
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  void didPageChange(std::int64_t index);
  void onButtonItem(UIControl& sender);
  void updateButtons(std::int64_t index);
  // A 0.1 s empty animation; when it ends the page becomes current and
  // loads its first page (once).
  void updateGreenBar(std::int64_t index);
  void updateScrollView(std::int64_t index);
  void setResutnState();
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

  std::int64_t currentIndex() const { return currentIndex_; }
  const std::vector<std::shared_ptr<MyCollectionsBaseViewController>>& viewControllers() const {
    return viewControllers_;
  }

  // Outlets.
  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<UIScrollView> scrollView;
  std::shared_ptr<UIView> viewGreenBar, alphaView;
  std::shared_ptr<NSLayoutConstraint> greenViewLeading;

 private:
  std::vector<std::shared_ptr<MyCollectionsBaseViewController>> viewControllers_;
  std::int64_t currentIndex_ = 0;
};

}  // namespace kelvo
