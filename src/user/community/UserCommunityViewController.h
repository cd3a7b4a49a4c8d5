// The screen of the user's community posts: two pages switched by swiping
// or by the tab buttons (tags 100 and 101), page 0 the threads the user
// posted and page 1 the threads they replied to, each loaded the first time
// it becomes current. The underline is moved by its frame and follows a
// swipe exactly. From the interface file "UserCommunityViewController";
// held by the navigation stack for one visit. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "user/screen/UserTabPagerViewController.h"

namespace kelvo {

class UserCommunityContentViewController;

class UserCommunityViewController : public UserTabPagerViewController {
 public:
  static constexpr const char* kName = "UserCommunityViewController";
  static constexpr const char* kTitle = "我的帖子";

  UserCommunityViewController();
  ~UserCommunityViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  // The first time: the own-threads page and the replied-threads page,
  // then page 0.
  void viewWillAppear(bool animated) override;

  // The page becomes current at once; a 0.1 s move of the underline to the
  // tab, and when it ends the page loads its first page (once).
  void updateGreenBar(std::int64_t index) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;

  const std::vector<std::shared_ptr<UserCommunityContentViewController>>& viewControllers() const {
    return viewControllers_;
  }

 protected:
  void loadFirstPageOfPage(std::int64_t index) override;

 private:
  std::vector<std::shared_ptr<UserCommunityContentViewController>> viewControllers_;
};

}  // namespace kelvo
