/*
 * Lists collected user questions on top of the base's paging, loading, and uncollect flow. Pages
 * come from the collection service; rows are collection cells sized by the question row's height,
 * and a selected row opens an answer screen chosen by question type. The long press and more
 * button open the uncollect menu, and a picture tap opens the preview in the container. A question
 * leaves the list on the service's uncollect notification, and an earlier collect triggers a
 * refresh when the page appears.
 */
#include "user/collections/UserCollectionsContentViewController.h"

#include "foundation/service/ServiceResultObject.h"
#include "kit/control/KXTableView.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXActionSheet.h"
#include "platform/uikit/UILabel.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/CollectQuestionService.h"
#include "shell/base/ScreenTable.h"
#include "user/lists/UserListRows.h"

namespace kelvo {
UserCollectionsContentViewController::UserCollectionsContentViewController()
    : MyCollectionsBaseViewController(kName) {}

// Stops the fetch and uncollect requests made with this page as owner.
UserCollectionsContentViewController::~UserCollectionsContentViewController() {
  if (observer_) NotificationCenter::defaultCenter()->removeObserver(observer_);
  auto service = CollectQuestionService::getInstance();
  service->stopGetUserCollectQuestions(static_cast<const UIViewController*>(this));
  service->stopDisCollectQuestion(static_cast<const UIViewController*>(this));
}

void UserCollectionsContentViewController::registerClass() {
  registerPageNib(kName);
  UserCollectionCell::registerNib();
}

void UserCollectionsContentViewController::viewDidLoad() {
  MyCollectionsBaseViewController::viewDidLoad();
  labelTips->setText(std::string(kEmptyTip));
  // Held weakly so the listener doesn't keep the page alive; after it is gone a notification does
  // nothing.
  std::weak_ptr<UserCollectionsContentViewController> weak = sharedFromThisAs<UserCollectionsContentViewController>();
  observer_ = NotificationCenter::defaultCenter()->addObserver(
      CollectQuestionService::kDeleteDisCollectQuestionNotification, nullptr, [weak](const Notification& n) {
        if (auto me = weak.lock()) me->onDeleteDisCollectQuestion(n);
      });
}

void UserCollectionsContentViewController::viewDidAppear(bool animated) {
  MyCollectionsBaseViewController::viewDidAppear(animated);
  refreshIfCollectedSince();
}

void UserCollectionsContentViewController::onDeleteDisCollectQuestion(const Notification& notification) {
  // Only a non-null question with an id is used; any other object is ignored, and an id not in the
  // list removes nothing.
  const auto* question = std::any_cast<std::shared_ptr<UserQuestion>>(&notification.object);
  if (question && *question && (*question)->questionId) deleteQuestion(*(*question)->questionId);
}

void UserCollectionsContentViewController::requestData(PageCompletion completion) {
  CollectQuestionService::getInstance()->startGetUserCollectQuestions(
      offset(), kPageSize, std::shared_ptr<void>(self(), this),
      [completion](const auto& list, const std::shared_ptr<ServiceResultObject>& result) {
        completion(result, user_list_rows::itemsOf(list));
      });
}

CGFloat UserCollectionsContentViewController::tableViewHeightForRowAtIndexPath(UITableView&,
                                                                               const NSIndexPath& indexPath) {
  // The collection row is laid out from the question row's parts, so the question row's class
  // height applies.
  return rowHeightOf<UserQuestion, UserQuestionCell>(indexPath);
}

std::shared_ptr<UITableViewCell> UserCollectionsContentViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = reusedOrLoadedRow<UserCollectionCell>(tableView);
  // Set on every use, reused or new, so each row answers this page.
  cell->setCollectionDelegate(sharedFromThisAs<UserCollectionsContentViewController>());
  // A row with no matching item passes null to the row.
  cell->setCellStyle(user_list_rows::itemAt<UserQuestion>(collections(), indexPath.row));
  return cell;
}

void UserCollectionsContentViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath) {
  openRow<UserQuestion>(tableView, indexPath, [](const std::shared_ptr<UserQuestion>& question) {
    const auto object = std::static_pointer_cast<KVCObject>(question);
    // The ordinary type opens the answer screen; every other type opens the teacher answer screen.
    return question->type == UserQuestionCell::kOrdinaryType
               ? ScreenTable::create("AnswerViewController", "initWithQuestion:", {object})
               : ScreenTable::create("TeacherAnswerViewController", "initFromQuestion:", {object});
  });
}

// The question row's triangle message does nothing on this page.
void UserCollectionsContentViewController::userQuestionCellDidClickTriangleWithQuestion(
    UserQuestionCell&, const std::shared_ptr<UserQuestion>&) {}

void UserCollectionsContentViewController::userCollectionCellDidLongPress(UserCollectionCell& cell) {
  // A row with no question opens no menu.
  if (!cell.question()) return;
  showUncollectMenu(sharedFromThisAs<UserCollectionsContentViewController>(),
                    [this, &cell] { selectedQuestion_ = cell.question(); });
}

void UserCollectionsContentViewController::userCollectionCellTapImage(UserCollectionCell& cell) {
  auto owner = ownerViewController();
  // The preview needs the container; without one the tap does nothing.
  if (!owner) return;
  user_list_rows::showPicturePreview(cell.questionPicContent, owner);
}

void UserCollectionsContentViewController::kxActionSheetClickedButtonAtIndex(KXActionSheet&,
                                                                             std::int64_t buttonIndex) {
  // Cleared on every answer, so a later menu starts clean.
  auto question = std::exchange(selectedQuestion_, nullptr);
  // Index 1 is uncollect; cancel or no kept question does nothing.
  if (buttonIndex != 1 || !question) return;
  // The id is passed as it stands, so on success a question without an id removes nothing.
  uncollect(question->questionId, [this, &question](UncollectCompletion completion) {
    CollectQuestionService::getInstance()->startDisCollectQuestion(question, std::shared_ptr<void>(self(), this),
                                                                   std::move(completion));
  });
}

}  // namespace kelvo
