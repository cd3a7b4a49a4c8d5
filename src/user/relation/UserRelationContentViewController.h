// One page of the relation screen: twenty at a time, the users one user
// follows or the users who follow them (the logged-in user or another
// user). A row or a head picture opens that user's profile; on the
// logged-in user's following list a row's button unfollows after asking.
// Coming back from a profile where that user was unfollowed drops the row.
// From the interface file "UserRelationContentViewController"; a child of
// the relation screen, which is its owner (not held). Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIViewController.h"
#include "user/relation/MyRelationCell.h"

namespace kelvo {

class FirstLoadView;
class KXLoadingView;
class KXRefreshViewManager;
class KXTableView;
class MyRelationViewController;
class ServiceResultObject;
class UILabel;
class User;

class UserRelationContentViewController : public UIViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate,
                                          public MyRelationCellDelegate,
                                          public FirstLoadViewDelegate {
 public:
  static constexpr const char* kName = "UserRelationContentViewController";
  static constexpr std::int64_t kPageSize = 20;
  // relationType values.
  static constexpr std::int64_t kFollowers = 1;
  static constexpr std::int64_t kFollowing = 2;
  // relationOwnerType values.
  static constexpr std::int64_t kOwnRelations = 1;
  static constexpr std::int64_t kOtherRelations = 2;

  using Users = std::vector<std::shared_ptr<User>>;

  UserRelationContentViewController();
  ~UserRelationContentViewController() override;
  static void registerNib();

  // The tip for the owner and the relation.
  void viewDidLoad() override;
  // The first time: the refresh manager on the table.
  void viewDidAppear(bool animated) override;
  // The first time only: the placeholder over the page, then the first page.
  void startLoad();
  // The host came back into view: a user unfollowed on the profile opened
  // from this following list leaves it.
  void dismissOtherUserViewController();
  // The failed placeholder's tap.
  void reloadData(FirstLoadView& view) override;

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;

  void cancelFollowOther(MyRelationCell& cell) override;
  void myRelationCellapHead(MyRelationCell& cell) override;

  void setRelationType(std::int64_t type) { relationType_ = type; }
  std::int64_t relationType() const { return relationType_; }
  void setRelationOwnerType(std::int64_t type) { relationOwnerType_ = type; }
  std::int64_t relationOwnerType() const { return relationOwnerType_; }
  void setRelationOwner(const std::shared_ptr<User>& owner) { relationOwner_ = owner; }
  void setIsShowFollowElement(bool show) { isShowFollowElement_ = show; }
  void setOwnerViewController(const std::shared_ptr<MyRelationViewController>& owner) { ownerViewController_ = owner; }

  const Users& datas() const { return datas_; }
  std::int64_t dataOffset() const { return dataOffset_; }
  bool isAllLoaded() const { return isAllLoaded_; }
  const std::shared_ptr<User>& selectUser() const { return selectUser_; }
  const std::shared_ptr<KXRefreshViewManager>& refreshManager() const { return refreshManager_; }
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }

  // Outlets.
  std::shared_ptr<KXTableView> contentTableView;
  std::shared_ptr<UIView> viewTips;
  std::shared_ptr<UILabel> labelTips;

 protected:
  // The header's and the footer's begin blocks.
  void requestNormalPageData();
  void requestMoreData();

 private:
  using PageBlock = std::function<void(const Users& users, const std::shared_ptr<ServiceResultObject>& result)>;
  void requestFirstPageData();
  // Sends the page request at dataOffset. A reply whose request started
  // before the latest first-page load or refresh is dropped (the refresh
  // still ends): a slow load-more would otherwise append an old page to the
  // refreshed list.
  void requestData(PageBlock block);
  // In a later turn of the main queue: the page appended (or in place of
  // the list), the offset at the list's length, the table reloaded and the
  // refresh ended.
  void showPageLater(const Users& users, bool replacing);
  void deFriendOther(const std::shared_ptr<User>& user);
  void openProfile(const std::shared_ptr<User>& user);
  void showTips(bool show);
  std::shared_ptr<UserRelationContentViewController> self() {
    return sharedFromThisAs<UserRelationContentViewController>();
  }

  std::int64_t relationType_ = kFollowing;
  std::int64_t relationOwnerType_ = kOwnRelations;
  std::shared_ptr<User> relationOwner_;
  bool isShowFollowElement_ = true;
  std::weak_ptr<MyRelationViewController> ownerViewController_;
  std::shared_ptr<KXRefreshViewManager> refreshManager_;
  Users datas_;
  std::int64_t dataOffset_ = 0;
  std::shared_ptr<User> selectUser_;
  std::weak_ptr<KXLoadingView> loadingView_;
  std::shared_ptr<FirstLoadView> firstLoadView_;
  bool isAllLoaded_ = false;
  // Counts first-page loads and refreshes; a reply carries the count its
  // request started under.
  std::uint64_t listGeneration_ = 0;
};

}  // namespace kelvo
