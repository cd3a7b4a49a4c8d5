// What the friend-inviting container asks of each of its tabs: the owner
// they push and present through (kept here for all of them), and (for the
// address-book and Weibo tabs) the call each time the tab is shown. Main
// thread.
#pragma once

#include <memory>

namespace kelvo {

class UIViewController;

class FriendInvitingPage {
 public:
  virtual ~FriendInvitingPage() = default;
  // Not retained: the container.
  void setOwnerViewController(const std::shared_ptr<UIViewController>& owner) { ownerViewController_ = owner; }
  std::shared_ptr<UIViewController> ownerViewController() const { return ownerViewController_.lock(); }
  // The tab was shown; the invite code tab is never told.
  virtual void loadData() {}

 private:
  std::weak_ptr<UIViewController> ownerViewController_;
};

}  // namespace kelvo
