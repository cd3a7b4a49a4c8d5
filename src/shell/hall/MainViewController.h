// The question hall: the store ticker, an optional banner row and one row per
// open question, with pull-to-refresh and load-more, a first-load view while
// the first page loads and an empty-result panel. Taps open a question's
// answer screen, the asker's profile or the picture; a long press collects
// or uncollects. Hosts the list filter sheet. From the interface file
// "MainViewController"; made and held by the question list container, whose
// owner (the tab bar controller, not retained) pushes and presents. Main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/image/ImagePreViewDelegate.h"
#include "kit/modal/KXActionSheetDelegate.h"
#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"
#include "shell/filter/FilterViewControllerDelegate.h"
#include "shell/hall/QuestionListCellDelegate.h"

namespace kelvo {

class BaseBanner;
class FilterViewController;
class FirstLoadView;
class KXLoadingView;
class KXRefreshViewManager;
class KXTableView;
class MainViewShopMsgScrollHandler;
class NSLayoutConstraint;
class ServiceResultObject;
class ShopMsgScrollView;
class UIGestureRecognizer;
class UIImage;
class UINavigationController;
class UserQuestion;
class ViewQuestion;

class MainViewController : public BaseViewController,
                           public UITableViewDataSource,
                           public UITableViewDelegate,
                           public QuestionListCellDelegate,
                           public FirstLoadViewDelegate,
                           public KXActionSheetDelegate,
                           public FilterViewControllerDelegate,
                           public LoginNavigationControllerDelegate,
                           public ImagePreViewDelegate {
 public:
  static constexpr const char* kNibName = "MainViewController";
  static constexpr const char* kCellIdentifier = "MainTableViewCellIndentifier";
  static constexpr std::int64_t kBannerLocation = 6;
  static constexpr double kTickerHidden = -24;
  static constexpr const char* kSavingModeToast = "非wifi环境，自动切换省流量模式，\n可到设置中修改为有图模式";

  static void registerClass();
  // Forgets that a screen of this process has appeared, so that the next
  // one loads the cached list and the first page again, as in a new process.
  static void resetForTesting();
  MainViewController();
  ~MainViewController() override;

  // The tab bar controller; not retained.
  void setOwnerViewController(const std::shared_ptr<UIViewController>& owner) { ownerViewController_ = owner; }

  // Entry points of the container and notifications.
  void loadFirst();
  void refreshData();
  void autoSelectedSubject(std::int64_t gradeIndex);
  void showFilter();
  void onClickShopMsg(UIGestureRecognizer& sender);
  void tapToReload();

  // UIViewController
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  // The list ends where the tab bar's buttons start, so that its last row
  // scrolls into view above them rather than under them.
  void fitListAboveTabBar();
  void viewDidDisappear(bool animated) override;

  // UITableViewDataSource / UITableViewDelegate
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;

  // QuestionListCellDelegate
  void questionListCellDidLongPress(QuestionListCell& cell) override;
  void questionListCellTouchUserHead(QuestionListCell& cell) override;
  void questionListCell(QuestionListCell& cell, bool isTouchQuestionImage) override;
  void questionListCellTouchedContentImage(QuestionListCell& cell,
                                           const std::shared_ptr<KXRemixImage>& image) override;
  // FirstLoadViewDelegate
  void reloadData(FirstLoadView& view) override;
  // KXActionSheetDelegate
  void kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;
  // FilterViewControllerDelegate
  void didFilterViewControllerSuccess(const std::shared_ptr<FilterViewController>& controller) override;
  void didFilterViewControllerCancel(const std::shared_ptr<FilterViewController>& controller) override;
  // LoginNavigationControllerDelegate
  void loginNavigationControllerWillDismiss(LoginNavigationController& controller) override;
  // ImagePreViewDelegate: the viewer opened from a row's placeholder showed
  // the full picture of row `index`; from now on that row shows it.
  void imagePreView(ImagePreView& view, const std::optional<std::string>& imageURL, int index) override;
  using ImagePreViewDelegate::imagePreView;

  // Outlets.
  std::shared_ptr<KXTableView> myTableView;
  std::shared_ptr<UIView> touchView;
  std::shared_ptr<UIView> viewNoFilter;
  std::shared_ptr<ShopMsgScrollView> shopMsgView;
  std::shared_ptr<NSLayoutConstraint> shopScrollMsgY;

  // State, for the container and inspection.
  const std::vector<std::shared_ptr<ViewQuestion>>& questionArr() const { return questionArr_; }
  const std::vector<std::shared_ptr<BaseBanner>>& banners() const { return banners_; }
  bool isFirstTime() const { return isFirstTime_; }
  const std::shared_ptr<KXRefreshViewManager>& refreshManager() const { return refreshManager_; }
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }
  const std::shared_ptr<FilterViewController>& filterViewController() const { return filterViewController_; }
  const std::shared_ptr<MainViewShopMsgScrollHandler>& shopMsgScrollHandler() const { return shopMsgScrollHandler_; }
  const std::shared_ptr<UserQuestion>& selectedQuestion() const { return selectedQuestion_; }

 private:
  void requestFirstPageData();
  void requestRefreshData();
  void requestMoreData();
  void autoRefresh();
  void loadCachedQuestion();
  void handleCollectQuestion();
  void setImageShow(const std::string& questionId);
  void reloadWithWifiCheck();
  void endRefresh();
  bool hasBannerRow() const;
  // The row model of a table row; null for the banner row or out of range.
  std::shared_ptr<ViewQuestion> rowAt(std::int64_t row) const;
  std::shared_ptr<ViewQuestion> rowOf(QuestionListCell& cell) const;
  void pushScreen(const std::shared_ptr<UIViewController>& screen);
  std::shared_ptr<UINavigationController> ownerNavigationController() const;
  // Where viewers and sheets show: the tab bar controller, or this screen
  // when it has none.
  std::shared_ptr<UIViewController> ownerOrSelf();
  void logEvent(const char* eventId) const;

  std::weak_ptr<UIViewController> ownerViewController_;
  std::vector<std::shared_ptr<ViewQuestion>> questionArr_;
  std::vector<std::shared_ptr<BaseBanner>> banners_;
  int showMode_ = 0;
  bool isWifiEnable_ = false;
  bool isFirstTime_ = true;
  bool ifAutoRefreshData_ = false;
  std::shared_ptr<FilterViewController> filterViewController_;
  std::shared_ptr<KXRefreshViewManager> refreshManager_;
  std::shared_ptr<FirstLoadView> firstLoadView_;
  std::shared_ptr<MainViewShopMsgScrollHandler> shopMsgScrollHandler_;
  std::shared_ptr<UserQuestion> selectedQuestion_;
  std::weak_ptr<KXLoadingView> kxLoadingView_;
  std::vector<std::uint64_t> observers_;
};

}  // namespace kelvo
