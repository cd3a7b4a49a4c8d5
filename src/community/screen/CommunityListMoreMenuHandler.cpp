/*
 * Offers a delete menu for the logged-in user's own topic and carries the deletion through. An
 * action sheet leads to a two-button confirmation, then to the service request with a loading
 * view, then to the delegate's callbacks. The sheet and the alert hold the handler only weakly,
 * while the request holds it until the reply. Cancelling the sheet, cancelling the confirmation
 * and every reply end in dismiss(), which tells the delegate the menu is finished.
 */
#include "community/screen/CommunityListMoreMenuHandler.h"

#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "community/model/CommunityArticle.h"
#include "community/service/CommunityControlService.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

std::shared_ptr<CommunityListMoreMenuHandler> CommunityListMoreMenuHandler::handlerWithArticle(
    std::shared_ptr<CommunityArticle> article, const std::shared_ptr<UIView>& view) {
  // Plain new is used because the constructor is protected, and std::make_shared could not reach
  // it.
  return std::shared_ptr<CommunityListMoreMenuHandler>(new CommunityListMoreMenuHandler(std::move(article), view));
}

CommunityListMoreMenuHandler::CommunityListMoreMenuHandler(std::shared_ptr<CommunityArticle> article,
                                                           const std::shared_ptr<UIView>& view)
    : article_(std::move(article)), view_(view) {}

CommunityListMoreMenuHandler::~CommunityListMoreMenuHandler() = default;

bool CommunityListMoreMenuHandler::isOwnArticle() const {
  // A missing topic or a missing author counts as not the user's own, so show() then does nothing.
  return article_ && article_->user() && UserCenter::myUserCenter()->isMyself(*article_->user());
}

void CommunityListMoreMenuHandler::show() {
  if (!isOwnArticle()) return;
  // The sheet gets the handler only weakly, so the opener's reference is what keeps the handler
  // alive while the sheet is up.
  auto sheet = KXActionSheet::initWithTitle("", weak_from_this(), kCancel, {kDelete});
  sheet->showInView(view_.lock());
}

void CommunityListMoreMenuHandler::dismiss() {
  if (auto d = delegate_.lock()) d->communityListMoreMenuHandlerDidFinish(*this);
}

void CommunityListMoreMenuHandler::kxActionSheetClickedButtonAtIndex(KXActionSheet&, std::int64_t buttonIndex) {
  // Any other index does nothing, and no finished call follows it.
  if (buttonIndex == 1) {
    confirmDeletion();
  } else if (buttonIndex == 0) {
    dismiss();
  }
}

void CommunityListMoreMenuHandler::confirmDeletion() {
  std::weak_ptr<CommunityListMoreMenuHandler> weak = weak_from_this();
  // If the handler is gone by the time the alert is answered, the weak capture makes the answer do
  // nothing.
  KXAlertView::initWithTitle(kConfirmTitle, "", kConfirmCancel, kConfirmOkay, [weak](std::int64_t index) {
    auto me = weak.lock();
    if (!me) return;
    if (index == 1) {
      me->startDeleteCommunityArticle();
    } else {
      me->dismiss();
    }
  })->show();
}

void CommunityListMoreMenuHandler::startDeleteCommunityArticle() {
  auto loading = KXLoadingView::initWithTitle("");
  loading->show();
  // The loading view is held weakly, so a view that is already gone is skipped rather than kept
  // alive by the request.
  std::weak_ptr<KXLoadingView> weakLoading = loading;
  // The request keeps the handler (strongly captured) until its reply: the
  // opener may let the menu go while the deletion runs.
  auto self = shared_from_this();
  CommunityControlService::getInstance()->startDeleteCommunityArticle(
      article_, self, [self, weakLoading](const std::shared_ptr<ServiceResultObject>& result) {
        if (auto l = weakLoading.lock()) l->dismiss();
        if (result && result->success()) {
          // The article passed on is the one the handler was made with, not one taken from the
          // reply.
          if (auto d = self->delegate_.lock()) d->communityListMoreMenuHandlerDidDeleteCommunityArticle(*self, self->article_);
        } else {
          // On failure the alert shows the server's detail, or an empty title when there is no
          // result or no detail.
          KXAlertView::initWithTitle(result && result->detail ? *result->detail : std::string(), "", kFailureButton)
              ->show();
        }
        // This runs after the deletion callback or the failure alert, so the delegate hears of a
        // deletion before it hears "finished".
        self->dismiss();
      });
}

}  // namespace kelvo
