/*
 * Each call is passed to one KXModalStack, which holds the open alerts and decides which one
 * shows. The manager adds only the one instance for the whole process.
 */
#include "kit/modal/KXAlertViewManager.h"

#include "kit/modal/KXAlertView.h"

namespace kelvo {

std::shared_ptr<KXAlertViewManager> KXAlertViewManager::shareManager() {
  // The function-local static is built on the first call; every later call returns the same
  // manager.
  static const auto manager = std::make_shared<KXAlertViewManager>();
  return manager;
}

void KXAlertViewManager::showAlertView(const std::shared_ptr<KXAlertView>& alertView) { stack_.show(alertView); }

void KXAlertViewManager::dismissAlertView(const std::shared_ptr<KXAlertView>& alertView) {
  stack_.dismiss(alertView);
}

bool KXAlertViewManager::containsAlertView(const std::shared_ptr<const KXAlertView>& alertView) const {
  // Matching by raw pointer lets a const handle be compared against the stack's non-const entries.
  return stack_.contains(alertView.get());
}

}  // namespace kelvo
