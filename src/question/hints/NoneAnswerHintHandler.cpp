/*
 * Chooses and keeps the hint row for an unanswered question. update decides by who is looking and
 * whether recognition runs. The asker's random pick happens once per handler, guarded by
 * isAlreadyChanged_. The tasks pick first shows the store row. requestTasks asks the daily-task
 * service, and didGetTasks swaps in the tasks row on a non-empty success. It always tells the
 * delegate after the first fetch. isRequesting_ follows the fetch, so the destructor can withdraw
 * one still running and reloadIfNeed can avoid starting a second.
 */
#include "question/hints/NoneAnswerHintHandler.h"

#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "daily/task/DailyTask.h"
#include "daily/task/DailyTaskService.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Random.h"
#include "qa/model/UserQuestion.h"
#include "question/hints/NoneAnswerBaseCell.h"
#include "question/hints/NoneAnswerHintHandlerDelegate.h"
#include "question/hints/NoneAnswerOcringCell.h"
#include "question/hints/NoneAnswerOtherCell.h"
#include "question/hints/NoneAnswerPibbetCell.h"
#include "question/hints/NoneAnswerStoreCell.h"
#include "question/hints/NoneAnswerTasksCell.h"

namespace kelvo {

NoneAnswerHintHandler::NoneAnswerHintHandler(std::shared_ptr<UserQuestion> question, std::int64_t onlookerNum)
    : question_(std::move(question)), onlookerNum_(onlookerNum) {}

NoneAnswerHintHandler::~NoneAnswerHintHandler() {
  // The handler passes itself to the service in requestTasks; this withdraws that registration.
  if (isRequesting_) DailyTaskService::getInstance()->stopGetUnFinishDailyTasks(this);
}

void NoneAnswerHintHandler::registerNibs() {
  NoneAnswerOcringCell::registerNib();
  NoneAnswerOtherCell::registerNib();
  NoneAnswerPibbetCell::registerNib();
  NoneAnswerStoreCell::registerNib();
  NoneAnswerTasksCell::registerNib();
}

// The row's own height override: 180 or 229 for the shown kinds, 0 while no row exists.
double NoneAnswerHintHandler::height() const { return tableViewCell_ ? tableViewCell_->height() : 0; }

void NoneAnswerHintHandler::updateWithIsOcring(bool isOcring) { update(isOcring, std::nullopt); }

void NoneAnswerHintHandler::updateWithIsOcring(bool isOcring, const std::string& tip) { update(isOcring, tip); }

void NoneAnswerHintHandler::update(bool isOcring, const std::optional<std::string>& tip) {
  isOcring_ = isOcring;
  // Without a question or a proposer, the viewer counts as someone other than the asker.
  const bool asker =
      question_ && question_->proposer && UserCenter::myUserCenter()->isMyself(*question_->proposer);
  if (!asker) {
    makeCell(NoneAnswerOtherCell::kNibName, kTypeOther);
    isRequesting_ = false;
    // The cast holds because makeCell just loaded the plain row's file.
    if (tip) std::static_pointer_cast<NoneAnswerOtherCell>(tableViewCell_)->setTipText(*tip);
    return;
  }
  if (isOcring) {
    makeCell(NoneAnswerOcringCell::kNibName, kTypeOcring);
    isRequesting_ = false;
  } else if (!isAlreadyChanged_) {
    isAlreadyChanged_ = true;
    pickAtRandom();
  }
}

void NoneAnswerHintHandler::makeCell(const std::string& name, std::int64_t type) {
  // Throws when the file yields no object of the base type, leaving the previous row and type as
  // they were.
  tableViewCell_ = NoneAnswerBaseCell::loadFromInterfaceFile<NoneAnswerBaseCell>(name);
  tableViewCell_->setOnlookerNumIfNeed(onlookerNum_);
  type_ = type;
}

void NoneAnswerHintHandler::pickAtRandom() {
  // Draws 0, 1 or 2 with equal chance, so each of the three picks comes a third of the time.
  switch (arc4random_uniform(3)) {
    case 0:
      makeCell(NoneAnswerPibbetCell::kNibName, kTypePibbet);
      isRequesting_ = false;
      break;
    case 1:
      makeCell(NoneAnswerStoreCell::kNibName, kTypeStore);
      isRequesting_ = false;
      break;
    default:
      // The store row shows while the tasks are fetched, and stays when
      // there are none.
      makeCell(NoneAnswerStoreCell::kNibName, kTypeStore);
      requestTasks(true);
      break;
  }
}

void NoneAnswerHintHandler::reloadIfNeed() {
  // Only a shown tasks row is refreshed; a store row left by an empty first fetch is never retried
  // here.
  if (type_ != kTypeTasks || isRequesting_) return;
  requestTasks(false);
}

void NoneAnswerHintHandler::requestTasks(bool first) {
  isRequesting_ = true;
  // The callback holds only a weak pointer, so a handler gone before the answer ignores it.
  std::weak_ptr<NoneAnswerHintHandler> weak = weak_from_this();
  // shared_from_this requires the handler to be owned by a shared_ptr when a fetch starts.
  DailyTaskService::getInstance()->startGetUnFinishDailyTasks(
      shared_from_this(), [weak, first](const std::shared_ptr<ServiceResultObject>& result,
                                        const std::vector<std::shared_ptr<DailyTask>>& tasks) {
        if (auto self = weak.lock()) self->didGetTasks(first, result, tasks);
      });
}

void NoneAnswerHintHandler::didGetTasks(bool first, const std::shared_ptr<ServiceResultObject>& result,
                                        const std::vector<std::shared_ptr<DailyTask>>& tasks) {
  isRequesting_ = false;
  // Found only for a non-null, successful result with at least one task.
  const bool found = result && result->success() && !tasks.empty();
  if (!first) {
    // A refresh keeps the current row and only swaps in new data; a failed or empty refresh
    // changes nothing.
    if (found) std::static_pointer_cast<NoneAnswerTasksCell>(tableViewCell_)->setData(tasks);
    return;
  }
  if (found) {
    makeCell(NoneAnswerTasksCell::kNibName, kTypeTasks);
    std::static_pointer_cast<NoneAnswerTasksCell>(tableViewCell_)->setData(tasks);
  } else {
    // The store row shown during the fetch stays.
    type_ = kTypeStore;
  }
  // Told whatever the outcome: the screen waits for this to take away its
  // loading cover and enable its composer, and most askers have no task.
  if (auto d = delegate_.lock()) d->noneAnswerHintHandlerDidFinishLoadTasks(*this);
}

}  // namespace kelvo
