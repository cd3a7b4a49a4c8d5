/*
 * Drives the per-answer menu as a chain of sheets, alerts and service callbacks. show opens a
 * one-action sheet. For deletion, the click leads to askToDelete and its confirmation alert; for
 * reporting, the dismissal opens the reason sheet, whose click starts the report. The service's
 * success and failure callbacks show the outcome and call finish, which tells the delegate the
 * flow is over. selfWhileShowing_ keeps the handler alive across the sheets, and callbacks that
 * may make the delegate drop the handler first take a local strong reference.
 */
#include "question/menu/AnswerMoreMenuHandler.h"

#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/UIView.h"
#include "qa/legacy/AnswerService.h"
#include "qa/model/UserAnswer.h"

namespace kelvo {
namespace {

std::vector<std::string> readAnswerReasons() {
  std::vector<std::string> reasons;
  const std::string path =
      Bundle::mainBundle()->pathForResource(AnswerMoreMenuHandler::kReasonsFile, "plist");
  if (path.empty()) return reasons;
  auto file = PropertyList::readFile(path);
  // Each failure here gives an empty list. Non-text items in the list are dropped one by one, and
  // the reason sheet is built from this same vector, so its indexes stay aligned with it.
  if (!file.ok() || !file->is_object() || !file->contains(AnswerMoreMenuHandler::kAnswerReasonsKey)) return reasons;
  const Value& list = (*file)[AnswerMoreMenuHandler::kAnswerReasonsKey];
  if (!list.is_array()) return reasons;
  for (const auto& item : list) {
    if (item.is_string()) reasons.push_back(item.get<std::string>());
  }
  return reasons;
}

std::string detailOf(const AnswerServiceResult& result) {
  // An absent result or absent detail gives an empty text, which becomes the alert title.
  return result && result->detail ? *result->detail : std::string();
}

}  // namespace

std::shared_ptr<AnswerMoreMenuHandler> AnswerMoreMenuHandler::handlerWithAnswer(std::shared_ptr<UserAnswer> answer,
                                                                                const std::shared_ptr<UIView>& view) {
  return std::shared_ptr<AnswerMoreMenuHandler>(new AnswerMoreMenuHandler(std::move(answer), view));
}

AnswerMoreMenuHandler::AnswerMoreMenuHandler(std::shared_ptr<UserAnswer> answer, const std::shared_ptr<UIView>& view)
    : answer_(std::move(answer)), view_(view), reportReasons_(readAnswerReasons()) {
  // Without a known answerer the menu falls back to reporting.
  const bool mine = answer_ && answer_->answerer && UserCenter::myUserCenter()->isMyself(*answer_->answerer);
  menuType_ = mine ? kMenuDelete : kMenuReport;
}

AnswerMoreMenuHandler::~AnswerMoreMenuHandler() {
  // Only what this handler started: another menu may share the slots.
  auto service = AnswerService::getInstance();
  // Each cast yields the pointer of that delegate base, and the two bases of one object have
  // different addresses.
  service->cancelReportAnswer(static_cast<const ReportAnswerDelegate*>(this));
  service->cancelDeleteAnswer(static_cast<const DeleteAnswerDelegate*>(this));
  service->clearReportAnswerDelegate(this);
  service->clearDeleteAnswerDelegate(this);
}

void AnswerMoreMenuHandler::show() {
  auto sheet = KXActionSheet::initWithTitle("", weak_from_this(), kCancel,
                                            {menuType_ == kMenuDelete ? kDelete : kReport});
  sheet->setTag(kFirstSheetTag);
  // Set before the sheet shows, because the sheet holds this handler only weakly; cleared when a
  // sheet dismisses without leading to the reason sheet.
  selfWhileShowing_ = shared_from_this();
  sheet->showInView(view_.lock());
}

void AnswerMoreMenuHandler::kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) {
  if (sheet.tag() == kFirstSheetTag) {
    // Index 0 is cancel and 1 the single action. Deletion asks at click time, while reporting
    // waits for the dismissal.
    if (buttonIndex == 1 && menuType_ == kMenuDelete) askToDelete();
    return;
  }
  if (sheet.tag() == kReasonSheetTag && buttonIndex >= 1) {
    // Button 0 is cancel, so button n picks reportReasons_[n - 1]; for example, button 2 reports
    // the second reason.
    const auto index = static_cast<std::size_t>(buttonIndex - 1);
    if (index >= reportReasons_.size()) return;
    auto service = AnswerService::getInstance();
    service->reportAnswerDelegate = std::static_pointer_cast<ReportAnswerDelegate>(shared_from_this());
    service->startReportAnswer(answer_, reportReasons_[index]);
  }
}

void AnswerMoreMenuHandler::kxActionSheetDidDismissWithButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) {
  // Whatever happens below, the handler lives to the end of this call.
  auto self = shared_from_this();
  if (sheet.tag() == kFirstSheetTag) {
    if (buttonIndex == 1 && menuType_ == kMenuReport) {
      // selfWhileShowing_ is left set on this path, keeping the handler alive while the reason
      // sheet shows.
      showReasonSheet();
      return;
    }
    // Cancel ends the flow; the delete action does not, since its alert carries the flow on.
    if (buttonIndex == 0) finish();
    selfWhileShowing_ = nullptr;
    return;
  }
  if (sheet.tag() == kReasonSheetTag) {
    if (buttonIndex == 0) finish();
    selfWhileShowing_ = nullptr;
  }
}

void AnswerMoreMenuHandler::showReasonSheet() {
  auto sheet = KXActionSheet::initWithTitle(kReasonSheetTitle, weak_from_this(), kCancel, reportReasons_);
  sheet->setTag(kReasonSheetTag);
  sheet->showInView(view_.lock());
}

void AnswerMoreMenuHandler::askToDelete() {
  if (!answer_) return;
  // Adopted and good answers are refused with an alert and no request, and finish is not called
  // here.
  if (answer_->isAdopted) {
    KXAlertView::initWithTitle(kAdoptedRefusal, "", kOkay)->show();
    return;
  }
  if (answer_->isGoodAnswer) {
    KXAlertView::initWithTitle(kGoodAnswerRefusal, "", kOkay)->show();
    return;
  }
  std::weak_ptr<AnswerMoreMenuHandler> weak = weak_from_this();
  // The alert's callback holds the handler weakly and acts only on button 1, the confirm button.
  KXAlertView::initWithTitle(kConfirmDelete, "", kCancel, kConfirmYes,
                             [weak](std::int64_t index) {
                               auto self = weak.lock();
                               if (self && index == 1) self->deleteConfirmed();
                             })
      ->show();
}

void AnswerMoreMenuHandler::deleteConfirmed() {
  if (answer_->answerId == 0) {
    // Never reached the server: it goes at once, without a request.
    auto self = shared_from_this();
    if (auto d = delegate_.lock()) d->answerMoreMenuHandlerDeletedAnswer(*this, answer_);
    finish();
    return;
  }
  auto service = AnswerService::getInstance();
  // Set as the delete delegate before the request starts, so the outcome reaches
  // didDeleteAnswerSuccess or didDeleteAnswerFail.
  service->deleteAnswerDelegate = std::static_pointer_cast<DeleteAnswerDelegate>(shared_from_this());
  service->startDeleteAnswer(answer_);
  auto loading = KXLoadingView::initWithTitle(kDeletingTitle);
  loading->show();
  loadingView_ = loading;
}

void AnswerMoreMenuHandler::dismissLoadingView() {
  // std::exchange empties the slot first, so a second call finds nothing to dismiss.
  if (auto loading = std::exchange(loadingView_, {}).lock()) loading->dismiss();
}

void AnswerMoreMenuHandler::finish() {
  if (auto d = delegate_.lock()) d->answerMoreMenuHandlerDidFinish(*this);
}

void AnswerMoreMenuHandler::didReportAnswerSuccess(const std::shared_ptr<UserAnswer>&) {
  // The opener lets go in the finish call; the rest of this call needs us.
  auto self = shared_from_this();
  if (auto d = delegate_.lock()) d->answerMoreMenuHandlerReportedAnswer(*this, answer_);
  KXToast::makeToast(kReportedToast, 0);
  finish();
}

void AnswerMoreMenuHandler::didReportAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>&) {
  // Kept alive for the same reason as on success: finish may make the opener let go.
  auto self = shared_from_this();
  KXAlertView::initWithTitle(detailOf(result), "", kOkay)->show();
  finish();
}

void AnswerMoreMenuHandler::didDeleteAnswerSuccess(const std::shared_ptr<UserAnswer>&) {
  auto self = shared_from_this();
  if (auto d = delegate_.lock()) d->answerMoreMenuHandlerDeletedAnswer(*this, answer_);
  dismissLoadingView();
  KXToast::makeToast(kDeletedToast, 0);
  finish();
}

void AnswerMoreMenuHandler::didDeleteAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>&) {
  auto self = shared_from_this();
  dismissLoadingView();
  KXAlertView::initWithTitle(detailOf(result), "", kOkay)->show();
  finish();
}

}  // namespace kelvo
