// A user's relations on two swipe pages: page 0 the users they follow
// ("学霸好友"), page 1 the users who follow them. It serves the logged-in
// user's own relations and another user's (opened from that user's
// profile, the add-friend button then off). The tab bar, the underline that
// follows the pager, the title and the add-friend button are here; each page
// is a UserRelationContentViewController. Registered by name; from the
// interface file "MyRelationViewController"; held by the navigation stack
// for one visit. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "user/screen/UserTabPagerViewController.h"

namespace kelvo {

class User;
class UserRelationContentViewController;

class MyRelationViewController : public UserTabPagerViewController {
 public:
  static constexpr const char* kName = "MyRelationViewController";
  static constexpr const char* kFollowingTitle = "学霸好友";
  static constexpr const char* kMyFansTitle = "关注我的";
  static constexpr const char* kOtherFansTitle = "关注他的";
  static constexpr double kUnderlineMoveSeconds = 0.1;

  // Following first, the add-friend button on.
  MyRelationViewController();
  ~MyRelationViewController() override;
  static void registerClass();

  // 2 (following) chooses page 0, any other type page 1. Before the view
  // loads, or from a page change.
  void setType(std::int32_t type);
  std::int32_t currentRelationType() const { return currentRelationType_; }
  void setRelationOwner(const std::shared_ptr<User>& owner) { relationOwner_ = owner; }
  void setIsShowFollowElement(bool show) { isShowFollowElement_ = show; }
  std::int32_t relationOwnerType() const { return relationOwnerType_; }

  void viewDidLoad() override;
  // The pages, the first time; every time, each page closes what it opened.
  void viewWillAppear(bool animated) override;
  void updateGreenBar(std::int64_t index) override;
  // The underline follows the finger.
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void onAddFriend(UIControl& sender);
  // The add-friend button, the title and the dimming view for the page.
  void updateViewElement();

  const std::vector<std::shared_ptr<UserRelationContentViewController>>& viewControllers() const {
    return viewControllers_;
  }

  // Outlet.
  std::shared_ptr<UIButton> buttonAddFriend;
  std::shared_ptr<UIButton> buttonSwitchRight;

 protected:
  void loadFirstPageOfPage(std::int64_t index) override;

 private:
  std::int32_t ownerType() const;

  std::int32_t currentRelationType_ = 2;
  std::shared_ptr<User> relationOwner_;
  std::int32_t relationOwnerType_ = 1;
  bool isShowFollowElement_ = true;
  std::vector<std::shared_ptr<UserRelationContentViewController>> viewControllers_;
};

}  // namespace kelvo
