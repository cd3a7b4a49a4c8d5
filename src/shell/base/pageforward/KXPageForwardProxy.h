// The page-forward delegate of the application: shows the registry's
// screens on the main navigation controller. Made and owned by the
// controller manager; the controllers it knows are not retained.
#pragma once

#include <memory>

#include "shell/base/pageforward/KXPageForwardDelegate.h"

namespace kelvo {

class KXPageForwardProxy : public KXPageForwardDelegate {
 public:
  void setPageNavigationController(const std::shared_ptr<UINavigationController>& controller) {
    navigationController_ = controller;
  }
  void setPageTabBarController(const std::shared_ptr<UITabBarController>& controller) {
    tabBarController_ = controller;
  }
  std::shared_ptr<UINavigationController> pageNavigationController() const override {
    return navigationController_.lock();
  }
  std::shared_ptr<UITabBarController> pageTabBarController() const override { return tabBarController_.lock(); }

  // Appear type 1: presented from the navigation controller; 0: pushed on
  // it, after popping the top screen without animation unless
  // `keepLastPage`; any other type (or no navigation controller): nothing.
  void pageForwardToController(const std::shared_ptr<UIViewController>& controller, bool anim, bool keepLastPage,
                               std::int64_t appearType) override;

 private:
  std::weak_ptr<UINavigationController> navigationController_;
  std::weak_ptr<UITabBarController> tabBarController_;
};

}  // namespace kelvo
