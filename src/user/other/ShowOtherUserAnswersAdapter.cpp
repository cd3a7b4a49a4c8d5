/*
 * Fills the answers list on another user's profile. Rows before kFirstItemRow come from the base
 * adapter. Each later row shows data item row - kFirstItemRow in an answer cell, with its more
 * button hidden and a caption set. A tap opens the answer's question on a screen made by name.
 */
#include "user/other/ShowOtherUserAnswersAdapter.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "shell/base/ScreenTable.h"
#include "user/lists/UserAnswerCell.h"
#include "user/lists/UserListRows.h"

namespace kelvo {

CGFloat ShowOtherUserAnswersAdapter::tableViewHeightForRowAtIndexPath(UITableView& tableView,
                                                                      const NSIndexPath& indexPath) {
  // A positive height from the base marks one of its own rows; otherwise the height comes from the
  // answer, or is 0 when there is no item at that index.
  const CGFloat height = ShowOtherUserTableViewAdapter::tableViewHeightForRowAtIndexPath(tableView, indexPath);
  if (height > 0) return height;
  // The item index is the row minus kFirstItemRow, so row kFirstItemRow + 2 shows the third
  // answer.
  auto answer = user_list_rows::itemAt<UserAnswer>(data, indexPath.row - kFirstItemRow);
  return answer ? UserAnswerCell::getCellHeight(*answer) : 0;
}

std::shared_ptr<UITableViewCell> ShowOtherUserAnswersAdapter::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (auto row = ShowOtherUserTableViewAdapter::tableViewCellForRowAtIndexPath(tableView, indexPath)) return row;
  auto cell = std::dynamic_pointer_cast<UserAnswerCell>(
      tableView.dequeueReusableCellWithIdentifier(UserAnswerCell::kReuseIdentifier));
  if (!cell) {
    cell = user_list_rows::loadRow<UserAnswerCell>(UserAnswerCell::kName, self());
    // The preview tap is added only to newly made cells, so a reused cell never gets a second one.
    addPreviewTap(*cell->answer_pic_content);
  }
  // Set on every use, because a reused cell keeps whatever state it last had.
  cell->buttonMore->setHidden(true);
  cell->setCellStyle(user_list_rows::itemAt<UserAnswer>(data, indexPath.row - kFirstItemRow));
  cell->replyTips->setText(kReplyTips);
  return cell;
}

void ShowOtherUserAnswersAdapter::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) {
  auto answer = user_list_rows::itemAt<UserAnswer>(data, indexPath.row - kFirstItemRow);
  if (indexPath.row < kFirstItemRow || !answer) return;
  // The screen is made by name from the answer's question. If the screen is null or the navigation
  // controller has gone, nothing is pushed.
  auto screen = ScreenTable::create("AnswerViewController", "initWithQuestion:", {std::static_pointer_cast<KVCObject>(answer->question)});
  if (auto navigation = navigationController.lock(); screen && navigation) navigation->pushViewController(screen, true);
  // The row is deselected whether or not a screen was pushed.
  tableView.deselectRowAtIndexPath(indexPath, false);
}

}  // namespace kelvo
