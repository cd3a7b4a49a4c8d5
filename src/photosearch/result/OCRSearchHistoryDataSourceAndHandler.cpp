#include "photosearch/result/OCRSearchHistoryDataSourceAndHandler.h"

#include "capture/model/PhotoSource.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXAlertView.h"
#include "photosearch/record/QKOCRMessageManager.h"
#include "photosearch/result/KXTabTipView.h"
#include "photosearch/result/OCRLoadingCell.h"
#include "photosearch/result/OCRNetErrorCell.h"
#include "photosearch/result/OCRNoAnswerCell.h"
#include "qa/service/OCRAboutAnswersService.h"

namespace kelvo {

std::shared_ptr<OCRSearchHistoryDataSourceAndHandler> OCRSearchHistoryDataSourceAndHandler::create() {
  return std::shared_ptr<OCRSearchHistoryDataSourceAndHandler>(new OCRSearchHistoryDataSourceAndHandler());
}

OCRSearchHistoryDataSourceAndHandler::OCRSearchHistoryDataSourceAndHandler() { isAdopted_ = true; }

OCRSearchHistoryDataSourceAndHandler::~OCRSearchHistoryDataSourceAndHandler() {
  OCRAboutAnswersService::getInstance()->stopGetAnswersWithRecordId(this);
}

std::shared_ptr<OCRSearchHistoryDataSourceAndHandler> OCRSearchHistoryDataSourceAndHandler::self() {
  return std::static_pointer_cast<OCRSearchHistoryDataSourceAndHandler>(shared_from_this());
}

std::string OCRSearchHistoryDataSourceAndHandler::adoptingRecordId() const {
  return source() ? source()->recordId().value_or("") : std::string();
}

void OCRSearchHistoryDataSourceAndHandler::startGetAnswersWithPhoto(const std::shared_ptr<PhotoSource>& photo) {
  setSource(photo);
  auto me = self();
  OCRAboutAnswersService::getInstance()->startGetHistoryAnswersWithRecordId(
      adoptingRecordId(), me,
      [me](const std::optional<std::string>& imageUrl, const OCRAboutAnswersService::RawResults& raw,
           const std::shared_ptr<ServiceResultObject>& result, const OCRAboutAnswersService::ParsedResults& parsed,
           bool satisfied) {
        if (!result || result->code != 0) {
          me->currentOCRState_ = kStateNetError;
          me->update();
          return;
        }
        if (me->source()) me->source()->setNetURL(imageUrl);
        me->answersContentArr_ = raw.value_or(Value::array());
        me->systemQuestions_ = parsed.value_or(std::vector<std::shared_ptr<KVCObject>>{});
        me->isAdopted_ = satisfied;
        me->currentOCRState_ = me->answersContentArr_.empty() ? kStateNoAnswer : kStateAnswers;
        if (imageUrl) me->showQuestionImage(*imageUrl);
        me->update();
      });
}

void OCRSearchHistoryDataSourceAndHandler::updateTableViewHeight(double height) {
  cellHeight_ = height;
  if (auto table = contentTableView()) table->reloadData();
}

std::shared_ptr<UITableViewCell> OCRSearchHistoryDataSourceAndHandler::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath&) {
  switch (currentOCRState_) {
    case kStateNoAnswer: return cellNamed(tableView, OCRNoAnswerCell::kNibName);
    case kStateAnswers: return answersCell(tableView, true, false);
    case kStateNetError: {
      auto cell = std::dynamic_pointer_cast<OCRNetErrorCell>(cellNamed(tableView, OCRNetErrorCell::kNibName));
      std::weak_ptr<OCRSearchHistoryDataSourceAndHandler> weak = self();
      if (cell) {
        cell->initWithTip(kNetErrorTip, kNetErrorButton, [weak] {
          if (auto me = weak.lock()) me->reload();
        });
      }
      return cell;
    }
    default: return cellNamed(tableView, OCRLoadingCell::kNibName);
  }
}

void OCRSearchHistoryDataSourceAndHandler::reload() {
  currentOCRState_ = kStateLoading;
  startGetAnswersWithPhoto(source());
  update();
}

void OCRSearchHistoryDataSourceAndHandler::OCRResultPreviewListControllerDidScrollToIndex(
    OCRResultPreviewListController&, std::int64_t index) {
  currentTabIndex_ = index;
  if (tabTipView_) tabTipView_->goIndex(index);
}

void OCRSearchHistoryDataSourceAndHandler::goBack() {
  if (currentOCRState_ != kStateAnswers || isAdopted_) {
    popHolder();
    return;
  }
  std::weak_ptr<OCRSearchHistoryDataSourceAndHandler> weak = self();
  // This screen puts "满意" first.
  auto alert = KXAlertView::initWithTitle("", kSatisfactionQuestion, kSatisfied, kDissatisfied, [weak](std::int64_t index) {
    auto me = weak.lock();
    if (!me) return;
    const auto at = static_cast<std::size_t>(me->currentTabIndex_);
    const auto model = at < me->systemQuestions_.size() ? me->systemQuestions_[at] : nullptr;
    const auto [questionId, type] = questionIdAndType(model);
    const bool satisfied = index == 0;
    OCRAboutAnswersService::getInstance()->adoptAnswersWithRecordId(
        me->adoptingRecordId(), questionId.value_or(""), type, satisfied ? kSatisfy : kDissatisfy, me,
        [](const std::shared_ptr<ServiceResultObject>&) {});
    me->logEvent(satisfied ? "5103" : "5104");
    me->popHolder();
  });
  alert->setUserDismissEnabled(true);
  alert->show();
}

void OCRSearchHistoryDataSourceAndHandler::askOthers() {
  const std::string id = adoptingRecordId();
  if (!id.empty()) QKOCRMessageManager::sharedManager()->closeOCRRecordWithRecordID(id);
  replaceWithAskScreen();
}

}  // namespace kelvo
