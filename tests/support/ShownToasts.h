// How many toasts show `text` right now: labels of that text anywhere in a
// shown window at the status-bar level, where toasts are laid.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo::testing {

inline std::size_t toastsSaying(const std::string& text) {
  std::size_t count = 0;
  for (const auto& w : UIApplication::sharedApplication()->windows()) {
    if (w->windowLevel() != UIWindowLevelStatusBar || w->isHidden()) continue;
    std::vector<std::shared_ptr<UIView>> views{w};
    while (!views.empty()) {
      auto v = views.back();
      views.pop_back();
      if (auto label = std::dynamic_pointer_cast<UILabel>(v); label && label->text() == text) ++count;
      for (const auto& s : v->subviews()) views.push_back(s);
    }
  }
  return count;
}

}  // namespace kelvo::testing
