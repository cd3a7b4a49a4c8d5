// Gives a list's scroll view a pull-down header, a pull-up footer or both,
// routes the scroll view's drag events to them so that a refresh and a load
// never run at once, and ends what a pull started when the screen says its
// request is over. Owned by its screen, which forwards its scroll view's
// delegate calls; on release it detaches both views and drops its blocks.
// Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class KXRefreshFooterView;
class KXRefreshHeaderView;
class UIScrollView;

class KXRefreshViewManager : public std::enable_shared_from_this<KXRefreshViewManager> {
 public:
  // Styles: header only, footer only, both; any other value adds nothing.
  static constexpr int kStyleHeader = 1;
  static constexpr int kStyleFooter = 2;
  static constexpr int kStyleBoth = 3;

  using BeginBlock = std::function<void(KXRefreshViewManager& manager)>;
  using AllLoadedBlock = std::function<bool(KXRefreshViewManager& manager)>;

  static std::shared_ptr<KXRefreshViewManager> initWithScrollView(const std::shared_ptr<UIScrollView>& scrollView,
                                                                  int refreshStyle);
  // Header and footer over `scrollView` for a paged list screen: a pull down
  // runs the owner's `refresh`, a pull up its `more`, and the footer asks
  // its `allLoaded`; none of them does anything once the owner has gone.
  template <typename Owner>
  static std::shared_ptr<KXRefreshViewManager> initForPagedList(const std::shared_ptr<UIScrollView>& scrollView,
                                                                const std::weak_ptr<Owner>& owner,
                                                                void (Owner::*refresh)(), void (Owner::*more)(),
                                                                bool (Owner::*allLoaded)() const) {
    auto manager = initWithScrollView(scrollView, kStyleBoth);
    manager->setHeaderBeginBlock([owner, refresh](KXRefreshViewManager&) {
      if (auto me = owner.lock()) ((*me).*refresh)();
    });
    manager->setFooterBeginBlock([owner, more](KXRefreshViewManager&) {
      if (auto me = owner.lock()) ((*me).*more)();
    });
    manager->setIsAllLoadedBlock([owner, allLoaded](KXRefreshViewManager&) {
      auto me = owner.lock();
      return me && ((*me).*allLoaded)();
    });
    return manager;
  }
  ~KXRefreshViewManager();
  KXRefreshViewManager(const KXRefreshViewManager&) = delete;
  KXRefreshViewManager& operator=(const KXRefreshViewManager&) = delete;

  // What to request when a refresh or a load starts.
  void setHeaderBeginBlock(BeginBlock block) { headerBeginBlock_ = std::move(block); }
  void setFooterBeginBlock(BeginBlock block) { footerBeginBlock_ = std::move(block); }
  // Asked when a load ends: YES shows "没有更多" until a later end finds NO.
  void setIsAllLoadedBlock(AllLoadedBlock block) { isAllLoadedBlock_ = std::move(block); }

  void scrollViewDidScroll();
  void scrollViewDidEndDragging();
  void scrollViewWillEndDraggingWithVelocity(CGPoint velocity, CGPoint& targetContentOffset);

  // Neither a refresh nor a load runs.
  bool canBeginRefresh() const;
  // Opens the list and runs the header's begin block, when canBeginRefresh.
  void beginRefresh();
  // The request a pull started has ended, with or without success.
  void endRefresh();
  bool isRefreshing() const;
  bool isLoading() const;
  // Places the footer above a keyboard of that height (points).
  void adjustFrame(CGFloat keyboardHeight);

  const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<KXRefreshHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
  const std::shared_ptr<KXRefreshFooterView>& refreshFooterView() const { return refreshFooterView_; }

 private:
  KXRefreshViewManager() = default;

  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<KXRefreshHeaderView> refreshHeaderView_;
  std::shared_ptr<KXRefreshFooterView> refreshFooterView_;
  BeginBlock headerBeginBlock_;
  BeginBlock footerBeginBlock_;
  AllLoadedBlock isAllLoadedBlock_;
};

}  // namespace kelvo
