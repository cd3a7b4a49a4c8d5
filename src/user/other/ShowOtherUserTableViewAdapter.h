// The table adapter of one list of another user's profile. The three lists
// share the profile's one table: row 0 is the user's header, row 1 the tab
// strip, and item i of the list is row i + 2. The selected list's adapter
// makes itself the table's data source and delegate when it redraws, and
// drives the first-page spinner, the retry footer, the empty text, the
// load-more footer, the floating tab strip and the pull-to-update
// indicators. Subclasses answer the item rows and the empty text. Made and
// connected by the profile's interface file; held by its loader; the
// loader is its delegate, weakly. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"
#include "platform/uikit/UITableView.h"

namespace kelvo {

class KXRefreshFooterView;
class KXRefreshLoadingView;
class KXTableView;
class LoadOtherUserTrendsDelegate;
class OtherUserDetailViewController;
class OtherUserSwitchViewController;
class UIActivityIndicatorView;
class UIButton;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class UINavigationController;
class UpdatingView;

class ShowOtherUserTableViewAdapter : public KVCObject, public UITableViewDataSource, public UITableViewDelegate {
 public:
  using Items = std::vector<std::shared_ptr<KVCObject>>;
  static constexpr const char* kRetryTitle = "点击重试";
  // The floating strip shows once the header has scrolled this far under
  // the title bar's height.
  static constexpr CGFloat kTitleBarHeight = 64;
  // The lists reload this long after the header, on a pull past the
  // refresh view's first phase.
  static constexpr double kListReloadDelay = 0.5;

  ShowOtherUserTableViewAdapter();
  ~ShowOtherUserTableViewAdapter() override;

  // The load-more footer on the table; called once by the profile.
  void createFooterView();
  // Redraws the list's whole state (spinner, retry footer, empty text, the
  // table bound to this adapter, the floating strip, rows, footer).
  void reloadData();
  // Empty, not loading, not complete, not failed; the request hook stops.
  void resetData();

  // UITableViewDataSource / UITableViewDelegate. Item rows: height 0 and
  // no cell here; subclasses answer them.
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;

  // A tap on a row's picture: the picture at full size over the profile.
  void showPreView(UIGestureRecognizer& recognizer);
  // Names that tap for the method hooks ("ShowOtherUserTableViewAdapter").
  static void registerActions();

  // The empty list's text. Every list supplies its own: the base throws
  // kelvo::Exception ("illegal operation", "empty realized").
  virtual std::string getEmptyTrendMessage() const;

  std::shared_ptr<LoadOtherUserTrendsDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<LoadOtherUserTrendsDelegate>& delegate) { delegate_ = delegate; }

  // The list's state, set by its loader.
  Items data;
  bool loading = false;
  bool noMoreData = false;
  bool error = false;
  // Scroll offset beyond which the floating strip shows.
  CGFloat switchViewHeight = 0;
  bool switchViewOnTop = false;

  // Outlets and companions, connected by the profile's interface file.
  std::shared_ptr<KXTableView> tableView;
  // The profile's stack, its header and strip: not owned (the profile
  // holds them, and the strip holds the loaders that hold this adapter).
  std::weak_ptr<UINavigationController> navigationController;
  std::weak_ptr<OtherUserDetailViewController> detailController;
  std::weak_ptr<OtherUserSwitchViewController> switchController;
  std::shared_ptr<KXRefreshFooterView> footerView;
  std::shared_ptr<KXRefreshLoadingView> refreshUpdateView;
  std::shared_ptr<UpdatingView> updateView;
  std::shared_ptr<UIActivityIndicatorView> mainLoadingView;
  std::shared_ptr<UIView> topSwitchViewBackground;
  std::shared_ptr<UIButton> loadMoreDataButton;
  std::shared_ptr<UIView> loadMoreDataView;
  std::shared_ptr<UILabel> showMessageLabel;
  std::shared_ptr<UIImageView> showEmptyTipImage;

 protected:
  // Request hooks; empty here.
  virtual void startRequestData() {}
  virtual void stopRequestData() {}
  // The picture of `imageView` at full size over the profile.
  void showPreView(const std::shared_ptr<UIImageView>& imageView);
  // A tap on `picture` (a new row's) runs showPreView:.
  void addPreviewTap(UIView& picture);
  // Rows 0 and 1 are the header and the strip.
  static constexpr std::int64_t kFirstItemRow = 2;
  std::shared_ptr<ShowOtherUserTableViewAdapter> self() { return sharedFromThisAs<ShowOtherUserTableViewAdapter>(); }

 private:
  void resetTableView();
  void showOrHideTopSwitchView(UIScrollView& scrollView);
  void handleUpdateView(UIScrollView& scrollView);

  std::weak_ptr<LoadOtherUserTrendsDelegate> delegate_;
};

}  // namespace kelvo
