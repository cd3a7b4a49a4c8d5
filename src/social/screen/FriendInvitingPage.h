// What the friend-inviting container asks of each of its tabs: the owner
// they push and present through, and (for the address-book and Weibo tabs)
// the call each time the tab is shown. Main thread.
#pragma once

#include <memory>

namespace kelvo {

class UIViewController;

class FriendInvitingPage {
 public:
  virtual ~FriendInvitingPage() = default;
  // Not retained: the container.
  virtual void setOwnerViewController(const std::shared_ptr<UIViewController>& owner) = 0;
  // The tab was shown; the invite code tab is never told.
  virtual void loadData() {}
};

}  // namespace kelvo
