/*
 * Shows the user's own questions as a paged table and acts on them. Pages come from
 * GetUserQuestionsService at the screen's dataOffset; megerData adds each page to contentArray by
 * questionId, and contentArray is what every count, height, row and index lookup reads. A row's
 * triangle opens the more menu, whose delete choice comes back here, is confirmed in an alert,
 * then goes to DeleteQuestionService. On success the question leaves both the list and the table.
 * Tapping a row opens a screen chosen by the question's type; tapping its picture previews it.
 */
#include "user/lists/UserQuestionsViewController.h"

#include <algorithm>

#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/StringStyle.h"
#include "kit/control/KXTableView.h"
#include "kit/image/ImagePreView.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/DeleteQuestionService.h"
#include "qa/service/GetUserQuestionsService.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "user/lists/UserListRows.h"

namespace kelvo {
UserQuestionsViewController::UserQuestionsViewController() : UserBaseViewController(kNibName) {}

// Both services were started with this screen's address as the owner, and are stopped here by that
// same address.
UserQuestionsViewController::~UserQuestionsViewController() {
  GetUserQuestionsService::getInstance()->stopGetMyQuestions(static_cast<const UIViewController*>(this));
  DeleteQuestionService::getInstance()->stopDeleteQuestion(static_cast<const UIViewController*>(this));
}

std::shared_ptr<UserQuestionsViewController> UserQuestionsViewController::initWithNibName() {
  auto screen = std::make_shared<UserQuestionsViewController>();
  // The handler keeps the screen only as a weak delegate, so the screen owning the handler makes
  // no cycle.
  screen->moreMenuHandler_ = UserQuestionViewMoreMenuHandler::initWithView(screen->view(), screen);
  return screen;
}

void UserQuestionsViewController::registerClass() {
  ScreenTable::define<UserQuestionsViewController, BaseViewController>(kName).initializer(
      ScreenTable::kInitWithNibName, [](std::string) { return initWithNibName(); });
  nameScreenActions(kName, screenAction("showPreView:", &UserQuestionsViewController::showPreView));
}

void UserQuestionsViewController::viewDidLoad() {
  UserBaseViewController::viewDidLoad();
  labelTitle->setText(std::string(kTitle));
  labelTips->setText(std::string(kEmptyTip));
}

void UserQuestionsViewController::viewDidAppear(bool animated) {
  UserBaseViewController::viewDidAppear(animated);
  // The table reloads on every appearance.
  tableViewContent->reloadData();
}

void UserQuestionsViewController::requestData(PageCompletion completion) {
  // The owner is an aliasing pointer: it shares self()'s ownership but points at this screen.
  GetUserQuestionsService::getInstance()->startGetMyQuestions(
      static_cast<std::uint64_t>(dataOffset()), kPageSize, std::shared_ptr<void>(self(), this),
      [completion](const std::shared_ptr<ServiceResultObject>& result, const auto& list) {
        // A missing page arrives as no items.
        completion(result, user_list_rows::itemsOf(list));
      });
}

void UserQuestionsViewController::megerData(Items& list, const Items& page) {
  // A page item whose questionId is already listed is skipped. Listed a, b plus page b, c gives a,
  // b, c. Questions without an id compare equal, so only the first of them is kept.
  user_list_rows::mergeById<UserQuestion>(list, page, [](const UserQuestion& q) { return q.questionId; });
}

std::shared_ptr<UserQuestion> UserQuestionsViewController::questionAt(std::int64_t row) const {
  return user_list_rows::itemAt<UserQuestion>(contentArray(), row);
}

std::int64_t UserQuestionsViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(contentArray().size());
}

CGFloat UserQuestionsViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto question = questionAt(indexPath.row);
  // A row past the list gets height 0.
  return question ? UserQuestionCell::getCellHeight(*question) : 0;
}

std::shared_ptr<UITableViewCell> UserQuestionsViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<UserQuestionCell>(
      tableView.dequeueReusableCellWithIdentifier(UserQuestionCell::kReuseIdentifier));
  // A new row is made only when none can be reused. The tap recognizer is added once per made row,
  // so reused rows never gather extra recognizers.
  if (!cell) {
    cell = user_list_rows::loadRow<UserQuestionCell>(UserQuestionCell::kName, self());
    auto tap = UITapGestureRecognizer::create();
    addScreenAction(*tap, sharedFromThisAs<UserQuestionsViewController>(), &UserQuestionsViewController::showPreView);
    cell->questionPicContent->addGestureRecognizer(tap);
  }
  // A row index past the list yields a null question, which setCellStyle shows as an empty row.
  cell->setCellStyle(questionAt(indexPath.row));
  cell->setDelegate(sharedFromThisAs<UserQuestionsViewController>());
  return cell;
}

void UserQuestionsViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) {
  auto question = questionAt(indexPath.row);
  if (question) {
    std::shared_ptr<UIViewController> screen;
    // Type 3 opens the photo-search history by record id (empty when missing), type 1 opens the
    // answer screen, and any other type opens the teacher answer screen.
    if (question->type == UserQuestionCell::kPhotoSearchType) {
      screen = ScreenTable::create("OCRHistoryViewController", "initWithRecordId:",
                                   {question->ocrRecordId.value_or(std::string())});
    } else if (question->type == UserQuestionCell::kOrdinaryType) {
      screen = ScreenTable::create("AnswerViewController", "initWithQuestion:",
                                   {std::static_pointer_cast<KVCObject>(question)});
    } else {
      screen = ScreenTable::create("TeacherAnswerViewController", "initFromQuestion:",
                                   {std::static_pointer_cast<KVCObject>(question)});
    }
    auto navigation = navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
  }
  // The row is deselected even when it has no question.
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void UserQuestionsViewController::showPreView(UIGestureRecognizer& recognizer) {
  user_list_rows::showPicturePreview(recognizer, sharedFromThisAs<UIViewController>());
}

void UserQuestionsViewController::userQuestionCellDidClickTriangleWithQuestion(
    UserQuestionCell&, const std::shared_ptr<UserQuestion>& question) {
  // Deletion goes by questionId, so a question with a missing or empty id gets no menu.
  if (!question || !question->questionId || question->questionId->empty()) return;
  moreMenuHandler_->showWithQuestion(question);
}

void UserQuestionsViewController::userQuestionViewMoreMenuHandlerDeleteQuestion(
    UserQuestionViewMoreMenuHandler&, const std::shared_ptr<UserQuestion>& question) {
  KXUMSAgent::getInstance()->logEvent(kDeleteEvent, kDeleteEvent);
  std::weak_ptr<UserQuestionsViewController> weak = sharedFromThisAs<UserQuestionsViewController>();
  // Only index 1 of the alert starts the delete. The screen is held weakly, so an alert answered
  // after the screen is gone does nothing.
  KXAlertView::initWithTitle(kDeleteConfirmTitle, "", "取消", "确定", [weak, question](std::int64_t index) {
    auto me = weak.lock();
    if (me && index == 1) me->startDeleteQustion(question);
  })->show();
}

void UserQuestionsViewController::startDeleteQustion(const std::shared_ptr<UserQuestion>& question) {
  if (!question) return;
  auto loading = KXLoadingView::initWithTitle(kDeletingTitle);
  loading->show();
  std::weak_ptr<UserQuestionsViewController> weak = sharedFromThisAs<UserQuestionsViewController>();
  DeleteQuestionService::getInstance()->startDeleteQuestion(
      question->questionId.value_or(std::string()), std::shared_ptr<void>(self(), this),
      [weak, loading, question](const std::shared_ptr<ServiceResultObject>& result) {
        // The loading view is dismissed on every reply, even when the screen is gone.
        loading->dismiss();
        auto me = weak.lock();
        if (!me) return;
        if (!result || !result->success()) {
          // On failure the toast shows the result's detail, or an empty text, and the list stays
          // as it was.
          KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
          return;
        }
        // The question is gone from the server's list, so the offset for later pages drops by one
        // with it.
        me->setDataOffset(me->dataOffset() - 1);
        me->deleteQuestionFromTableView(question);
      });
}

std::int64_t UserQuestionsViewController::indexOfQuestion(const UserQuestion& question) const {
  return user_list_rows::indexById<UserQuestion>(contentArray(), question.questionId,
                                                  [](const UserQuestion& q) { return q.questionId; });
}

void UserQuestionsViewController::deleteQuestionFromTableView(const std::shared_ptr<UserQuestion>& question) {
  if (!question) return;
  const std::int64_t index = indexOfQuestion(*question);
  // A question no longer listed leaves the list and table untouched.
  if (index < 0) return;
  auto& list = mutableContentArray();
  // The item is erased before the row is deleted, so the row count the table reads back already
  // matches.
  list.erase(list.begin() + index);
  tableViewContent->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(index, 0)}, UITableViewRowAnimation::Right);
  // Subtracts the removed row's height from the content height. With 800 of content and a
  // 141.5-tall row, 658.5 is left; in a 700-tall table that leaves a gap, and the next page is
  // requested to fill it.
  const CGFloat rest = tableViewContent->contentSize().height - UserQuestionCell::getCellHeight(*question);
  if (rest <= tableViewContent->frame().size.height) requestNormalPageData();
}

}  // namespace kelvo
