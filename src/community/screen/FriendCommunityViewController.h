// The community's friends tab: the topics of the users one follows, paged
// like a board page but without banner or filter. Logged out it shows a
// login prompt and asks nothing; a login from the prompt loads the first
// page. From the interface file "FriendCommunityViewController". Main
// thread.
#pragma once

#include "community/screen/CommunityBlockViewController.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"

namespace kelvo {

class FriendCommunityViewController : public CommunityBlockViewController,
                                      public LoginNavigationControllerDelegate {
 public:
  static constexpr const char* kName = "FriendCommunityViewController";
  static constexpr const char* kRowEvent = "3507";

  explicit FriendCommunityViewController(std::string nibName = kName);
  ~FriendCommunityViewController() override;
  static void registerClass();

  void viewWillAppear(bool animated) override;
  void loadFirstPageData() override;
  void requestData(RequestCompletion completion) override;
  void setTips() override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void onLogin(UIControl& sender);
  using LoginNavigationControllerDelegate::loginNavigationControllerWillDismiss;
  void loginNavigationControllerWillDismiss(LoginNavigationController& controller) override;

  // Outlets.
  std::shared_ptr<UIView> viewLogin, viewNoArticles;

 protected:
  bool showsBanner() const override { return false; }

 private:
  // The prompt instead of the list; true when nobody is logged in.
  bool showLoginWhenLoggedOut();
};

}  // namespace kelvo
