// One board page of the community home: the board's topics, newest pages
// appended at the bottom, with a first-load placeholder, pull-down refresh,
// pull-up paging, the board's banner as the first row, the grade filter
// button on the study board, and the long-press menu on one's own topics.
// Touches are reported by notifications that the community home turns into
// navigation. Nothing is requested until the page container reports the
// page as current (loadFirstPageData), and at most one request runs at a
// time. The friends tab and the own-posts page derive from it and replace
// the virtual operations. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "community/screen/CommunityListMoreMenuHandler.h"
#include "community/view/CommunityListCell.h"
#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class BaseBanner;
class CommunityArticle;
class FirstLoadView;
class KXRefreshViewManager;
class KXTableView;
class ServiceResultObject;
class UIButton;
class UIControl;

class CommunityBlockViewController : public BaseViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public CommunityListCellDelegate,
                                     public CommunityListMoreMenuHandlerDelegate,
                                     public FirstLoadViewDelegate {
 public:
  using Articles = std::vector<std::shared_ptr<CommunityArticle>>;
  using RequestCompletion =
      std::function<void(const std::shared_ptr<ServiceResultObject>& result, const Articles& articles)>;

  static constexpr const char* kName = "CommunityBlockViewController";
  static constexpr const char* kArticleSelected = "ArticleSelected";
  static constexpr const char* kIsFriendKey = "isFriend";
  static constexpr const char* kTouchHead = "TouchCommunityListHead";
  static constexpr const char* kTouchImage = "TouchCommunityListImage";
  static constexpr const char* kShowFilter = "ShowFilter";
  static constexpr const char* kSelectGrade = "CommunitySelectGrade";
  static constexpr const char* kSelectCancel = "CommunitySelectCancle";
  static constexpr const char* kRequestFailEvent = "9016";
  static constexpr std::int64_t kPageSize = 10;
  static constexpr std::int64_t kStudyBlock = 2;
  static constexpr std::int64_t kFriendsBlock = -1;

  // 0 not loaded (also after a failed first load), 1 idle, 2 first load,
  // 3 refresh, 4 next page.
  enum State : std::int32_t { kNotLoaded = 0, kIdle = 1, kFirstLoading = 2, kRefreshing = 3, kLoadingMore = 4 };

  CommunityBlockViewController(std::string nibName, std::int64_t blockType);
  ~CommunityBlockViewController() override;
  static void registerClass();
  // The interface file's parts, the table and the filter button, given to
  // `screen` when there is one.
  static std::shared_ptr<UIView> buildPageView(const std::shared_ptr<CommunityBlockViewController>& screen);

  void viewDidLoad() override;
  // Draws the rows again: a thread opened from one fills the very topic it
  // shows (a reply there counts one more), and the row tells it on return.
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void didReceiveMemoryWarning() override;
  // The page container's word that the page is current; loads once.
  virtual void loadFirstPageData();
  void reloadData(FirstLoadView& view) override;
  void initDataWithType();
  void selectGrade(std::int64_t gradeIndex);
  void cancelSelect();
  virtual void handleDidDeleteArticleNotification(const Notification& notification);
  void autoRefresh();
  bool getIsCurrentState(std::int32_t state) const { return controllerState_ == state; }
  void requestFirstPageArticles();
  void requestArticles();
  void requestMoreArticles();
  // Fetches the page at offset() and hands over (result, topics).
  virtual void requestData(RequestCompletion completion);
  // Appends the new topics whose articleID the list lacks, in order.
  static void mergeArticles(Articles& list, const Articles& from);
  // After every successful load.
  virtual void setTips() {}
  void onButtonFilter(UIControl& sender);

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;

  void communityListCellDidTouchUser(CommunityListCell& cell) override;
  void communityListCellDidTouchImage(CommunityListCell& cell) override;
  void communityListCellDidLongPress(CommunityListCell& cell) override;
  void communityListMoreMenuHandlerDidDeleteCommunityArticle(CommunityListMoreMenuHandler& handler,
                                                             const std::shared_ptr<CommunityArticle>& article) override;
  void communityListMoreMenuHandlerDidFinish(CommunityListMoreMenuHandler& handler) override;

  std::int64_t blockType() const { return blockType_; }
  std::int32_t controllerState() const { return controllerState_; }
  std::int64_t gradeId() const { return gradeId_; }
  std::int64_t offset() const { return offset_; }
  const Articles& articles() const { return articles_; }
  bool isDataAllLoaded() const { return isDataAllLoaded_; }
  bool isFirstLoad() const { return isFirstLoad_; }
  const std::shared_ptr<BaseBanner>& banner() const { return banner_; }
  const std::shared_ptr<KXRefreshViewManager>& refreshManager() const { return refreshManager_; }
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }
  const std::shared_ptr<CommunityListMoreMenuHandler>& moreMenuHandler() const { return moreMenuHandler_; }
  std::shared_ptr<UIViewController> containerController() const { return containerController_.lock(); }
  void setContainerController(const std::shared_ptr<UIViewController>& container) { containerController_ = container; }

  // Outlets.
  std::shared_ptr<KXTableView> contentTableView;
  std::shared_ptr<CommunityListCell> communityListCell;
  std::shared_ptr<UIButton> buttonFilter;

 protected:
  std::shared_ptr<CommunityBlockViewController> self() { return sharedFromThisAs<CommunityBlockViewController>(); }
  // Shows or hides the filter button with its header row.
  void showFilterButton(bool shown);
  // The banner row shows while the banner wants to.
  virtual bool showsBanner() const;
  // The topic of a table row, or null for the banner row and rows past the
  // list.
  std::shared_ptr<CommunityArticle> articleAtRow(std::int64_t row) const;
  // The interface file and reuse name of the topic rows.
  virtual const char* topicRowNibName() const { return CommunityListCell::kName; }
  virtual const char* topicRowReuseIdentifier() const { return CommunityListCell::kReuseIdentifier; }
  // The view the own-topic menu shows in: the container's parent screen's
  // view; null opens no menu.
  virtual std::shared_ptr<UIView> moreMenuAnchorView() const;
  // A topic row filled for the topic, the screen its delegate.
  std::shared_ptr<CommunityListCell> topicRow(UITableView& tableView, const std::shared_ptr<CommunityArticle>& article);
  // Logs the row's event and posts "ArticleSelected".
  void reportSelection(const std::shared_ptr<CommunityArticle>& article, const char* eventId, bool isFriend);
  void setIsFirstLoad(bool on) { isFirstLoad_ = on; }
  void observe(const std::string& name, void (CommunityBlockViewController::*method)(const Notification&));
  Articles& mutableArticles() { return articles_; }
  void setOffset(std::int64_t offset) { offset_ = offset; }

 private:
  void addSubviews();
  // The success work, after the current run-loop pass.
  void finishLoad(const Articles& received, bool replace);
  void onSelectGrade(const Notification& notification);
  void onSelectCancel(const Notification& notification);

  std::int64_t blockType_;
  std::int32_t controllerState_ = kNotLoaded;
  std::int64_t gradeId_ = -1;
  Articles articles_;
  std::int64_t offset_ = 0;
  bool isDataAllLoaded_ = false;
  bool isFirstLoad_ = true;
  std::shared_ptr<BaseBanner> banner_;
  std::shared_ptr<KXRefreshViewManager> refreshManager_;
  std::shared_ptr<FirstLoadView> firstLoadView_;
  std::shared_ptr<CommunityListMoreMenuHandler> moreMenuHandler_;
  std::weak_ptr<UIViewController> containerController_;
  std::vector<ObserverToken> observers_;
  bool studyObserved_ = false;
};

}  // namespace kelvo
