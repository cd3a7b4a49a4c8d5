// The daily feed home: the articles of the last days, newest day first, a
// table section per day after the optional supports row. It shows the
// manager's cached first page at once and the fresh one when it arrives;
// pulling down asks for the newest two days again, pulling up for the next
// two older ones. Every page comes through DailyManager's notifications. A
// tap opens the article through the page table. Made from its interface
// file "DailyHomeViewController" and pushed; one per visit. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXRefreshViewManager;
class UIActivityIndicatorView;
class UIButton;
class UIControl;
class UILabel;

class DailyHomeViewController : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
 public:
  static constexpr const char* kTitle = "Kelvo日报";
  static constexpr const char* kLoadingTitle = "努力加载中";
  static constexpr const char* kNothingMore = "已经读完了，明天再来呗";
  static constexpr CGFloat kSupportedRowHeight = 26;
  static constexpr CGFloat kFirstRowHeight = 194;
  static constexpr CGFloat kRowHeight = 87;
  static constexpr CGFloat kLastRowHeight = 88;
  // Days per page: a pull-up asks for the page this many days further.
  static constexpr std::int64_t kDaysPerPage = 2;
  // How long after a page the refresh control ends, in seconds.
  static constexpr double kEndDelay = 0.5;

  DailyHomeViewController();
  ~DailyHomeViewController() override;
  // Registers the screen, its interface file and its rows' files.
  static void registerClass();

  void viewDidLoad() override;

  void onButtonBack(UIControl& sender);
  void onButtonReload(UIControl& sender);
  void handleGetDataSuccess(const Notification& notification);
  void handleGetDataFail(const Notification& notification);

  // UITableViewDataSource / UITableViewDelegate.
  std::int64_t numberOfSectionsInTableView(UITableView& tableView) override;
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;

  // Outlets of the interface file.
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UIActivityIndicatorView> activityIndicatorTitleAss;
  std::shared_ptr<UITableView> tableView;
  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<UIButton> buttonReload;

  // The days shown (day records), newest first.
  const std::vector<Value>& dailyItems() const { return dailyItems_; }
  // Day offset of the latest page asked for (0, 2, 4, ...).
  std::int64_t offsetCount() const { return offsetCount_; }
  bool showSupportedReminding() const { return showSupportedReminding_; }
  const std::shared_ptr<KXRefreshViewManager>& refreshManager() const { return refreshManager_; }

 private:
  void initializeTableView();
  void initializeUserCenterObserver();
  void initializeNotification();
  void initializeDatas();
  void initializeRefreshView();
  void updateShowSupportedConfig();
  void requestData(std::int64_t offset);
  void updateDailySupportedCountAndFirstPageData();
  void requestFirstPageData();
  void refreshLoadMoreData(std::size_t previousCount);
  void loadNextPage();
  void startAss();
  void stopAss();
  bool isShowDailySupportedReminding() const;
  // Ends the pull the refresh control runs, kEndDelay seconds from now.
  void endRefreshLater();
  // The day shown in `section`; null for the supports row.
  const Value* dayAt(std::int64_t section) const;
  std::int64_t articleCount(const Value& day) const;

  std::vector<Value> dailyItems_;
  std::int64_t offsetCount_ = 0;
  std::shared_ptr<KXRefreshViewManager> refreshManager_;
  bool showSupportedReminding_ = false;
  std::uint64_t sectionOffset_ = 0;
  std::vector<ObserverToken> observers_;
  // The user observer's registration key, kept alive while the screen is.
  std::shared_ptr<int> userObserverKey_;
};

}  // namespace kelvo
