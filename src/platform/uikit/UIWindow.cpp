#include "platform/uikit/UIWindow.h"

#include <utility>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIEventDispatcher.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

namespace {

// The controllers a window shows: its root, or what covers it.
std::vector<std::shared_ptr<UIViewController>> shownControllers(const std::shared_ptr<UIViewController>& root) {
  std::vector<std::shared_ptr<UIViewController>> shown;
  if (!root) return shown;
  shown.push_back(root);
  for (auto p = root->presentedViewController(); p; p = p->presentedViewController()) {
    if (p->presentationCoversPresenter()) shown.clear();
    shown.push_back(p);
  }
  return shown;
}

}  // namespace

std::shared_ptr<UIWindow> UIWindow::create() { return make<UIWindow>(UIScreen::mainScreen()->bounds()); }

void UIWindow::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // Windows start hidden; this is not a change anybody hears of.
  UIView::setHidden(true);
  auto me = sharedFromThisAs<UIWindow>();
  setWindowOfTree(me);
  UIApplication::sharedApplication()->addWindow(me);
}

bool UIWindow::isKeyWindow() const { return UIApplication::sharedApplication()->keyWindow().get() == this; }

void UIWindow::makeKeyWindow() { UIApplication::sharedApplication()->makeKey(sharedFromThisAs<UIWindow>()); }

void UIWindow::makeKeyAndVisible() {
  auto keep = sharedFromThisAs<UIWindow>();
  if (isHidden()) {
    setHidden(false);
  } else {
    // Already visible: it still comes in front of its level.
    UIApplication::sharedApplication()->windowDidBecomeVisible(keep);
  }
  makeKeyWindow();
}

void UIWindow::becomeKeyWindow() { NotificationCenter::defaultCenter()->post(UIWindowDidBecomeKeyNotification, this); }

void UIWindow::resignKeyWindow() { NotificationCenter::defaultCenter()->post(UIWindowDidResignKeyNotification, this); }

void UIWindow::setHidden(bool hidden) {
  if (hidden == isHidden()) return;
  auto me = sharedFromThisAs<UIWindow>();
  auto app = UIApplication::sharedApplication();
  const auto shown = shownControllers(root_);
  if (!hidden) {
    UIView::setHidden(false);
    app->windowDidBecomeVisible(me);
    for (auto& c : shown) c->beginAppearanceTransition(true, false);
    for (auto& c : shown) c->endAppearanceTransition();
    NotificationCenter::defaultCenter()->post(UIWindowDidBecomeVisibleNotification, this);
    return;
  }
  for (auto& c : shown) c->beginAppearanceTransition(false, false);
  UIView::setHidden(true);
  for (auto& c : shown) c->endAppearanceTransition();
  app->windowDidBecomeHidden(me);
  NotificationCenter::defaultCenter()->post(UIWindowDidBecomeHiddenNotification, this);
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
  if (controller == root_) return;
  auto keep = sharedFromThisAs<UIWindow>();
  const bool visible = !isHidden();
  auto old = std::exchange(root_, std::move(controller));
  if (visible && old) old->beginAppearanceTransition(false, false);
  if (old && old->viewIfLoaded() && old->viewIfLoaded()->superview().get() == this) {
    old->viewIfLoaded()->removeFromSuperview();
  }
  auto root = root_;
  if (root) {
    if (const auto& view = root->view()) {
      view->setFrame(bounds());
      view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
      addSubview(view);
    }
    if (visible) root->beginAppearanceTransition(true, false);
  }
  if (visible && old) old->endAppearanceTransition();
  if (visible && root) root->endAppearanceTransition();
}

void UIWindow::sendEvent(UIEvent& event) { UIEventDispatcher::sendEvent(event); }

CGPoint UIWindow::convertPointToWindow(CGPoint point, const std::shared_ptr<UIWindow>& window) const {
  const CGRect f = frame();
  const CGRect b = bounds();
  const CGPoint onScreen{point.x - b.origin.x + f.origin.x, point.y - b.origin.y + f.origin.y};
  return window ? window->convertPointFromWindow(onScreen, nullptr) : onScreen;
}

CGPoint UIWindow::convertPointFromWindow(CGPoint point, const std::shared_ptr<UIWindow>& window) const {
  const CGPoint onScreen = window ? window->convertPointToWindow(point, nullptr) : point;
  const CGRect f = frame();
  const CGRect b = bounds();
  return {onScreen.x - f.origin.x + b.origin.x, onScreen.y - f.origin.y + b.origin.y};
}

std::shared_ptr<UIResponder> UIWindow::nextResponder() const { return UIApplication::sharedApplication(); }

}  // namespace kelvo
