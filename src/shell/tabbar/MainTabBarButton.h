// What the tab bar asks of its buttons of either kind: the page id, the
// unread badge and the red point (which only ordinary tab buttons have).
#pragma once

#include <cstdint>

#include "platform/uikit/UIButton.h"

namespace kelvo {

class MainTabBarButton : public UIButton {
 public:
  std::int64_t pageID() const { return pageID_; }
  void setPageID(std::int64_t pageID) { pageID_ = pageID; }

  // 0 hides the badge.
  virtual void updateBadge(std::uint64_t count) = 0;
  virtual void showRedPoint() {}
  virtual void hideRedPoint() {}

 private:
  std::int64_t pageID_ = 0;
};

}  // namespace kelvo
