/*
 * Builds the thread screen's more menu on top of the list menu. show picks the button order by
 * ownership and asks the detail delegate for the filter entry's title. Clicks are routed by index
 * as the sheet closes. The report entry is acted on only after the sheet has dismissed: it opens
 * the reason sheet, whose choice starts the article report. The detail delegate is found by
 * casting the base's delegate, so each call to it is skipped when that cast gives null.
 */
#include "community/screen/CommunityDetailMoreMenuHandler.h"

#include <utility>

#include "community/model/CommunityArticle.h"
#include "community/screen/CommunityReportFlow.h"
#include "community/service/ReportCommunityService.h"
#include "kit/modal/KXActionSheet.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

std::shared_ptr<CommunityDetailMoreMenuHandler> CommunityDetailMoreMenuHandler::handlerWithArticle(
    std::shared_ptr<CommunityArticle> article, const std::shared_ptr<UIView>& view) {
  return std::shared_ptr<CommunityDetailMoreMenuHandler>(new CommunityDetailMoreMenuHandler(std::move(article), view));
}

CommunityDetailMoreMenuHandler::~CommunityDetailMoreMenuHandler() {
  ReportCommunityService::getInstance()->stopReportCommunity(this);
}

std::shared_ptr<CommunityDetailMoreMenuHandlerDelegate> CommunityDetailMoreMenuHandler::detailDelegate() const {
  // The cast gives null when the delegate is gone or does not implement the detail interface.
  // Every caller checks for that before calling.
  return std::dynamic_pointer_cast<CommunityDetailMoreMenuHandlerDelegate>(delegate());
}

// Cancel takes index 0, so the buttons count from 1. One's own thread has five buttons, which puts
// the report at 5; anyone else's thread has four, which puts it at 4.
std::int64_t CommunityDetailMoreMenuHandler::reportIndex() const { return isOwnArticle() ? 5 : 4; }

void CommunityDetailMoreMenuHandler::show() {
  // The reasons are read at the first show and kept. If a read comes back empty, it is repeated at
  // the next show.
  if (reportReasons_.empty()) reportReasons_ = community_report::readReasons();
  auto d = detailDelegate();
  // The entry names the action that toggles the view: while the author-only view is on, it offers
  // to show all floors. With no detail delegate the view counts as off.
  const char* filter = d && d->communityDetailMoreMenuHandlerShouldFilter(*this) ? kFilterOff : kFilterOn;
  std::vector<std::string> buttons = isOwnArticle()
                                         ? std::vector<std::string>{kDelete, kShare, filter, kJumpFloor, kReportArticle}
                                         : std::vector<std::string>{filter, kShare, kJumpFloor, kReportArticle};
  auto sheet = KXActionSheet::initWithTitle("", weak_from_this(), kCancel, std::move(buttons));
  sheet->setTag(community_report::kFirstSheetTag);
  sheet->showInView(view());
}

void CommunityDetailMoreMenuHandler::kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet,
                                                                       std::int64_t buttonIndex) {
  // Clicks on the reason sheet are ignored here; its choice is handled in the dismiss callback.
  if (sheet.tag() != community_report::kFirstSheetTag) return;
  if (isOwnArticle()) {
    switch (buttonIndex) {
      case 0:
      case 1:
        // Cancel and delete go to the list menu's own handling.
        CommunityListMoreMenuHandler::kxActionSheetClickedButtonAtIndex(sheet, buttonIndex);
        break;
      case 2:
        didNeedShare();
        break;
      case 3:
        didSelectFilter();
        break;
      // The report index falls through to default on both branches; it is acted on only after the
      // sheet dismisses.
      case 4:
        didSelectJumpFloor();
        break;
      default:
        break;
    }
    return;
  }
  switch (buttonIndex) {
    case 0:
      // On someone else's thread, index 0 is cancel.
      dismiss();
      break;
    case 1:
      didSelectFilter();
      break;
    case 2:
      didNeedShare();
      break;
    case 3:
      didSelectJumpFloor();
      break;
    default:
      break;
  }
}

void CommunityDetailMoreMenuHandler::kxActionSheetDidDismissWithButtonAtIndex(KXActionSheet& sheet,
                                                                              std::int64_t buttonIndex) {
  if (sheet.tag() == community_report::kFirstSheetTag) {
    // Only now: two sheets never show together.
    if (buttonIndex == reportIndex()) didReportArticle();
    return;
  }
  // As in the floor menu, reason button n picks reason n - 1, and any out-of-range index is
  // dropped.
  if (sheet.tag() != community_report::kReasonSheetTag || buttonIndex < 1) return;
  const auto index = static_cast<std::size_t>(buttonIndex - 1);
  if (index >= reportReasons_.size()) return;
  // shared_from_this comes from the base type; the cast gives the detail type, which the closure
  // keeps alive until the request finishes.
  auto self = std::static_pointer_cast<CommunityDetailMoreMenuHandler>(shared_from_this());
  const std::string cause = reportReasons_[index];
  community_report::runReport(kReporting, [self, cause](community_report::ReportCompletion done) {
    ReportCommunityService::getInstance()->startReportCommunityArticle(self->article(), cause, self,
                                                                       std::move(done));
  });
}

void CommunityDetailMoreMenuHandler::didSelectFilter() {
  if (auto d = detailDelegate()) d->communityDetailMoreMenuHandlerDidSelectFilter(*this);
  // The delegate flips the view first; the menu is dismissed after that.
  dismiss();
}

void CommunityDetailMoreMenuHandler::didNeedShare() {
  if (auto d = detailDelegate()) d->communityDetailMoreMenuHandlerNeedShare(*this);
  dismiss();
}

void CommunityDetailMoreMenuHandler::didSelectJumpFloor() {
  // Unlike filter and share, this makes no dismiss call; the delegate shows the jump bar.
  if (auto d = detailDelegate()) d->communityDetailMoreMenuHandlerDidSelectJumpFloor(*this);
}

void CommunityDetailMoreMenuHandler::didReportArticle() {
  // The reason sheet takes the report entry's own text as its title.
  community_report::showReasonSheet(kReportArticle, weak_from_this(), reportReasons_, view());
}

}  // namespace kelvo
