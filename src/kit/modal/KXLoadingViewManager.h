// The stack of open loading views, one per process: only the newest is
// visible; opening another hides it, and closing the visible one shows the
// one below again. The stack holds the open views. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "kit/modal/KXModalStack.h"

namespace kelvo {

class KXLoadingView;

class KXLoadingViewManager {
 public:
  // Made on first use.
  static std::shared_ptr<KXLoadingViewManager> shareManager();

  // Hides the visible view and shows `loadingView` over it.
  void showLoadingView(const std::shared_ptr<KXLoadingView>& loadingView);
  // Takes every entry of `loadingView` out. The visible view leaves the
  // screen and the one below shows again; a view hidden behind a newer one
  // only leaves the stack. Nothing when the stack is empty.
  void dismissLoadingView(const std::shared_ptr<KXLoadingView>& loadingView);
  bool containsLoadingView(const std::shared_ptr<const KXLoadingView>& loadingView) const;

  // Oldest first.
  const std::vector<std::shared_ptr<KXLoadingView>>& loadingViewStack() const { return stack_.views(); }
  // The visible view; null when none.
  std::shared_ptr<KXLoadingView> keyLoadingView() const { return stack_.key(); }

 private:
  KXModalStack<KXLoadingView> stack_;
};

}  // namespace kelvo
