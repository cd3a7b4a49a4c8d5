/*
 * Implements the shared base of the profile's list adapters. reloadData turns the loader-set data,
 * loading, error and noMoreData into the visible state of the spinner, the retry footer, the empty
 * text and the load-more footer, then rebinds the shared table to this adapter through
 * resetTableView. The footer's blocks reach the adapter through a weak pointer, so a footer that
 * outlives it reads as not loading and not all loaded. Scroll callbacks go to the header's
 * background, the floating strip, the pull-to-update views and the footer. A pull past the refresh
 * view's first phase reloads the header at once and the strip after kListReloadDelay.
 */
#include "user/other/ShowOtherUserTableViewAdapter.h"

#include "kit/control/KXTableView.h"
#include "kit/image/KXImageView.h"
#include "kit/refresh/KXRefreshFooterView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Exception.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"
#include "user/lists/UserListRows.h"
#include "user/other/LoadOtherUserTrendsDelegate.h"
#include "user/other/OtherUserDetailViewController.h"
#include "user/other/OtherUserSwitchViewController.h"
#include "user/view/KXRefreshLoadingView.h"
#include "user/view/UpdatingView.h"

namespace kelvo {

ShowOtherUserTableViewAdapter::ShowOtherUserTableViewAdapter() = default;

ShowOtherUserTableViewAdapter::~ShowOtherUserTableViewAdapter() {
  // Takes the footer off the shared table so that it does not stay there once this adapter is
  // gone.
  stopRequestData();
  if (footerView) footerView->removeFromSuperview();
}

void ShowOtherUserTableViewAdapter::createFooterView() {
  // The footer is attached to the shared table; resetTableView right after hands its blocks this
  // adapter and binds the table.
  footerView = KXRefreshBaseView::initWithScrollView<KXRefreshFooterView>(tableView);
  resetTableView();
}

// Clears state only; nothing is redrawn until reloadData runs.
void ShowOtherUserTableViewAdapter::resetData() {
  data.clear();
  stopRequestData();
  loading = false;
  noMoreData = false;
  error = false;
}

std::string ShowOtherUserTableViewAdapter::getEmptyTrendMessage() const {
  throw Exception("illegal operation", "empty realized");
}

void ShowOtherUserTableViewAdapter::reloadData() {
  if (mainLoadingView) {
    // The centre spinner stands for the first page only (loading with no rows); once rows exist,
    // loading shows through the footer at the end of this method.
    if (loading && data.empty()) {
      mainLoadingView->setHidden(false);
      mainLoadingView->startAnimating();
    } else {
      mainLoadingView->stopAnimating();
      mainLoadingView->setHidden(true);
    }
  }
  // The retry footer appears only for a failed first page: data empty, error true, loading false.
  // Error with rows kept, or a load in progress, leaves the table without a footer view.
  if (data.empty() && error && !loading) {
    if (loadMoreDataButton) {
      loadMoreDataButton->titleLabel()->setText(kRetryTitle);
      loadMoreDataButton->setTitle(std::string(kRetryTitle), UIControlStateNormal);
    }
    tableView->setTableFooterView(loadMoreDataView);
  } else {
    tableView->setTableFooterView(nullptr);
  }
  // Empty means a finished, successful load with no items, and it drives the label and the tip
  // image together; getEmptyTrendMessage is asked only while empty holds.
  const bool empty = !loading && data.empty() && !error;
  if (showMessageLabel) {
    if (empty) showMessageLabel->setText(getEmptyTrendMessage());
    showMessageLabel->setHidden(!empty);
  }
  if (showEmptyTipImage) showEmptyTipImage->setHidden(!empty);
  // Rebinding comes before tableView->reloadData so that the rows are asked of this list's
  // adapter, not of the list that last held the shared table.
  resetTableView();
  showOrHideTopSwitchView(*tableView);
  tableView->reloadData();
  // While loading, adjustFrame(tableView, 0) places the footer against the new content; otherwise
  // endRefresh ends its refresh state.
  if (!footerView) return;
  if (loading) {
    footerView->adjustFrame(tableView, 0);
  } else {
    footerView->endRefresh();
  }
}

void ShowOtherUserTableViewAdapter::resetTableView() {
  // The strip floats once the header, less the 64-point title bar, has scrolled away: a header 264
  // high gives switchViewHeight 200. Without a detail controller the last value stays.
  if (auto detail = detailController.lock()) switchViewHeight = detail->getCellHeight() - kTitleBarHeight;
  auto me = self();
  tableView->setDelegate(me);
  tableView->setDataSource(me);
  if (!footerView) return;
  // The footer is shared in kind but not in state: each list's footer asks
  // its own adapter, re-pointed whenever that list takes the table.
  std::weak_ptr<ShowOtherUserTableViewAdapter> weak = me;
  // All three blocks hold the adapter weakly: once it is gone, the begin block does nothing and
  // both queries answer false.
  footerView->setBeginBlock([weak](KXRefreshBaseView&) {
    auto adapter = weak.lock();
    if (auto loader = adapter ? adapter->delegate() : nullptr) loader->loadMoreOtherUserTrends();
  });
  footerView->setIsRefreshingBlock([weak](KXRefreshFooterView&) {
    auto adapter = weak.lock();
    return adapter && adapter->loading;
  });
  footerView->setIsAllLoadedBlock([weak](KXRefreshBaseView&) {
    auto adapter = weak.lock();
    return adapter && adapter->noMoreData;
  });
}

void ShowOtherUserTableViewAdapter::showOrHideTopSwitchView(UIScrollView& scrollView) {
  // The background changes only on a crossing, when onTop differs from the recorded
  // switchViewOnTop. With switchViewHeight 200, going from offset 150 to 250 shows it, and going
  // from 250 to 300 does nothing.
  const bool onTop = scrollView.contentOffset().y > switchViewHeight;
  if (onTop == switchViewOnTop) return;
  switchViewOnTop = onTop;
  if (topSwitchViewBackground) topSwitchViewBackground->setHidden(!onTop);
}

std::int64_t ShowOtherUserTableViewAdapter::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  // Two fixed rows come before the items, so an empty list still has 2 rows and 5 items give 7.
  return static_cast<std::int64_t>(data.size()) + kFirstItemRow;
}

CGFloat ShowOtherUserTableViewAdapter::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto detail = detailController.lock();
  auto strip = switchController.lock();
  // A fixed row whose controller is gone answers height 0, as item rows do here.
  if (indexPath.row == 0) return detail ? detail->getCellHeight() : 0;
  if (indexPath.row == 1) return strip ? strip->getCellHeight() : 0;
  return 0;
}

std::shared_ptr<UITableViewCell> ShowOtherUserTableViewAdapter::tableViewCellForRowAtIndexPath(
    UITableView&, const NSIndexPath& indexPath) {
  auto detail = detailController.lock();
  auto strip = switchController.lock();
  // Null for item rows and for a fixed row whose controller has gone; subclasses answer rows from
  // kFirstItemRow on.
  if (indexPath.row == 0 && detail) return detail->getCell();
  if (indexPath.row == 1 && strip) return strip->getCell();
  return nullptr;
}

void ShowOtherUserTableViewAdapter::scrollViewDidScroll(UIScrollView& scrollView) {
  if (auto detail = detailController.lock()) detail->changeBackground(scrollView);
  showOrHideTopSwitchView(scrollView);
  handleUpdateView(scrollView);
  if (footerView) footerView->scrollViewDidScroll();
}

// While not updating, the update view and the refresh view follow the offset. While updating,
// scrolling to an offset above 0 finishes the update animation and sets the refresh view to state
// 0.
void ShowOtherUserTableViewAdapter::handleUpdateView(UIScrollView& scrollView) {
  if (!updateView) return;
  if (!updateView->is_updating()) {
    updateView->startScrollAnimateWithOffset(scrollView.contentOffset().y);
    if (refreshUpdateView) refreshUpdateView->scrollWithScrollview(scrollView);
  } else if (scrollView.contentOffset().y > 0) {
    updateView->finishedAnimate(true);
    if (refreshUpdateView) refreshUpdateView->changeStateTo(0);
  }
}

void ShowOtherUserTableViewAdapter::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
  if (auto detail = detailController.lock()) detail->changeBackground(scrollView);
  // Mid-update the footer is not told that dragging ended.
  if (updateView && updateView->is_updating()) return;
  if (footerView) footerView->scrollViewDidEndDragging();
}

void ShowOtherUserTableViewAdapter::scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity,
                                                              CGPoint& targetContentOffset) {
  if (updateView && updateView->is_updating()) return;
  handleUpdateView(scrollView);
  // A pull past the refresh view's first-phase offset reloads the header now and the strip after
  // kListReloadDelay; with a phase of 60, an offset of -80 qualifies.
  if (refreshUpdateView && scrollView.contentOffset().y < -refreshUpdateView->phaseOneOffsetY()) {
    if (auto detail = detailController.lock()) detail->reloadUserDetail();
    std::weak_ptr<OtherUserSwitchViewController> weakSwitch = switchController;
    // The strip is captured weakly, so a profile closed within the delay skips the reload.
    dispatchMainAfter(kListReloadDelay, [weakSwitch] {
      if (auto strip = weakSwitch.lock()) strip->reloadData();
    });
  }
  if (footerView) footerView->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
}

namespace {
// One member pointer names the recognizer overload of showPreView, both for the registration under
// "showPreView:" and for each tap's action.
constexpr void (ShowOtherUserTableViewAdapter::*kShowPreView)(UIGestureRecognizer&) =
    &ShowOtherUserTableViewAdapter::showPreView;
}  // namespace

void ShowOtherUserTableViewAdapter::registerActions() {
  nameScreenActions("ShowOtherUserTableViewAdapter", screenAction("showPreView:", kShowPreView));
}

void ShowOtherUserTableViewAdapter::addPreviewTap(UIView& picture) {
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, self(), kShowPreView);
  picture.setUserInteractionEnabled(true);
  picture.addGestureRecognizer(tap);
}

void ShowOtherUserTableViewAdapter::showPreView(UIGestureRecognizer& recognizer) {
  // A recognizer on a view that is not a UIImageView yields null here, and the overload returns
  // without showing anything.
  showPreView(std::dynamic_pointer_cast<UIImageView>(recognizer.view()));
}

void ShowOtherUserTableViewAdapter::showPreView(const std::shared_ptr<UIImageView>& imageView) {
  auto picture = std::dynamic_pointer_cast<KXImageView>(imageView);
  if (!picture) return;
  auto strip = switchController.lock();
  // The strip's parent controller is passed for the preview, or null when the strip is gone.
  user_list_rows::showPicturePreview(picture, strip ? strip->parentViewController() : nullptr);
}

}  // namespace kelvo
