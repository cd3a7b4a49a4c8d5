/*
 * Each call is passed to one KXModalStack of loading views, which holds the open views and picks
 * the visible one. The manager supplies only the single shared instance.
 */
#include "kit/modal/KXLoadingViewManager.h"

#include "kit/modal/KXLoadingView.h"

namespace kelvo {

std::shared_ptr<KXLoadingViewManager> KXLoadingViewManager::shareManager() {
  // Built on the first call; every caller then shares it.
  static const auto manager = std::make_shared<KXLoadingViewManager>();
  return manager;
}

void KXLoadingViewManager::showLoadingView(const std::shared_ptr<KXLoadingView>& loadingView) {
  stack_.show(loadingView);
}

void KXLoadingViewManager::dismissLoadingView(const std::shared_ptr<KXLoadingView>& loadingView) {
  stack_.dismiss(loadingView);
}

bool KXLoadingViewManager::containsLoadingView(const std::shared_ptr<const KXLoadingView>& loadingView) const {
  // Compares raw pointers, so KXLoadingView::isVisible can ask with a const handle.
  return stack_.contains(loadingView.get());
}

}  // namespace kelvo
