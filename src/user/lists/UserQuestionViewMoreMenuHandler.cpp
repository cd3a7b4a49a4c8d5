/*
 * Shows the more menu for one question as an action sheet over the kept view. It keeps the
 * question it was opened for, then hands that question to the weakly held delegate when the delete
 * button is chosen.
 */
#include "user/lists/UserQuestionViewMoreMenuHandler.h"

#include "kit/modal/KXActionSheet.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

std::shared_ptr<UserQuestionViewMoreMenuHandler> UserQuestionViewMoreMenuHandler::initWithView(
    const std::shared_ptr<UIView>& view, const std::shared_ptr<UserQuestionViewMoreMenuHandlerDelegate>& delegate) {
  auto handler = std::make_shared<UserQuestionViewMoreMenuHandler>();
  handler->bottomView_ = view;
  handler->delegate_ = delegate;
  return handler;
}

void UserQuestionViewMoreMenuHandler::showWithQuestion(const std::shared_ptr<UserQuestion>& question) {
  question_ = question;
  // weak_from_this requires the handler to be owned by a shared_ptr, as initWithView ensures.
  KXActionSheet::initWithTitle("", weak_from_this(), kCancelTitle, {kDeleteTitle})->showInView(bottomView_);
}

void UserQuestionViewMoreMenuHandler::kxActionSheetDidDismissWithButtonAtIndex(KXActionSheet&,
                                                                                std::int64_t buttonIndex) {
  // Only index 1 reaches the delegate; any other index returns here without a call.
  if (buttonIndex != 1) return;
  if (auto d = delegate_.lock()) d->userQuestionViewMoreMenuHandlerDeleteQuestion(*this, question_);
}

}  // namespace kelvo
