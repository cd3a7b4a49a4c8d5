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

#include "user/screen/UserTabPagerViewController.h"

namespace kelvo {

class MyCollectionsBaseViewController;
class NSLayoutConstraint;

class UserCollectionsViewController : public UserTabPagerViewController {
 public:
  static constexpr const char* kName = "UserCollectionsViewController";
  static constexpr const char* kTitle = "我的收藏";

  UserCollectionsViewController();
  ~UserCollectionsViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  // The first time: the two pages, then page 0.
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  // A 0.1 s empty animation; when it ends the page becomes current and
  // loads its first page (once).
  void updateGreenBar(std::int64_t index) override;
  // The underline's leading edge follows the pager in hundredths.
  void scrollViewDidScroll(UIScrollView& scrollView) override;

  const std::vector<std::shared_ptr<MyCollectionsBaseViewController>>& viewControllers() const {
    return viewControllers_;
  }

  // Outlet.
  std::shared_ptr<NSLayoutConstraint> greenViewLeading;

 protected:
  void loadFirstPageOfPage(std::int64_t index) override;

 private:
  std::vector<std::shared_ptr<MyCollectionsBaseViewController>> viewControllers_;
};

}  // namespace kelvo
