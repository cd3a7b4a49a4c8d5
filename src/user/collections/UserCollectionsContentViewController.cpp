#include "user/collections/UserCollectionsContentViewController.h"

#include "foundation/service/ServiceResultObject.h"
#include "kit/control/KXTableView.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "platform/uikit/UILabel.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/CollectQuestionService.h"
#include "shell/base/ScreenTable.h"
#include "user/lists/UserListRows.h"

namespace kelvo {
UserCollectionsContentViewController::UserCollectionsContentViewController()
    : MyCollectionsBaseViewController(kName) {}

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
  std::weak_ptr<UserCollectionsContentViewController> weak = sharedFromThisAs<UserCollectionsContentViewController>();
  observer_ = NotificationCenter::defaultCenter()->addObserver(
      CollectQuestionService::kDeleteDisCollectQuestionNotification, nullptr, [weak](const Notification& n) {
        if (auto me = weak.lock()) me->onDeleteDisCollectQuestion(n);
      });
}

void UserCollectionsContentViewController::viewDidAppear(bool animated) {
  MyCollectionsBaseViewController::viewDidAppear(animated);
  auto service = CollectQuestionService::getInstance();
  if (service->refreshState() != CollectQuestionService::kNeedsReload) return;
  service->setRefreshState(0);
  setOffset(0);
  if (refreshManager()) refreshManager()->beginRefresh();
}

void UserCollectionsContentViewController::onDeleteDisCollectQuestion(const Notification& notification) {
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
  auto question = user_list_rows::itemAt<UserQuestion>(collections(), indexPath.row);
  return question ? UserQuestionCell::getCellHeight(*question) : 0;
}

std::shared_ptr<UITableViewCell> UserCollectionsContentViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<UserCollectionCell>(
      tableView.dequeueReusableCellWithIdentifier(UserCollectionCell::kReuseIdentifier));
  if (!cell) cell = user_list_rows::loadRow<UserCollectionCell>(UserCollectionCell::kName, self());
  cell->setCollectionDelegate(sharedFromThisAs<UserCollectionsContentViewController>());
  cell->setCellStyle(user_list_rows::itemAt<UserQuestion>(collections(), indexPath.row));
  return cell;
}

void UserCollectionsContentViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath) {
  if (auto question = user_list_rows::itemAt<UserQuestion>(collections(), indexPath.row)) {
    const auto object = std::static_pointer_cast<KVCObject>(question);
    pushOnOwner(question->type == UserQuestionCell::kOrdinaryType
                    ? ScreenTable::create("AnswerViewController", "initWithQuestion:", {object})
                    : ScreenTable::create("TeacherAnswerViewController", "initFromQuestion:", {object}));
  }
  MyCollectionsBaseViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
}

void UserCollectionsContentViewController::userQuestionCellDidClickTriangleWithQuestion(
    UserQuestionCell&, const std::shared_ptr<UserQuestion>&) {}

void UserCollectionsContentViewController::userCollectionCellDidLongPress(UserCollectionCell& cell) {
  auto owner = ownerViewController();
  if (!owner || !cell.question()) return;
  selectedQuestion_ = cell.question();
  KXActionSheet::initWithTitle("", sharedFromThisAs<UserCollectionsContentViewController>(), "取消",
                               {kUncollectTitle})
      ->showInView(owner->view());
}

void UserCollectionsContentViewController::userCollectionCellTapImage(UserCollectionCell& cell) {
  auto owner = ownerViewController();
  if (!owner) return;
  user_list_rows::showPicturePreview(cell.questionPicContent, owner);
}

void UserCollectionsContentViewController::kxActionSheetClickedButtonAtIndex(KXActionSheet&,
                                                                             std::int64_t buttonIndex) {
  auto question = std::exchange(selectedQuestion_, nullptr);
  if (buttonIndex != 1 || !question) return;
  auto loading = KXLoadingView::initWithTitle(kUncollectingTitle);
  loading->show();
  std::weak_ptr<UserCollectionsContentViewController> weak = sharedFromThisAs<UserCollectionsContentViewController>();
  CollectQuestionService::getInstance()->startDisCollectQuestion(
      question, std::shared_ptr<void>(self(), this),
      [weak, loading, question](const std::shared_ptr<ServiceResultObject>& result) {
        loading->dismiss();
        auto me = weak.lock();
        if (!me) return;
        if (!result || result->code != 0) {
          KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
          return;
        }
        if (question->questionId) me->deleteQuestion(*question->questionId);
      });
}

}  // namespace kelvo
