/*
 * Runs the report menu for one floor. showWithComment records the floor and shows a one-button
 * sheet tagged as the first sheet. When that sheet has finished closing on button 1, the shared
 * reason sheet opens over the reasons read at construction. A chosen reason then starts the
 * comment report through runReport, and the destructor stops any report still registered under
 * this handler.
 */
#include "community/screen/CommunityDetailCommentMenuHandler.h"

#include <utility>

#include "community/screen/CommunityReportFlow.h"
#include "community/service/ReportCommunityService.h"
#include "kit/modal/KXActionSheet.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

std::shared_ptr<CommunityDetailCommentMenuHandler> CommunityDetailCommentMenuHandler::handlerWithArticle(
    std::shared_ptr<CommunityArticle> article, const std::shared_ptr<UIView>& view) {
  return std::shared_ptr<CommunityDetailCommentMenuHandler>(
      new CommunityDetailCommentMenuHandler(std::move(article), view));
}

CommunityDetailCommentMenuHandler::CommunityDetailCommentMenuHandler(std::shared_ptr<CommunityArticle> article,
                                                                     const std::shared_ptr<UIView>& view)
    : article_(std::move(article)), view_(view), reportReasons_(community_report::readReasons()) {}

CommunityDetailCommentMenuHandler::~CommunityDetailCommentMenuHandler() {
  // Requests are stopped by this object's address, so only reports started by this handler are
  // cancelled.
  ReportCommunityService::getInstance()->stopReportCommunity(this);
}

void CommunityDetailCommentMenuHandler::showWithComment(const std::shared_ptr<CommunityComment>& comment) {
  selectedComment_ = comment;
  // The sheet gets a weak reference to the handler, so it does not keep the handler alive; the
  // thread screen holds it. The dismiss handler treats index 1 as the report button.
  auto sheet = KXActionSheet::initWithTitle("", weak_from_this(), community_report::kCancel, {kReport});
  sheet->setTag(community_report::kFirstSheetTag);
  sheet->showInView(view_.lock());
}

void CommunityDetailCommentMenuHandler::kxActionSheetDidDismissWithButtonAtIndex(KXActionSheet& sheet,
                                                                                 std::int64_t buttonIndex) {
  if (sheet.tag() == community_report::kFirstSheetTag) {
    // The reason sheet opens only from the dismiss callback, after the first sheet is gone, so the
    // two sheets never show together.
    if (buttonIndex == 1) community_report::showReasonSheet(kReasonTitle, weak_from_this(), reportReasons_, view_.lock());
    return;
  }
  // Reason buttons start at index 1. Button n picks reportReasons_[n - 1]; for example button 3
  // gives reason 2. Index 0 and any index past the list are dropped.
  if (sheet.tag() != community_report::kReasonSheetTag || buttonIndex < 1) return;
  const auto index = static_cast<std::size_t>(buttonIndex - 1);
  if (index >= reportReasons_.size()) return;
  // The closure holds a shared pointer to the handler and a copy of the reason. The handler and
  // its reason therefore outlive the sheet for as long as the request closure exists.
  auto self = shared_from_this();
  const std::string cause = reportReasons_[index];
  community_report::runReport(kReporting, [self, cause](community_report::ReportCompletion done) {
    // The article and selectedComment_ are read from the handler when the closure runs, not when
    // the reason was picked.
    ReportCommunityService::getInstance()->startReportCommunityComment(self->article_, self->selectedComment_, cause,
                                                                       self, std::move(done));
  });
}

}  // namespace kelvo
