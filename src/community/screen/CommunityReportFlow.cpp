#include "community/screen/CommunityReportFlow.h"

#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace kelvo::community_report {

std::vector<std::string> readReasons() {
  std::vector<std::string> reasons;
  const std::string path = Bundle::mainBundle()->pathForResource(kReasonsFile, "plist");
  if (path.empty()) return reasons;
  auto file = PropertyList::readFile(path);
  if (!file.ok() || !file->is_object() || !file->contains(kReasonsKey)) return reasons;
  const Value& list = (*file)[kReasonsKey];
  if (!list.is_array()) return reasons;
  for (const auto& item : list) {
    if (item.is_string()) reasons.push_back(item.get<std::string>());
  }
  return reasons;
}

void showReasonSheet(const std::string& title, const std::weak_ptr<KXActionSheetDelegate>& delegate,
                     const std::vector<std::string>& reasons, const std::shared_ptr<UIView>& view) {
  auto sheet = KXActionSheet::initWithTitle(title, delegate, kCancel, reasons);
  sheet->setTag(kReasonSheetTag);
  sheet->showInView(view);
}

void runReport(const std::string& waitingTitle, const std::function<void(ReportCompletion)>& start) {
  auto loading = KXLoadingView::initWithTitle(waitingTitle);
  loading->show();
  std::weak_ptr<KXLoadingView> weakLoading = loading;
  start([weakLoading](const std::shared_ptr<ServiceResultObject>& result) {
    if (auto l = weakLoading.lock()) l->dismiss();
    if (result && result->success()) {
      KXToast::makeToast(kThanks, 0);
    } else {
      KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
    }
  });
}

}  // namespace kelvo::community_report
