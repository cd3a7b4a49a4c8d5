#include "discussion/screen/DiscussMoreMenuHandler.h"

#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/UIView.h"
#include "qa/legacy/AnswerService.h"
#include "qa/model/Discuss.h"

namespace kelvo {

namespace {

std::vector<std::string> discussReasons() {
  std::vector<std::string> reasons;
  const std::string path = Bundle::mainBundle()->pathForResource("ReportReasons", "plist");
  auto file = path.empty() ? Result<Value>(Value()) : PropertyList::readFile(path);
  if (!file.ok() || !file->is_object() || !file->contains("ReportDiscussReasons")) return reasons;
  for (const auto& item : (*file)["ReportDiscussReasons"]) {
    if (item.is_string()) reasons.push_back(item.get<std::string>());
  }
  return reasons;
}

}  // namespace

std::shared_ptr<DiscussMoreMenuHandler> DiscussMoreMenuHandler::handlerWithDiscuss(std::shared_ptr<Discuss> entry,
                                                                                   const std::shared_ptr<UIView>& view) {
  return std::shared_ptr<DiscussMoreMenuHandler>(new DiscussMoreMenuHandler(std::move(entry), view));
}

DiscussMoreMenuHandler::DiscussMoreMenuHandler(std::shared_ptr<Discuss> entry, const std::shared_ptr<UIView>& view)
    : discuss_(std::move(entry)), view_(view), reportReasons_(discussReasons()) {
  const bool mine = discuss_ && discuss_->inquirer && UserCenter::myUserCenter()->isMyself(*discuss_->inquirer);
  menuType_ = mine ? kMenuOwn : kMenuReport;
}

DiscussMoreMenuHandler::~DiscussMoreMenuHandler() {
  auto service = AnswerService::getInstance();
  service->cancelReportDiscuss(static_cast<const ReportDiscussDelegate*>(this));
  service->clearReportDiscussDelegate(this);
}

void DiscussMoreMenuHandler::show() {
  if (menuType_ == kMenuOwn) return;
  auto sheet = KXActionSheet::initWithTitle("", weak_from_this(), "取消", {"举报"});
  sheet->setTag(0);
  selfWhileShowing_ = shared_from_this();
  sheet->showInView(view_.lock());
}

void DiscussMoreMenuHandler::kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) {
  if (sheet.tag() != kReasonSheetTag || buttonIndex < 1) return;
  const auto index = static_cast<std::size_t>(buttonIndex - 1);
  if (index >= reportReasons_.size()) return;
  auto service = AnswerService::getInstance();
  service->reportDiscussDelegate = std::static_pointer_cast<ReportDiscussDelegate>(shared_from_this());
  service->startReportDiscuss(discuss_, reportReasons_[index]);
}

void DiscussMoreMenuHandler::kxActionSheetDidDismissWithButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) {
  auto self = shared_from_this();
  if (sheet.tag() != kReasonSheetTag && buttonIndex == 1) {
    auto reasons = KXActionSheet::initWithTitle("举报答案", weak_from_this(), "取消", reportReasons_);
    reasons->setTag(kReasonSheetTag);
    reasons->showInView(view_.lock());
    return;
  }
  if (buttonIndex == 0) {
    selfWhileShowing_ = nullptr;
    finish();
  }
  // A chosen reason: the report's result ends the flow.
}

void DiscussMoreMenuHandler::didReportDiscussSuccess(const std::shared_ptr<Discuss>& entry) {
  auto self = std::exchange(selfWhileShowing_, nullptr);
  if (auto d = delegate_.lock()) d->discussMoreMenuHandlerReportedDiscuss(*this, entry);
  KXToast::makeToast(kReportedToast, 0);
  finish();
}

void DiscussMoreMenuHandler::didReportDiscussFail(const AnswerServiceResult& result, const std::shared_ptr<Discuss>&) {
  auto self = std::exchange(selfWhileShowing_, nullptr);
  KXAlertView::initWithTitle(result && result->detail ? *result->detail : std::string(), "", "好的")->show();
  finish();
}

void DiscussMoreMenuHandler::finish() {
  if (auto d = delegate_.lock()) d->discussMoreMenuHandlerDidFinish(*this);
}

}  // namespace kelvo
