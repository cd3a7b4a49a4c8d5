// The Weibo tab of the friend-inviting container, its generic part: the
// friends table paged from the Weibo client, the bind prompt while no
// account is bound, the log-in-again prompt while the token is not valid,
// the reward row, selecting up to five friends and inviting them with one
// status. The account specifics (type, page size, texts, notifications)
// come from its subclass, SinaInvitingViewController. Made from its
// interface file "WeiboInvitingViewController" and held by the container.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"
#include "shell/hall/LoadMoreDelegate.h"
#include "social/screen/FriendInvitingPage.h"
#include "social/screen/InvitingList.h"
#include "social/screen/SinaCell.h"

namespace kelvo {

class KXLoadingView;
class LoadMoreTableView;
class SelectSinaFriend;
class UIButton;
class UIControl;
class UILabel;
class WeiboAccount;

class WeiboInvitingViewController : public BaseViewController,
                                    public FriendInvitingPage,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public LoadMoreDelegate,
                                    public SinaCellDelegate {
 public:
  static constexpr const char* kNibName = "WeiboInvitingViewController";
  static constexpr CGFloat kInviteBarHeight = 60;
  static constexpr CGFloat kTopRowHeight = 40;
  static constexpr CGFloat kFriendRowHeight = 63;
  static constexpr std::int64_t kMaxSelection = 5;
  static constexpr const char* kInvitedToast = "邀请成功！好友加入Kelvo后会发消息通知你的!";

  explicit WeiboInvitingViewController(std::string nibName = kNibName);
  ~WeiboInvitingViewController() override;
  // Names the actions below for the hooks, under this class; called by the
  // subclass's registration.
  static void registerActions();

  // Outlets of the interface file.
  std::shared_ptr<UITableView> weiboTableView;
  std::shared_ptr<UIView> inviteView;
  std::shared_ptr<UIView> bindView;
  std::shared_ptr<UIView> loginView;
  std::shared_ptr<UILabel> loginLabel;
  std::shared_ptr<UIButton> loginButton;
  std::shared_ptr<UILabel> bindLabel;
  std::shared_ptr<UIButton> bindButton;
  std::shared_ptr<UILabel> labelPibbetNum;
  std::shared_ptr<LoadMoreTableView> loadMoreView;

  // Each time the tab shows: the bind prompt without a bound account; else,
  // the first time, the first page (or the log-in-again prompt when the
  // token is not valid). The bound account is read anew on every call.
  void loadData() override;

  const std::vector<std::shared_ptr<SelectSinaFriend>>& weiboArray() const { return weiboArray_; }
  std::int64_t selectNumber() const { return selectNumber_; }
  std::int64_t dataOffset() const { return dataOffset_; }
  std::int64_t totalNumber() const { return totalNumber_; }
  bool isAllLoaded() const { return isAllLoaded_; }
  bool isInviteViewShow() const { return isInviteViewShow_; }
  bool isBindPromptShown() const { return bindView && bindView->superview() != nullptr; }
  bool isLoginPromptShown() const { return loginView && loginView->superview() != nullptr; }

  void viewDidLoad() override;

  // A page of friends arrived ("kSinaFriends"): they are matched with the
  // app's users and appended on a later turn; paging goes on while
  // dataOffset x 10 stays below the total.
  void requestFriendsSuccess(const Value& object);
  // The friends request failed ("kSinaFriendsFail").
  void requestFriendsFail();

  // Actions.
  void bindWeibo(UIControl& sender);
  void loginWeibo(UIControl& sender);
  void onButtonInvite(UIControl& sender);

  // UITableViewDataSource and UITableViewDelegate.
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;

  // LoadMoreDelegate.
  bool loadMoreTabelDataSource(LoadMoreTableView& view) override;
  std::optional<bool> loadMoreTableDataSourceAllLoaded(LoadMoreTableView& view) override;
  std::optional<bool> loadMoreTableDataSourceIsLoading(LoadMoreTableView& view) override;

  // SinaCellDelegate.
  void sinaCellIsSelect(SinaCell& cell, bool isSelect) override;
  bool sinaCellSelectMaxNumber(SinaCell& cell) override;

 protected:
  // The account specifics.
  virtual void initNotifications() {}
  virtual void ssoLogin() {}
  virtual void setTipsView() {}
  virtual std::shared_ptr<WeiboAccount> boundAccount() const { return nullptr; }
  // The authorization answered: friends for an account already bound (its
  // token had expired), else a binding (see the subclass).
  virtual void loginSuccess(const Value& object);

  void requestFriends();
  std::vector<std::shared_ptr<SelectSinaFriend>> getSelectArray() const;
  void changeSelectState();
  void addPrompt(const std::shared_ptr<UIView>& prompt);
  void showLoading(const std::string& title);
  void dismissLoading();
  std::shared_ptr<WeiboInvitingViewController> self();

  std::vector<ObserverToken> observers_;
  int oauthType_ = 0;
  std::int64_t limit_ = 0;
  std::int64_t dataOffset_ = 1;

 private:
  void updateInviteView();
  std::shared_ptr<UITableViewCell> getTopCell();

  std::vector<std::shared_ptr<SelectSinaFriend>> weiboArray_;
  inviting::LoadingSlot loading_;
  std::shared_ptr<UITableViewCell> topCell_;
  std::int64_t selectNumber_ = 0;
  std::int64_t totalNumber_ = 0;
  bool isInviteViewShow_ = false;
  bool isAllLoaded_ = false;
  bool isLoading_ = false;
  bool isFirstIn_ = true;
};

}  // namespace kelvo
