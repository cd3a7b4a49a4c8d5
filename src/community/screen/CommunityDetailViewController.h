// The thread screen: the opening post and its numbered floors, paged both
// ways (later floors by pulling up, earlier ones by the row above the
// floors), the author-only view with its own paging, jumping to a floor,
// replying to the thread or to a floor, the thread's more menu (delete,
// share, report) and the floors' report menu, the quoted-floor card, and
// the picture and user openings. Opened with setArticle (a whole topic, or
// one known only by its id) or setMessage (a floor to open at), from its
// interface file "CommunityDetailViewController", and pushed. Its requests
// carry it as their caller and stop when it goes. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "community/screen/CommunityDetailMoreMenuHandler.h"
#include "community/view/CommunityArticleDetailCell.h"
#include "community/view/CommunityCommentCell.h"
#include "community/view/CommunityCommentLoadLeadingCell.h"
#include "community/view/CommunityCommentPreviewView.h"
#include "community/view/CommunityJumpFloorInputView.h"
#include "photosearch/propose/BaseProposeViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class CommunityArticle;
class CommunityComment;
class CommunityCommentProposeViewController;
class CommunityDetailCommentMenuHandler;
class CommunityMessage;
class KXLoadingView;
class KXRefreshViewManager;
class KXTableView;
class NSLayoutConstraint;
class ServiceResultObject;
class UIButton;
class UIControl;
class UILabel;
class UserShareObject;

class CommunityDetailViewController : public BaseViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate,
                                      public CommunityArticleDetailCellDelegate,
                                      public CommunityCommentCellDelegate,
                                      public CommunityCommentLoadLeadingCellDelegate,
                                      public CommunityCommentPreviewViewDelegate,
                                      public ProposeContentDelegate,
                                      public CommunityListMoreMenuHandlerDelegate,
                                      public CommunityDetailMoreMenuHandlerDelegate,
                                      public CommunityJumpFloorInputViewDelegate {
 public:
  using Comments = std::vector<std::shared_ptr<CommunityComment>>;

  static constexpr const char* kName = "CommunityDetailViewController";
  static constexpr const char* kNoAuthorTitle = "TA的帖子";
  static constexpr const char* kPlaceholder = "我也说两句~";
  static constexpr const char* kNoCommentText = "小伙伴正在围观的路上，吼吼~";
  static constexpr const char* kNoAuthorCommentText = "楼主很懒，没有留下任何回复~";
  static constexpr const char* kFloorDeleted = "该楼层被管理员删除";
  static constexpr const char* kNoMore = "暂时没有更多了";
  static constexpr const char* kSwitchedToAll = "已切换到查看全部评论";
  static constexpr const char* kReplied = "回复成功！";
  static constexpr const char* kAlertButton = "好的";
  static constexpr const char* kDeletedNotification = "DidDeleteCommunityArticle";
  static constexpr const char* kDeletedArticleKey = "DeletedCommunityArticle";
  static constexpr const char* kShareTitle = "Kelvo作业";
  static constexpr std::int64_t kPageSize = 10;
  static constexpr std::int64_t kJumpPageSize = 20;
  static constexpr std::int64_t kMaxInputTextCount = 300;
  static constexpr double kLoadMoreDelay = 0.5;

  CommunityDetailViewController();
  ~CommunityDetailViewController() override;
  // Registers the screen, its "article" and "message", its interface file
  // and the rows' files.
  static void registerClass();
  // The profile a touch on `user` opens: none for oneself, the teacher
  // profile for a user marked as a teacher, nothing for another type of
  // user, else the other user's page.
  static std::shared_ptr<UIViewController> profileScreenForUser(const std::shared_ptr<User>& user);

  // Set by the opener before the view loads.
  const std::shared_ptr<CommunityArticle>& article() const { return article_; }
  void setArticle(std::shared_ptr<CommunityArticle> article) { article_ = std::move(article); }
  void setMessage(std::shared_ptr<CommunityMessage> message) { message_ = std::move(message); }
  const std::shared_ptr<CommunityMessage>& message() const { return message_; }
  bool isFriend() const { return isFriend_; }
  void setIsFriend(bool isFriend) { isFriend_ = isFriend; }

  // State, for the host's dumps and for tests.
  const Comments& comments() const { return comments_; }
  const Comments& filterComments() const { return filterComments_; }
  const Comments& commentsToShow() const { return showsFilterList_ ? filterComments_ : comments_; }
  std::int64_t trailingoffset() const { return trailingoffset_; }
  std::int64_t leadingOffset() const { return leadingOffset_; }
  std::int64_t filterOffset() const { return filterOffset_; }
  bool firstLoadFinished() const { return firstLoadFinished_; }
  bool isFilter() const { return isFilter_; }
  bool hasLoadLeadingRow() const;
  const std::shared_ptr<CommunityCommentProposeViewController>& proposeViewController() const {
    return proposeViewController_;
  }
  const std::shared_ptr<CommunityJumpFloorInputView>& jumpFloorInputView() const { return jumpFloorInputView_; }
  const std::shared_ptr<CommunityDetailMoreMenuHandler>& moreMenuHandler() const { return moreMenuHandler_; }
  const std::shared_ptr<KXRefreshViewManager>& refreshManager() const { return refreshManager_; }

  // Outlets.
  std::shared_ptr<UIView> viewContent;
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<KXTableView> tableView;
  std::shared_ptr<CommunityCommentPreviewView> commentPreviewView;
  std::shared_ptr<UIButton> buttonRetry, buttomMore;
  std::shared_ptr<NSLayoutConstraint> constraintContentBottom;

  // Actions.
  void onButtonShare(UIControl& sender);
  void onButtonRetry(UIControl& sender);

  // Requests and merges.
  void requestDataFirst();
  void requestDataFilterFirst();
  void requestDataLoadmore();
  void requestFilterDataLoadmore();
  void requestDataLeadingMore(std::function<void()> completion);
  void requestDataJumpFloor(std::int64_t floor);
  void mergeFilterComments(const Comments& page);
  void mergeCommentsTailing(const Comments& page);
  // The number of floors put in front.
  std::size_t mergeCommentsLeading(const Comments& page);
  void refreshLoadMoreData();

  // Jumping.
  void jumpToFloor(std::int64_t floor);
  // The row of floor `floor` in the shown list, or -1.
  std::int64_t indexOfFloor(std::int64_t floor);
  void slipToRow(std::int64_t row);
  void refreshToShowFloor(std::int64_t floor);
  void slipAfterJumpRefresh();

  // Users, pictures, sharing.
  void showOtherUserInfo(const std::shared_ptr<User>& user);
  void showImagePreview(const std::shared_ptr<UIImage>& image, const std::string& url);
  void toShare();
  // The payload for share type `shareType` (0 WeChat chat ... 6 QZone).
  std::shared_ptr<UserShareObject> shareObject(std::int32_t shareType) const;
  std::string getShareUrl(std::int32_t shareType) const;
  std::int32_t getSourceType() const;
  std::string getWeiboShareText(std::int32_t shareType) const;
  std::string getWeChatShareText() const;

  // UIViewController.
  void viewDidLoad() override;

  // UITableViewDataSource / UITableViewDelegate.
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<NSIndexPath> tableViewWillSelectRowAtIndexPath(UITableView& tableView,
                                                               const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;

  // Rows, card, composer, menus and jump bar.
  void communityArticleDetailCellDidTapImage(CommunityArticleDetailCell& cell, const std::shared_ptr<UIImage>& image,
                                             const std::string& url) override;
  void communityArticleDetailCellDidTapUser(CommunityArticleDetailCell& cell, const std::shared_ptr<User>& user) override;
  void communityCommentCellDidTapImage(CommunityCommentCell& cell, const std::shared_ptr<UIImage>& image,
                                       const std::string& url) override;
  void communityCommentCellDidTapUser(CommunityCommentCell& cell, const std::shared_ptr<User>& user) override;
  void communityCommentCellDidTapRepliedComment(CommunityCommentCell& cell, std::int64_t commentID) override;
  void communityCommentCellDidLongPressComment(CommunityCommentCell& cell,
                                               const std::shared_ptr<CommunityComment>& comment) override;
  void communityCommentLoadLeadingCellButtonDidClick(CommunityCommentLoadLeadingCell& cell) override;
  void communityCommentPreviewViewDidTapImage(CommunityCommentPreviewView& view, const std::shared_ptr<UIImage>& image,
                                              const std::string& url) override;
  void proposeDidEdited(const std::shared_ptr<UserTalking>& talking) override;
  void communityListMoreMenuHandlerDidDeleteCommunityArticle(CommunityListMoreMenuHandler& handler,
                                                             const std::shared_ptr<CommunityArticle>& article) override;
  void communityDetailMoreMenuHandlerNeedShare(CommunityDetailMoreMenuHandler& handler) override;
  void communityDetailMoreMenuHandlerDidSelectFilter(CommunityDetailMoreMenuHandler& handler) override;
  void communityDetailMoreMenuHandlerDidSelectJumpFloor(CommunityDetailMoreMenuHandler& handler) override;
  bool communityDetailMoreMenuHandlerShouldFilter(CommunityDetailMoreMenuHandler& handler) override;
  void jumpFloorInputViewJumpToFloor(CommunityJumpFloorInputView& view, std::int64_t floor) override;
  void jumpFloorInputViewDidDisappear(CommunityJumpFloorInputView& view) override;

 private:
  void initializeContentView();
  void initializeTableView();
  void initializeRefreshFooterView();
  void initJumpFloorInputView();
  void keyboardWillHide(const Notification& notification);
  void updateTitle();
  void reloadTable();
  void foldComposer();
  void dismissJumpBar();
  void logEvent(const char* eventId) const;
  // The comment of a table row; null for the other rows.
  std::shared_ptr<CommunityComment> commentAtRow(std::int64_t row) const;
  void showLoading();
  void dismissLoading();
  void popSelf();
  std::shared_ptr<CommunityDetailViewController> self() {
    return sharedFromThisAs<CommunityDetailViewController>();
  }

  bool isFriend_ = false;
  std::shared_ptr<CommunityArticle> article_;
  std::shared_ptr<CommunityMessage> message_;
  std::shared_ptr<CommunityCommentProposeViewController> proposeViewController_;
  std::weak_ptr<KXLoadingView> loadingView_;
  std::shared_ptr<KXRefreshViewManager> refreshManager_;
  Comments comments_;
  std::map<std::int64_t, std::shared_ptr<CommunityComment>> commentsIndexByID_;
  Comments filterComments_;
  bool showsFilterList_ = false;
  std::int64_t trailingoffset_ = 1;
  std::int64_t leadingOffset_ = 1;
  std::int64_t filterOffset_ = 1;
  bool firstLoadFinished_ = false;
  std::shared_ptr<CommunityDetailMoreMenuHandler> moreMenuHandler_;
  std::shared_ptr<CommunityDetailCommentMenuHandler> commentMenuHandler_;
  bool isFilter_ = false;
  std::shared_ptr<CommunityJumpFloorInputView> jumpFloorInputView_;
  // The floor the screen was opened at from a message; 0 otherwise.
  std::int64_t messageFloor_ = 0;
  std::vector<ObserverToken> observers_;
};

}  // namespace kelvo
