/*
 * Lists collected question-bank questions on top of the base's paging, loading, and uncollect
 * flow. Pages come from the collection service and become bank rows; a selected row opens the bank
 * question's detail screen. Two listeners keep the list current: the service's uncollect
 * notification removes a question at once, while the hybrid data bus only records an id, which
 * viewWillAppear removes when the page shows again. The destructor removes both listeners and
 * stops this page's fetch and uncollect requests.
 */
#include "user/collections/SystemCollectionsContentViewController.h"

#include <utility>

#include "foundation/service/ServiceResultObject.h"
#include "kit/control/KXTableView.h"
#include "kit/modal/KXActionSheet.h"
#include "platform/uikit/UILabel.h"
#include "qa/model/SystemQuestion.h"
#include "qa/service/CollectQuestionService.h"
#include "shell/base/ScreenTable.h"
#include "user/lists/UserListRows.h"
#include "web/hybrid/KXCDVDataBus.h"

namespace kelvo {

SystemCollectionsContentViewController::SystemCollectionsContentViewController()
    : MyCollectionsBaseViewController(kName) {}

// Listeners go first so no notification reaches a page being destroyed.
SystemCollectionsContentViewController::~SystemCollectionsContentViewController() {
  KXCDVDataBus::shareDataBus()->removeObserver(this);
  if (observer_) NotificationCenter::defaultCenter()->removeObserver(observer_);
  auto service = CollectQuestionService::getInstance();
  service->stopGetSystemCollectQuestions(static_cast<const UIViewController*>(this));
  service->stopDisCollectSystemQuestion(static_cast<const UIViewController*>(this));
}

void SystemCollectionsContentViewController::registerClass() {
  registerPageNib(kName);
  SystemCollectionCell::registerNib();
}

void SystemCollectionsContentViewController::viewDidLoad() {
  MyCollectionsBaseViewController::viewDidLoad();
  // True means no question is waiting for removal.
  isMark_ = true;
  labelTips->setText(std::string(kEmptyTip));
  initNotification();
}

void SystemCollectionsContentViewController::initNotification() {
  // The listeners hold the page weakly, so a message arriving after it is gone does nothing.
  std::weak_ptr<SystemCollectionsContentViewController> weak =
      sharedFromThisAs<SystemCollectionsContentViewController>();
  KXCDVDataBus::shareDataBus()->addObserver(this, kDataTransferTargetSysQaMarkStatus, [weak](const Notification& n) {
    if (auto me = weak.lock()) me->changeMarkStatus(n);
  });
  observer_ = NotificationCenter::defaultCenter()->addObserver(
      CollectQuestionService::kDeleteDisCollectSystemQuestionNotification, nullptr, [weak](const Notification& n) {
        if (auto me = weak.lock()) me->deleteDisCollectQuestion(n);
      });
}

void SystemCollectionsContentViewController::changeMarkStatus(const Notification& notification) {
  const Value& info = notification.userInfo();
  // A status may arrive as a bool, a number, or a string; missing or any other type counts as not
  // marked. Example: 7 or "1" marks, "yes" does not.
  const Value* status = info.is_object() && info.contains("status") ? &info["status"] : nullptr;
  bool marked = false;
  if (status && status->is_boolean()) marked = status->get<bool>();
  if (status && status->is_number()) marked = status->get<double>() != 0;
  if (status && status->is_string()) marked = status->get<std::string>() == "true" || status->get<std::string>() == "1";
  isMark_ = marked;
  // Marking again cancels a pending removal, so collecting a question again on the hybrid page
  // keeps its row.
  if (marked) {
    deleteQuestionId_.reset();
    return;
  }
  // An id given as a string or an integer is kept; any other id leaves the earlier pending id in
  // place.
  const Value* id = info.is_object() && info.contains("id") ? &info["id"] : nullptr;
  if (id && id->is_string()) deleteQuestionId_ = id->get<std::string>();
  else if (id && id->is_number_integer()) deleteQuestionId_ = std::to_string(id->get<std::int64_t>());
}

void SystemCollectionsContentViewController::viewWillAppear(bool animated) {
  MyCollectionsBaseViewController::viewWillAppear(animated);
  // Removal waits for the page to show again, and only when an id is pending and unmarked.
  if (isMark_ || !deleteQuestionId_) return;
  // exchange takes the id and clears it in one step, so each report removes at most once.
  deleteQuestion(*std::exchange(deleteQuestionId_, std::nullopt));
  isMark_ = true;
}

void SystemCollectionsContentViewController::viewDidAppear(bool animated) {
  MyCollectionsBaseViewController::viewDidAppear(animated);
  refreshIfCollectedSince();
}

void SystemCollectionsContentViewController::deleteDisCollectQuestion(const Notification& notification) {
  // Only a string object is used; other objects are ignored, and an id not in the list removes
  // nothing.
  if (const auto* id = std::any_cast<std::string>(&notification.object)) deleteQuestion(*id);
}

void SystemCollectionsContentViewController::requestData(PageCompletion completion) {
  // The owner handle shares ownership with the page's own pointer but points at this page, which
  // is the key the destructor's stop calls use.
  CollectQuestionService::getInstance()->startGetSystemCollectQuestions(
      offset(), kPageSize, std::shared_ptr<void>(self(), this),
      [completion](const auto& list, const std::shared_ptr<ServiceResultObject>& result) {
        // itemsOf turns the typed list into base items for the base's merging.
        completion(result, user_list_rows::itemsOf(list));
      });
}

CGFloat SystemCollectionsContentViewController::tableViewHeightForRowAtIndexPath(UITableView&,
                                                                                 const NSIndexPath& indexPath) {
  return rowHeightOf<SystemQuestion, SystemCollectionCell>(indexPath);
}

std::shared_ptr<UITableViewCell> SystemCollectionsContentViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  // The delegate is set only on freshly loaded cells; reused cells keep the delegate they were
  // given.
  auto cell = reusedOrLoadedRow<SystemCollectionCell>(tableView, [this](SystemCollectionCell& loaded) {
    loaded.setDelegate(sharedFromThisAs<SystemCollectionsContentViewController>());
  });
  // A row with no matching item passes null, which blanks the row.
  cell->setCellData(user_list_rows::itemAt<SystemQuestion>(collections(), indexPath.row));
  return cell;
}

void SystemCollectionsContentViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath) {
  openRow<SystemQuestion>(tableView, indexPath, [](const std::shared_ptr<SystemQuestion>& question) {
    // Example: questionType 4 opens with type 1; every other type opens with 0.
    const std::int64_t type = question->questionType == kReadingQuestionType ? 1 : 0;
    // An absent id is passed as an empty string.
    return ScreenTable::create("SubjectDetailViewController", "initWithQuestionId:type:",
                               {question->questionId.value_or(std::string()), type});
  });
}

void SystemCollectionsContentViewController::systemCollectionCellDidLongPress(SystemCollectionCell& cell) {
  // Keeps the pressed cell's question for the menu's answer.
  showUncollectMenu(sharedFromThisAs<SystemCollectionsContentViewController>(),
                    [this, &cell] { selectedQuestion_ = cell.question(); });
}

void SystemCollectionsContentViewController::kxActionSheetClickedButtonAtIndex(KXActionSheet&,
                                                                               std::int64_t buttonIndex) {
  // Cleared on every answer, so the next menu starts from the next press.
  auto question = std::exchange(selectedQuestion_, nullptr);
  // Index 1 is uncollect; cancel or a vanished question does nothing.
  if (buttonIndex != 1 || !question) return;
  const std::string id = question->questionId.value_or(std::string());
  uncollect(id, [this, &id](UncollectCompletion completion) {
    CollectQuestionService::getInstance()->startDisCollectSystemQuestion(id, std::shared_ptr<void>(self(), this),
                                                                         std::move(completion));
  });
}

}  // namespace kelvo
