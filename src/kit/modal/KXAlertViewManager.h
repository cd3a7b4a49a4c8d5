// The stack of open alerts, one per process: only the newest alert is
// visible; opening another hides it, and closing the visible one shows the
// one below again. The stack holds the open alerts, so a caller may let go
// of an alert once it has shown it. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "kit/modal/KXModalStack.h"

namespace kelvo {

class KXAlertView;

class KXAlertViewManager {
 public:
  // Made on first use.
  static std::shared_ptr<KXAlertViewManager> shareManager();

  // Hides the visible alert and shows `alertView` over it with the pop-in.
  void showAlertView(const std::shared_ptr<KXAlertView>& alertView);
  // Closes `alertView`. The visible alert goes away (faded when it was the
  // last, at once otherwise, the one below popping in again); an alert
  // hidden behind a newer one only leaves the stack. Nothing when the
  // stack is empty.
  void dismissAlertView(const std::shared_ptr<KXAlertView>& alertView);
  bool containsAlertView(const std::shared_ptr<const KXAlertView>& alertView) const;

  // Oldest first.
  const std::vector<std::shared_ptr<KXAlertView>>& alertViewsStack() const { return stack_.views(); }
  // The visible alert; null when none.
  std::shared_ptr<KXAlertView> keyAlertView() const { return stack_.key(); }

 private:
  KXModalStack<KXAlertView> stack_;
};

}  // namespace kelvo
