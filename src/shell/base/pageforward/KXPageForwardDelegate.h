// What the page-forward registry hands its screens to: the one that shows
// them on the application's navigation controller. Held weakly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/base/ScreenTable.h"

namespace kelvo {

class UINavigationController;
class UITabBarController;
class UIViewController;

class KXPageForwardDelegate {
 public:
  virtual ~KXPageForwardDelegate() = default;
  // Shows `controller`: appear type 0 pushes (popping the top screen first
  // unless `keepLastPage`), 1 presents; others show nothing.
  virtual void pageForwardToController(const std::shared_ptr<UIViewController>& controller, bool anim,
                                       bool keepLastPage, std::int64_t appearType) = 0;
  virtual std::shared_ptr<UINavigationController> pageNavigationController() const = 0;
  virtual std::shared_ptr<UITabBarController> pageTabBarController() const = 0;
  // Optional; the registry never sends it.
  virtual void failPageForwardToController(const std::string& className, const ScreenTable::Arguments& args) {}
};

}  // namespace kelvo
