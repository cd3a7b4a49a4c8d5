/*
 * Fills the posts list on another user's profile. Rows before kFirstItemRow come from the base
 * adapter; each later row shows data item row - kFirstItemRow in an article cell, with its more
 * button hidden. Tapping a row pushes a thread detail screen for that article. Tapping a cell's
 * picture passes it to showPreView through the cell delegate.
 */
#include "user/other/ShowOtherUserCommunitiesAdapter.h"

#include "community/model/CommunityArticle.h"
#include "community/screen/CommunityDetailViewController.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"
#include "user/community/UserArticleCell.h"
#include "user/lists/UserListRows.h"

namespace kelvo {

CGFloat ShowOtherUserCommunitiesAdapter::tableViewHeightForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath) {
  const CGFloat height = ShowOtherUserTableViewAdapter::tableViewHeightForRowAtIndexPath(tableView, indexPath);
  if (height > 0) return height;
  auto article = user_list_rows::itemAt<CommunityArticle>(data, indexPath.row - kFirstItemRow);
  // The height comes from the article's content, or is 0 when no item exists at the row's index.
  return article ? UserArticleCell::getCellContentHeight(*article) : 0;
}

std::shared_ptr<UITableViewCell> ShowOtherUserCommunitiesAdapter::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (auto row = ShowOtherUserTableViewAdapter::tableViewCellForRowAtIndexPath(tableView, indexPath)) return row;
  auto cell = std::dynamic_pointer_cast<UserArticleCell>(
      tableView.dequeueReusableCellWithIdentifier(UserArticleCell::kReuseIdentifier));
  if (!cell) cell = user_list_rows::loadRow<UserArticleCell>(UserArticleCell::kName, self());
  // The delegate is set on every use, so image taps on reused cells also reach this adapter.
  cell->setDelegate(sharedFromThisAs<ShowOtherUserCommunitiesAdapter>());
  cell->buttonMore->setHidden(true);
  cell->setCellContent(user_list_rows::itemAt<CommunityArticle>(data, indexPath.row - kFirstItemRow));
  return cell;
}

void ShowOtherUserCommunitiesAdapter::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                       const NSIndexPath& indexPath) {
  auto article = user_list_rows::itemAt<CommunityArticle>(data, indexPath.row - kFirstItemRow);
  if (indexPath.row < kFirstItemRow || !article) return;
  // If the navigation controller has gone, no detail screen is made, but the row is still
  // deselected.
  if (auto navigation = navigationController.lock()) {
    auto detail = std::make_shared<CommunityDetailViewController>();
    detail->setArticle(article);
    navigation->pushViewController(detail, true);
  }
  tableView.deselectRowAtIndexPath(indexPath, false);
}

void ShowOtherUserCommunitiesAdapter::communityListCellDidTouchImage(CommunityListCell& cell) {
  // Passes the touched cell's content image view to showPreView.
  showPreView(cell.imageViewContent);
}

}  // namespace kelvo
