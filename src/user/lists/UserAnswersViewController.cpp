/*
 * Lists the user's own answers on top of the paged base. requestData asks GetUserAnswersService
 * for the page at the base's offset, and megerData folds pages in keyed by answerId. Each row is a
 * UserAnswerCell whose delegate is this screen. The cell's more button opens an
 * AnswerMoreMenuHandler, which is kept in moreMenuHandler_ until it reports it is finished. A
 * deletion reported by the menu removes the row by id and lowers the offset.
 */
#include "user/lists/UserAnswersViewController.h"

#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/control/KXTableView.h"
#include "kit/image/KXImageView.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/UserAnswer.h"
#include "qa/service/GetUserAnswersService.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "user/lists/UserListRows.h"

namespace kelvo {

UserAnswersViewController::UserAnswersViewController() : UserBaseViewController(kNibName) {}

UserAnswersViewController::~UserAnswersViewController() {
  // Cancels by this screen's address, the one requestData passes as the request's owner, so a
  // reply after the screen is gone is not delivered through it.
  GetUserAnswersService::getInstance()->stopGetMyAnswers(static_cast<const UIViewController*>(this));
}

void UserAnswersViewController::registerClass() {
  // Screens made by name with the nib initializer get a new instance; the passed nib name is
  // ignored.
  ScreenTable::define<UserAnswersViewController, BaseViewController>(kName).initializer(
      ScreenTable::kInitWithNibName, [](std::string) { return std::make_shared<UserAnswersViewController>(); });
  nameScreenActions(kName, screenAction("showPreView:", &UserAnswersViewController::showPreView));
}

void UserAnswersViewController::viewDidLoad() {
  UserBaseViewController::viewDidLoad();
  labelTitle->setText(std::string(kTitle));
  labelTips->setText(std::string(kEmptyTip));
}

void UserAnswersViewController::requestData(PageCompletion completion) {
  GetUserAnswersService::getInstance()->startGetMyAnswers(
      dataOffset(), kPageSize, std::shared_ptr<void>(self(), this),
      [completion](const std::shared_ptr<ServiceResultObject>& result, const GetUserAnswersService::Answers& list) {
        // The service's typed list is converted to the base's generic items before the base sees
        // them.
        completion(result, user_list_rows::itemsOf(list));
      });
}

void UserAnswersViewController::megerData(Items& list, const Items& page) {
  user_list_rows::mergeById<UserAnswer>(list, page, [](const UserAnswer& a) { return a.answerId; });
}

std::shared_ptr<UserAnswer> UserAnswersViewController::answerAt(std::int64_t row) const {
  return user_list_rows::itemAt<UserAnswer>(contentArray(), row);
}

std::int64_t UserAnswersViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(contentArray().size());
}

CGFloat UserAnswersViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto answer = answerAt(indexPath.row);
  // A row with no answer behind it gets height 0.
  return answer ? UserAnswerCell::getCellHeight(*answer) : 0;
}

std::shared_ptr<UITableViewCell> UserAnswersViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<UserAnswerCell>(
      tableView.dequeueReusableCellWithIdentifier(UserAnswerCell::kReuseIdentifier));
  if (!cell) {
    // Only a newly built row gets the tap recognizer on its picture, so a reused row keeps exactly
    // the one it had.
    cell = user_list_rows::loadRow<UserAnswerCell>(UserAnswerCell::kName, self());
    auto tap = UITapGestureRecognizer::create();
    addScreenAction(*tap, sharedFromThisAs<UserAnswersViewController>(), &UserAnswersViewController::showPreView);
    cell->answer_pic_content->addGestureRecognizer(tap);
  }
  // Set on every use, reused rows included, before the layout.
  cell->setDelegate(sharedFromThisAs<UserAnswersViewController>());
  cell->setCellStyle(answerAt(indexPath.row));
  return cell;
}

void UserAnswersViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                 const NSIndexPath& indexPath) {
  auto answer = answerAt(indexPath.row);
  if (answer) {
    // Opens the answer's question by class name; if that screen cannot be made or there is no
    // navigation controller, nothing is pushed. The row is deselected either way.
    auto screen = ScreenTable::create("AnswerViewController", "initWithQuestion:",
                                      {std::static_pointer_cast<KVCObject>(answer->question)});
    auto navigation = navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
  }
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void UserAnswersViewController::showPreView(UIGestureRecognizer& recognizer) {
  user_list_rows::showPicturePreview(recognizer, sharedFromThisAs<UIViewController>());
}

void UserAnswersViewController::userAnswerCellDidLongPress(UserAnswerCell& cell) {
  KXUMSAgent::getInstance()->logEvent(kMoreEvent, kMoreEvent);
  // The handler is kept in a member so it lives while its menu is open;
  // answerMoreMenuHandlerDidFinish lets it go.
  moreMenuHandler_ = AnswerMoreMenuHandler::handlerWithAnswer(cell.userAnswer(), view());
  moreMenuHandler_->setDelegate(sharedFromThisAs<UserAnswersViewController>());
  moreMenuHandler_->show();
}

void UserAnswersViewController::answerMoreMenuHandlerDeletedAnswer(AnswerMoreMenuHandler&,
                                                                   const std::shared_ptr<UserAnswer>& answer) {
  KXUMSAgent::getInstance()->logEvent(kDeletedEvent, kDeletedEvent);
  // By id, not by object: a refresh while the menu was open lists a new
  // object for the same answer.
  const std::int64_t index =
      answer ? user_list_rows::indexById<UserAnswer>(contentArray(), answer->answerId,
                                                      [](const UserAnswer& a) { return a.answerId; })
             : -1;
  if (index >= 0) {
    tableViewContent->beginUpdates();
    auto& list = mutableContentArray();
    // The list shrinks before deleteRowsAtIndexPaths so the row count the table reads after the
    // update is one lower, as it requires.
    list.erase(list.begin() + index);
    tableViewContent->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(index, 0)}, UITableViewRowAnimation::Fade);
    tableViewContent->endUpdates();
  }
  refreshManager()->endRefresh();
  // The server's list is one shorter, so the next page from the old offset would skip an answer.
  setDataOffset(dataOffset() - 1);
}

void UserAnswersViewController::answerMoreMenuHandlerReportedAnswer(AnswerMoreMenuHandler&,
                                                                    const std::shared_ptr<UserAnswer>&) {}

// Drops the only reference this screen holds to the menu handler.
void UserAnswersViewController::answerMoreMenuHandlerDidFinish(AnswerMoreMenuHandler&) { moreMenuHandler_.reset(); }

}  // namespace kelvo
