/*
 * Draws and drives the one shared edit menu. setMenuVisible posts the will notification, flips
 * visible_, builds or tears down the full-screen overlay, then posts the did notification.
 * showView lays out the system titles and then the client's items left to right in one dark bar,
 * wires each button to performMenuItem by title, and places the bar over the target rectangle. The
 * overlay is held in view_ until hideView takes it out. performMenuItem hides the menu before
 * running the chosen action, so an action that shows the menu again starts from a hidden state.
 */
#include "platform/uikit/UIMenuController.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UISystemOverlay.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

namespace {

// Each separator line is inset 8 points top and bottom, so it is kBarHeight - 16 = 20 points tall.
constexpr CGFloat kBarHeight = 36;
// Added on each side of a title's drawn width, so a title 30 points wide makes a 58-point button.
constexpr CGFloat kItemPadding = 14;
constexpr CGFloat kFontSize = 14;
// The gap between the bar and its target, and the least room kept to the
// screen's edges (below the status bar at the top).
constexpr CGFloat kMenuGap = 6;
constexpr CGFloat kEdge = 4;

// The whole screen in front of everything: the bar takes taps on its items,
// a touch anywhere else only hides the menu (once the finger lifts, so that
// the touch keeps its view until then).
class MenuView : public UIView {
 public:
  void touchesBegan(const UITouchSet&, UIEvent*) override {}
  void touchesEnded(const UITouchSet&, UIEvent*) override {
    // Hides through the shared controller, so the will/did hide notifications post and view_ is
    // released as with any other hide.
    UIMenuController::sharedMenuController()->setMenuVisible(false);
  }
};

}  // namespace

std::shared_ptr<UIMenuController> UIMenuController::sharedMenuController() {
  // Built on the first call; the button actions and MenuView all reach this same instance.
  static const std::shared_ptr<UIMenuController> menu = std::make_shared<UIMenuController>();
  return menu;
}

void UIMenuController::setTargetRect(CGRect rect, const std::shared_ptr<UIView>& view) {
  targetRect_ = rect;
  targetView_ = view;
}

void UIMenuController::setMenuVisible(bool visible, bool) {
  // A call for the current state posts nothing; the animated flag is ignored.
  if (visible_ == visible) return;
  auto center = NotificationCenter::defaultCenter();
  center->post(visible ? UIMenuControllerWillShowMenuNotification : UIMenuControllerWillHideMenuNotification, this);
  // Flipped between the two posts, so will-observers see the old state and did-observers the new
  // one.
  visible_ = visible;
  if (visible) {
    showView();
  } else {
    hideView();
  }
  center->post(visible ? UIMenuControllerDidShowMenuNotification : UIMenuControllerDidHideMenuNotification, this);
}

void UIMenuController::showView() {
  // Drops any view left from an earlier show, so only one overlay exists at a time.
  hideView();
  // The system titles come first, so the copy item precedes the client's items.
  std::vector<std::string> titles = systemTitles_;
  for (const auto& item : items_) titles.push_back(item.title);
  auto view = UIView::make<MenuView>(UIScreen::mainScreen()->bounds());
  view->setBackgroundColor(UIColor::clearColor());
  auto bar = UIView::create();
  bar->setBackgroundColor(UIColor::colorWithWhite(0.1, 1));
  bar->layer()->setCornerRadius(6);
  bar->setClipsToBounds(true);
  view->addSubview(bar);
  const auto font = UIFont::systemFontOfSize(kFontSize);
  CGFloat x = 0;
  // x is the running width: each item after the first adds a 1-point separator, then its button.
  // Two items 58 and 70 wide give x = 58 + 1 + 70 = 129, the bar's width.
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (i > 0) {
      auto line = UIView::create(CGRectMake(x, 8, 1, kBarHeight - 16));
      line->setBackgroundColor(UIColor::colorWithWhite(1, 0.35));
      bar->addSubview(line);
      x += 1;
    }
    const CGFloat width = sizeWithFont(titles[i], font).width + 2 * kItemPadding;
    auto button = UIButton::create(CGRectMake(x, 0, width, kBarHeight));
    button->setTitle(titles[i], UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(font);
    // Copied into the closure, so a tap finds its item by title when tapped; with duplicate titles
    // the first match runs.
    const std::string title = titles[i];
    button->addTarget(
        view.get(),
        [title](UIControl&, UIEvent*) { UIMenuController::sharedMenuController()->performMenuItem(title); },
        UIControlEventTouchUpInside);
    bar->addSubview(button);
    x += width;
  }
  // Over the target, centred on it and kept on the screen.
  const CGRect screen = UIScreen::mainScreen()->bounds();
  // The target view is held weakly; if it has gone, targetRect_ is used as it stands.
  auto target = targetView_.lock();
  const CGRect on = target ? target->convertRectToView(targetRect_, nullptr) : targetRect_;
  // The outer max keeps the upper bound at least kEdge when the bar is wider than the screen, as
  // std::clamp needs. On a 375-point screen a 129-point bar over a target centred at x = 360 gets
  // min(295.5, 242) = 242.
  const CGFloat left = std::clamp(CGRectGetMidX(on) - x / 2, kEdge, std::max(kEdge, screen.size.width - kEdge - x));
  CGFloat top = CGRectGetMinY(on) - kMenuGap - kBarHeight;
  // Too close to the status bar above the target, so the bar goes below it instead, capped to stay
  // kEdge above the screen's bottom.
  if (top < UIScreen::kStatusBarHeight + kEdge) top = std::min(CGRectGetMaxY(on) + kMenuGap, screen.size.height - kEdge - kBarHeight);
  bar->setFrame(CGRectMake(left, top, x, kBarHeight));
  view_ = view;
  UISystemOverlay::show(view);
}

void UIMenuController::hideView() {
  // view_ is cleared first, so a second hideView does nothing.
  if (auto view = std::exchange(view_, nullptr)) {
    UISystemOverlay::hide(*view);
    view->removeFromSuperview();
  }
}

bool UIMenuController::performMenuItem(const std::string& title) {
  // A hidden menu runs nothing, so a tap arriving after the menu hid is refused.
  if (!visible_) return false;
  std::function<void()> action;
  bool found = false;
  // The copy title is checked first, so a client item with the same title is never reached.
  if (title == kCopyTitle) {
    action = copyAction_;
    found = true;
  }
  for (const auto& item : items_) {
    if (!found && item.title == title) {
      action = item.action;
      found = true;
    }
  }
  if (!found) return false;
  setMenuVisible(false);
  // An item found with an empty action still hides the menu and returns true.
  if (action) action();
  return true;
}

}  // namespace kelvo
