// The header of another user's profile, row 0 of the profile's table: the
// coloured background that stretches on a pull, the round head picture, the
// name with the account number, the expert badge, the adopted-answer,
// praise and friend counts, and the follow button. It loads the user's
// detail, follows and unfollows, and hears every header's follow change so
// that stacked profiles agree. Its view is a table cell from the interface
// file "OtherUserDetailViewController"; a child of the profile screen.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIViewController.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"

namespace kelvo {

class KXImageView;
class KXLoadingView;
class KXRefreshLoadingView;
class ServiceResultObject;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UIScrollView;
class UITableViewCell;
class UpdatingView;
class User;
struct Notification;

class OtherUserDetailViewController : public UIViewController, public LoginNavigationControllerDelegate {
 public:
  static constexpr const char* kName = "OtherUserDetailViewController";
  static constexpr const char* kFollowStateChange = "notificationFollowStateChange";
  static constexpr const char* kKeyOtherUser = "keyOtherUser";
  static constexpr const char* kKeyOtherChange = "keyOtherChange";
  static constexpr std::uint64_t kChangeFollowed = 1;
  static constexpr std::uint64_t kChangeUnfollowed = 2;
  static constexpr CGFloat kBackgroundHeight = 218;
  static constexpr const char* kLoadingDetail = "加载用户数据中";
  static constexpr const char* kLoginGate = "你还没有登录，请先登录哦~";
  static constexpr const char* kFollowing = "关注中";
  static constexpr const char* kUnfollowQuestion = "真的要取消关注%@吗？";
  static constexpr const char* kUnfollowing = "取消关注中";
  // The app's own home tab.
  static constexpr std::int64_t kHomePage = 4;

  OtherUserDetailViewController();
  ~OtherUserDetailViewController() override;
  static void registerNib();

  // Set-up from the user at hand, the detail load with its loading panel,
  // and the follow-change observer.
  void viewDidLoad() override;

  std::shared_ptr<UITableViewCell> getCell();
  CGFloat getCellHeight();
  // The title bars' crossfade and the background's stretch by the table's
  // offset.
  void changeBackground(UIScrollView& scrollView);
  // Pull-to-refresh: the indicators turn, the follow button waits, the
  // detail loads again without the panel.
  void reloadUserDetail();

  void followButtonOnClicked(UIControl& sender);
  void relationButtonOnClicked(UIControl& sender);
  void loginNavigationControllerWillDismiss(LoginNavigationController& controller) override;

  const std::shared_ptr<User>& otherUser() const { return otherUser_; }
  void setOtherUser(const std::shared_ptr<User>& user) { otherUser_ = user; }
  std::int64_t friendsNum() const { return friendsNum_; }

  // Outlets, and the indicators the profile places.
  std::shared_ptr<KXRefreshLoadingView> refreshUpdateView;
  std::shared_ptr<UpdatingView> updateView;
  std::shared_ptr<UIView> userHeadImageCover;
  std::shared_ptr<KXImageView> userHeadImageView;
  std::shared_ptr<UILabel> gradeLabel, usernameLabel, adoptCountLabel, agreeCountLabel, niceFriendsNum;
  std::shared_ptr<UIButton> followButton, buttonFriendNum;
  std::shared_ptr<UIImageView> imageViewColor;
  std::shared_ptr<UIView> masterViewCover;
  std::shared_ptr<UIImageView> masterImageView;
  std::shared_ptr<UIView> unavTitleView, navTitleView;

 private:
  void loadUserDetail(bool withPanel);
  void handleLoadUserDetailResult(const std::shared_ptr<ServiceResultObject>& result);
  void showUserInfo();
  void showFollowButton();
  void calculateFriendsNum();
  void startFollow(bool follow);
  void followStateChanged(const Notification& notification);
  void showLoading(const char* title);
  void dismissLoading();
  std::shared_ptr<OtherUserDetailViewController> self() { return sharedFromThisAs<OtherUserDetailViewController>(); }

  std::shared_ptr<User> otherUser_;
  std::shared_ptr<KXLoadingView> loadingView_;
  std::int64_t friendsNum_ = 0;
  CGRect bgOriginImageViewFrame_{};
};

}  // namespace kelvo
