/*
 * Builds the header and footer for one scroll view and ties their begin and all-loaded blocks to
 * the manager's own blocks through weak references, so the views never keep the manager alive. The
 * screen forwards its scroll delegate calls here. Each call is passed to a view only while the
 * other view is not running, with both states read once before either view is called. endRefresh
 * closes whatever a pull opened.
 */
#include "kit/refresh/KXRefreshViewManager.h"

#include "kit/refresh/KXRefreshFooterView.h"
#include "kit/refresh/KXRefreshHeaderView.h"
#include "platform/uikit/UIScrollView.h"

namespace kelvo {

std::shared_ptr<KXRefreshViewManager> KXRefreshViewManager::initWithScrollView(
    const std::shared_ptr<UIScrollView>& scrollView, int refreshStyle) {
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<KXRefreshViewManager> manager(new KXRefreshViewManager());
  manager->scrollView_ = scrollView;
  std::weak_ptr<KXRefreshViewManager> weak = manager;
  // Styles 1 and 3 add the header; styles 2 and 3 add the footer.
  if (refreshStyle == kStyleHeader || refreshStyle == kStyleBoth) {
    manager->refreshHeaderView_ = KXRefreshBaseView::initWithScrollView<KXRefreshHeaderView>(scrollView);
    manager->refreshHeaderView_->setBeginBlock([weak](KXRefreshBaseView&) {
      auto m = weak.lock();
      if (m && m->headerBeginBlock_) m->headerBeginBlock_(*m);
    });
  }
  if (refreshStyle == kStyleFooter || refreshStyle == kStyleBoth) {
    manager->refreshFooterView_ = KXRefreshBaseView::initWithScrollView<KXRefreshFooterView>(scrollView);
    manager->refreshFooterView_->setBeginBlock([weak](KXRefreshBaseView&) {
      auto m = weak.lock();
      if (m && m->footerBeginBlock_) m->footerBeginBlock_(*m);
    });
    manager->refreshFooterView_->setIsAllLoadedBlock([weak](KXRefreshBaseView&) {
      auto m = weak.lock();
      // Without the manager or its block, the footer counts as not all loaded.
      return m && m->isAllLoadedBlock_ ? m->isAllLoadedBlock_(*m) : false;
    });
  }
  return manager;
}

KXRefreshViewManager::~KXRefreshViewManager() {
  // Clearing the scroll view makes the views' scroll-driven methods return at once. Dropping the
  // blocks removes the closures that lead back to the manager.
  if (refreshHeaderView_) {
    refreshHeaderView_->setScrollView(nullptr);
    refreshHeaderView_->setBeginBlock(nullptr);
  }
  if (refreshFooterView_) {
    refreshFooterView_->setScrollView(nullptr);
    refreshFooterView_->setBeginBlock(nullptr);
    refreshFooterView_->setIsAllLoadedBlock(nullptr);
  }
}

bool KXRefreshViewManager::isRefreshing() const { return refreshHeaderView_ && refreshHeaderView_->isRefreshing(); }

bool KXRefreshViewManager::isLoading() const { return refreshFooterView_ && refreshFooterView_->isRefreshing(); }

bool KXRefreshViewManager::canBeginRefresh() const { return !isRefreshing() && !isLoading(); }

void KXRefreshViewManager::beginRefresh() {
  if (canBeginRefresh() && refreshHeaderView_) refreshHeaderView_->beginRefresh();
}

void KXRefreshViewManager::endRefresh() {
  // The header is ended only while refreshing, since its end also scrolls to the top and changes
  // the picture. The footer is always ended, so it asks the all-loaded block again and restores
  // the inset.
  if (refreshHeaderView_ && refreshHeaderView_->isRefreshing()) refreshHeaderView_->endRefresh();
  if (refreshFooterView_) refreshFooterView_->endRefresh();
}

void KXRefreshViewManager::scrollViewDidScroll() {
  // A refresh and a load each shut out the other view. Both flags are read before either view is
  // called, so both views see the state from before this event.
  const bool refreshing = isRefreshing(), loading = isLoading();
  if (refreshHeaderView_ && !loading) refreshHeaderView_->scrollViewDidScroll();
  if (refreshFooterView_ && !refreshing) refreshFooterView_->scrollViewDidScroll();
}

void KXRefreshViewManager::scrollViewDidEndDragging() {
  const bool refreshing = isRefreshing(), loading = isLoading();
  if (refreshHeaderView_ && !loading) refreshHeaderView_->scrollViewDidEndDragging();
  // The footer gets the end of a drag only while neither a refresh nor a load runs.
  if (refreshFooterView_ && !loading && !refreshing) refreshFooterView_->scrollViewDidEndDragging();
}

void KXRefreshViewManager::scrollViewWillEndDraggingWithVelocity(CGPoint velocity, CGPoint& targetContentOffset) {
  const bool refreshing = isRefreshing(), loading = isLoading();
  if (refreshHeaderView_ && !loading) refreshHeaderView_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
  if (refreshFooterView_ && !refreshing) {
    refreshFooterView_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
  }
}

void KXRefreshViewManager::adjustFrame(CGFloat keyboardHeight) {
  // Only the footer depends on the keyboard; without a footer this does nothing.
  if (refreshFooterView_) refreshFooterView_->adjustFrame(keyboardHeight);
}

}  // namespace kelvo
