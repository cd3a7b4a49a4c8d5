/*
 * Fills the questions list on another user's profile. Rows before kFirstItemRow come from the base
 * adapter. Each later row shows data item row - kFirstItemRow in a question cell, with its more
 * button hidden and a preview tap on its picture. A tap opens one of two answer screens, chosen by
 * the question's type.
 */
#include "user/other/ShowOtherUserQuestionsAdapter.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"
#include "qa/model/UserQuestion.h"
#include "shell/base/ScreenTable.h"
#include "user/lists/UserListRows.h"
#include "user/lists/UserQuestionCell.h"

namespace kelvo {

CGFloat ShowOtherUserQuestionsAdapter::tableViewHeightForRowAtIndexPath(UITableView& tableView,
                                                                        const NSIndexPath& indexPath) {
  const CGFloat height = ShowOtherUserTableViewAdapter::tableViewHeightForRowAtIndexPath(tableView, indexPath);
  if (height > 0) return height;
  auto question = user_list_rows::itemAt<UserQuestion>(data, indexPath.row - kFirstItemRow);
  // The height comes from the question, or is 0 when no item exists at the row's index.
  return question ? UserQuestionCell::getCellHeight(*question) : 0;
}

std::shared_ptr<UITableViewCell> ShowOtherUserQuestionsAdapter::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (auto row = ShowOtherUserTableViewAdapter::tableViewCellForRowAtIndexPath(tableView, indexPath)) return row;
  auto cell = std::dynamic_pointer_cast<UserQuestionCell>(
      tableView.dequeueReusableCellWithIdentifier(UserQuestionCell::kReuseIdentifier));
  if (!cell) {
    cell = user_list_rows::loadRow<UserQuestionCell>(UserQuestionCell::kName, self());
    // The preview tap is added only to newly made cells, so a reused cell never gets a second one.
    addPreviewTap(*cell->questionPicContent);
  }
  cell->buttonMore->setHidden(true);
  cell->setCellStyle(user_list_rows::itemAt<UserQuestion>(data, indexPath.row - kFirstItemRow));
  return cell;
}

void ShowOtherUserQuestionsAdapter::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                     const NSIndexPath& indexPath) {
  auto question = user_list_rows::itemAt<UserQuestion>(data, indexPath.row - kFirstItemRow);
  if (indexPath.row < kFirstItemRow || !question) return;
  // Ordinary questions open with the question object. Any other type opens by id, with an empty
  // string when the question has no id.
  auto screen = question->type == UserQuestionCell::kOrdinaryType
                    ? ScreenTable::create("AnswerLessOperationViewController", "initWithQuestion:",
                                          {std::static_pointer_cast<KVCObject>(question)})
                    : ScreenTable::create("TeacherAnswerViewController", "initWithQuestionId:",
                                          {ScreenTable::Argument(question->questionId.value_or(""))});
  // If the screen is null or the navigation controller has gone, nothing is pushed, but the row is
  // still deselected.
  if (auto navigation = navigationController.lock(); screen && navigation) navigation->pushViewController(screen, true);
  tableView.deselectRowAtIndexPath(indexPath, false);
}

}  // namespace kelvo
