#include "platform/uikit/UITabBarController.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Exception.h"
#include "platform/uikit/NSRange.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITabBarItem.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

UITabBarController::UITabBarController() : selectedIndex_(NSNotFound), tabBar_(UITabBar::create()) {}

UITabBarController::~UITabBarController() = default;

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const {
  return selectedIndex_ < tabs_.size() ? tabs_[selectedIndex_] : nullptr;
}

void UITabBarController::setViewControllers(Controllers controllers, bool animated) {
  (void)animated;
  for (auto it = controllers.begin(); it != controllers.end(); ++it) {
    if (!*it) throw Exception(kInvalidArgumentException, "A tab bar controller cannot hold a nil view controller");
    if (std::find(controllers.begin(), it, *it) != it) {
      throw Exception(kInvalidArgumentException, "All view controllers in a tab bar controller must be distinct");
    }
  }
  auto me = selfController();
  auto oldSelected = selectedViewController();
  const bool onScreen = isViewLoaded() && appearance() == Appearance::Appeared;
  auto newSelectedIndex = selectedIndex_ < controllers.size() ? selectedIndex_ : (controllers.empty() ? NSNotFound : 0);
  auto newSelected = newSelectedIndex == NSNotFound ? nullptr : controllers[newSelectedIndex];

  if (oldSelected != newSelected && onScreen && oldSelected) oldSelected->beginAppearanceTransition(false, false);
  for (auto& c : tabs_) {
    if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
      c->willMoveToParentViewController(nullptr);
      if (c->viewIfLoaded() && c->viewIfLoaded()->superview() == viewIfLoaded()) {
        c->viewIfLoaded()->removeFromSuperview();
      }
      c->removeFromParentViewController();
    }
  }
  auto old = std::exchange(tabs_, std::move(controllers));
  selectedIndex_ = newSelectedIndex;
  for (auto& c : tabs_) {
    if (std::find(old.begin(), old.end(), c) == old.end()) {
      addChildViewController(c);
      c->didMoveToParentViewController(me);
    }
  }
  syncBar();
  if (oldSelected == newSelected || !onScreen) {
    if (oldSelected) oldSelected->endAppearanceTransition();
    if (onScreen) installSelectedView();
    return;
  }
  installSelectedView();
  if (newSelected) newSelected->beginAppearanceTransition(true, false);
  if (oldSelected) oldSelected->endAppearanceTransition();
  if (newSelected) newSelected->endAppearanceTransition();
}

void UITabBarController::setSelectedIndex(std::size_t index) {
  if (index >= tabs_.size()) return;
  select(index);
}

void UITabBarController::setSelectedViewController(const std::shared_ptr<UIViewController>& controller) {
  auto it = std::find(tabs_.begin(), tabs_.end(), controller);
  if (it == tabs_.end()) return;
  select(static_cast<std::size_t>(it - tabs_.begin()));
}

void UITabBarController::select(std::size_t index) {
  if (index == selectedIndex_) return;
  auto keep = selfController();
  auto oldSelected = selectedViewController();
  auto newSelected = tabs_[index];
  const bool onScreen = isViewLoaded() && appearance() == Appearance::Appeared;
  selectedIndex_ = index;
  tabBar_->setSelectedItem(newSelected->tabBarItem());
  if (!onScreen) {
    if (oldSelected && oldSelected->viewIfLoaded() && oldSelected->viewIfLoaded()->superview() == viewIfLoaded()) {
      oldSelected->viewIfLoaded()->removeFromSuperview();
    }
    return;
  }
  if (oldSelected) oldSelected->beginAppearanceTransition(false, false);
  installSelectedView();
  newSelected->beginAppearanceTransition(true, false);
  if (oldSelected) oldSelected->endAppearanceTransition();
  newSelected->endAppearanceTransition();
}

void UITabBarController::tabBarDidSelectItem(UITabBar& bar, UITabBarItem& item) {
  (void)bar;
  auto keep = selfController();
  auto it = std::find_if(tabs_.begin(), tabs_.end(), [&](auto& c) { return c->tabBarItem().get() == &item; });
  if (it == tabs_.end()) return;
  auto chosen = *it;
  if (auto d = delegate(); d && !d->tabBarControllerShouldSelectViewController(*this, *chosen)) {
    // Refused: the bar goes back to the tab that stays selected.
    if (auto selected = selectedViewController()) tabBar_->setSelectedItem(selected->tabBarItem());
    return;
  }
  select(static_cast<std::size_t>(it - tabs_.begin()));
  if (auto d = delegate()) d->tabBarControllerDidSelectViewController(*this, *chosen);
}

void UITabBarController::syncBar() {
  UITabBar::Items items;
  for (auto& c : tabs_) items.push_back(c->tabBarItem());
  tabBar_->setItems(std::move(items));
  auto selected = selectedViewController();
  tabBar_->setSelectedItem(selected ? selected->tabBarItem() : nullptr);
}

void UITabBarController::loadView() {
  auto view = UIView::create(UIScreen::mainScreen()->bounds());
  view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setView(view);
  const CGSize size = view->bounds().size;
  tabBar_->setFrame(CGRectMake(0, size.height - UITabBar::kHeight, size.width, UITabBar::kHeight));
  view->addSubview(tabBar_);
  tabBar_->setDelegate(sharedFromThisAs<UITabBarController>());
}

std::vector<std::shared_ptr<UIViewController>> UITabBarController::childViewControllersForAppearance() const {
  if (auto selected = selectedViewController()) return {selected};
  return {};
}

void UITabBarController::willForwardAppearance(bool appearing) {
  if (appearing) installSelectedView();
}

void UITabBarController::installSelectedView() {
  const auto& view = viewIfLoaded();
  auto selected = selectedViewController();
  if (!view) return;
  for (const auto& c : tabs_) {
    if (c != selected && c->viewIfLoaded() && c->viewIfLoaded()->superview() == view) {
      c->viewIfLoaded()->removeFromSuperview();
    }
  }
  if (!selected) return;
  const auto& selectedView = selected->view();
  if (!selectedView || selectedView->superview() == view) return;
  selectedView->setFrame(view->bounds());
  selectedView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  view->insertSubviewBelow(selectedView, tabBar_);
}

}  // namespace kelvo
