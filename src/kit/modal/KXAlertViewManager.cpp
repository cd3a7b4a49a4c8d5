#include "kit/modal/KXAlertViewManager.h"

#include <algorithm>

#include "kit/modal/KXAlertView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {

std::shared_ptr<KXAlertViewManager> KXAlertViewManager::shareManager() {
  static const auto manager = std::make_shared<KXAlertViewManager>();
  return manager;
}

void KXAlertViewManager::showAlertView(const std::shared_ptr<KXAlertView>& alertView) {
  if (!alertView) return;
  if (auto key = keyAlertView()) {
    if (key->alertWindow()) key->alertWindow()->setHidden(true);
    keyAlertView_.reset();
  }
  alertViewsStack_.push_back(alertView);
  keyAlertView_ = alertView;
  alertView->enterWindow();
  alertView->playShowingAnimation();
}

void KXAlertViewManager::dismissAlertView(const std::shared_ptr<KXAlertView>& alertView) {
  auto key = keyAlertView();
  if (!key || alertViewsStack_.empty() || !alertView) return;
  // Kept alive until the end of this step, whoever held it before.
  const std::shared_ptr<KXAlertView> closing = alertView;
  alertViewsStack_.erase(std::remove(alertViewsStack_.begin(), alertViewsStack_.end(), closing),
                         alertViewsStack_.end());
  if (closing != key) {
    // Hidden since a newer alert opened, and not shown again.
    closing->leaveWindow();
    return;
  }
  if (alertViewsStack_.empty()) {
    keyAlertView_.reset();
    closing->removeWithAnimation(true);
    return;
  }
  closing->removeWithAnimation(false);
  auto below = alertViewsStack_.back();
  keyAlertView_ = below;
  below->enterWindow();
  below->playShowingAnimation();
}

bool KXAlertViewManager::containsAlertView(const std::shared_ptr<const KXAlertView>& alertView) const {
  return std::any_of(alertViewsStack_.begin(), alertViewsStack_.end(),
                     [&](const std::shared_ptr<KXAlertView>& open) { return open == alertView; });
}

}  // namespace kelvo
