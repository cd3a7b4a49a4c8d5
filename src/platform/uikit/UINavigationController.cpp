/*
 * Keeps the stack of view controllers in stack_ and mirrors it to its bar's items and to the tab
 * bar's visibility. Every change (set, push, pop, pop-to) first finishes any running transition,
 * edits stack_ and adds arriving children, then calls startTransition. That either swaps the top
 * view at once when the controller is off screen, or runs a UIViewControllerTransition that
 * brackets the appearance calls and completes the parent and child moves when it ends. The
 * left-edge pan starts an interactive pop whose popped controller keeps its parent until the
 * gesture ends; a cancelled swipe pushes it back. The bar's back button reaches the same pop
 * through navigationBarShouldPopItem.
 */
#include "platform/uikit/UINavigationController.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Exception.h"
#include "platform/foundation/ObjectName.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenEdgePanGestureRecognizer.h"
#include "platform/uikit/UITabBar.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewControllerTransition.h"

namespace kelvo {

namespace {

// A lift faster than this (points per second, rightwards) completes a swipe
// back whatever the distance; one as fast leftwards cancels it.
constexpr double kFlickVelocity = 500;

// The platform's own rule for the swipe back, until a client sets its
// delegate: only with a screen to go back to and no change under way.
class PopGestureDelegate : public UIGestureRecognizerDelegate {
 public:
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override {
    (void)recognizer;
    // The controller is held weakly; once it is gone, no swipe begins.
    auto nav = navigationController.lock();
    return nav && nav->viewControllers().size() > 1 && !nav->isTransitioning();
  }

  // Set in loadView; empty until then, so the swipe cannot begin before the view exists.
  std::weak_ptr<UINavigationController> navigationController;
};

// Compares by pointer identity.
bool contains(const UINavigationController::Controllers& list, const std::shared_ptr<UIViewController>& c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

UINavigationController::UINavigationController()
    : navigationBar_(UINavigationBar::create()),
      popGesture_(UIScreenEdgePanGestureRecognizer::create(UIRectEdgeLeft)),
      popGestureDelegate_(std::make_shared<PopGestureDelegate>()) {
  // popGestureDelegate_ owns the default delegate for the controller's lifetime.
  popGesture_->setDelegate(popGestureDelegate_);
}

UINavigationController::~UINavigationController() = default;

std::shared_ptr<UINavigationController> UINavigationController::create(const std::shared_ptr<UIViewController>& root) {
  auto nav = std::make_shared<UINavigationController>();
  // Two steps: startTransition calls sharedFromThisAs, so the controller must already be held by a
  // shared_ptr.
  nav->initWithRootViewController(root);
  return nav;
}

void UINavigationController::initWithRootViewController(const std::shared_ptr<UIViewController>& root) {
  // A null root throws from the checks in setViewControllers.
  setViewControllers({root}, false);
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
  // A presented controller counts as visible over the stack's top.
  if (auto presented = presentedViewController()) return presented;
  return topViewController();
}

std::shared_ptr<UIGestureRecognizer> UINavigationController::interactivePopGestureRecognizer() const {
  return popGesture_;
}

// A transition kept in transition_ after it ran to its end no longer counts.
bool UINavigationController::isTransitioning() const { return transition_ && !transition_->isFinished(); }

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  (void)animated;
  // animated is ignored; the bar hides at once.
  navigationBarHidden_ = hidden;
  navigationBar_->setHidden(hidden);
}

void UINavigationController::loadView() {
  auto view = UIView::create(UIScreen::mainScreen()->bounds());
  view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setView(view);
  auto me = sharedFromThisAs<UINavigationController>();
  // The bar sits below the status bar across the full width.
  navigationBar_->setFrame(
      CGRectMake(0, UIScreen::kStatusBarHeight, view->bounds().size.width, UINavigationBar::kHeight));
  view->addSubview(navigationBar_);
  // Wired here rather than in the constructor, since the weak self pointers need the shared owner.
  navigationBar_->setDelegate(me);
  std::static_pointer_cast<PopGestureDelegate>(popGestureDelegate_)->navigationController = me;
  popGesture_->addTarget(me, &UINavigationController::handlePopGesture);
  view->addGestureRecognizer(popGesture_);
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::childViewControllersForAppearance() const {
  // Only the top controller gets the forwarded appearance calls.
  if (auto top = topViewController()) return {top};
  return {};
}

void UINavigationController::willForwardAppearance(bool appearing) {
  // The top view is installed when the controller is about to appear; disappearing leaves the
  // views in place.
  if (appearing) installTopView();
}

void UINavigationController::installTopView() {
  auto top = topViewController();
  const auto& view = viewIfLoaded();
  if (!top || !view) return;
  // Views of other children left in the container are taken out, so only the top screen sits under
  // the bar.
  for (const auto& child : childViewControllers()) {
    if (child != top && child->viewIfLoaded() && child->viewIfLoaded()->superview() == view) {
      child->viewIfLoaded()->removeFromSuperview();
    }
  }
  const auto& topView = top->view();
  // Already installed or no view: nothing more to do.
  if (!topView || topView->superview() == view) return;
  topView->setFrame(view->bounds());
  topView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  // Below the bar, so the bar stays in front.
  view->insertSubviewBelow(topView, navigationBar_);
}

void UINavigationController::syncBar() {
  UINavigationBar::Items items;
  // One navigation item per controller, bottom to top.
  for (auto& c : stack_) items.push_back(c->navigationItem());
  navigationBar_->setItems(std::move(items));
}

void UINavigationController::updateBottomBar() {
  auto tabs = tabBarController();
  if (!tabs) return;
  // Any controller in the stack can hide the tab bar, not just the top one; pushing one such
  // controller over two that don't hides it, and popping it shows the bar again.
  const bool hide = std::any_of(stack_.begin(), stack_.end(), [](auto& c) { return c->hidesBottomBarWhenPushed(); });
  // The flag skips setHidden when the answer has not changed.
  if (hide == bottomBarHiddenByStack_) return;
  bottomBarHiddenByStack_ = hide;
  tabs->tabBar()->setHidden(hide);
}

void UINavigationController::checkPushable(const std::shared_ptr<UIViewController>& controller) const {
  if (!controller) {
    throw Exception(kInvalidArgumentException,
                    "Application tried to push a nil view controller on target " + describeObject(*this) + ".");
  }
  // A navigation controller is refused as a child.
  if (std::dynamic_pointer_cast<UINavigationController>(controller)) {
    throw Exception(kInvalidArgumentException, "Pushing a navigation controller is not supported");
  }
  if (contains(stack_, controller)) {
    throw Exception(kInvalidArgumentException,
                    "Pushing the same view controller instance more than once is not supported (" +
                        describeObject(*controller) + ")");
  }
}

void UINavigationController::finishTransition() {
  if (auto t = std::exchange(transition_, nullptr)) t->finishNow();
}

void UINavigationController::setViewControllers(Controllers controllers, bool animated) {
  finishTransition();
  for (auto it = controllers.begin(); it != controllers.end(); ++it) {
    // Null and navigation-controller entries throw with their own messages; a controller already
    // in stack_ is allowed here.
    if (!*it || std::dynamic_pointer_cast<UINavigationController>(*it)) checkPushable(*it);
    // Searches only before it, so the second copy of a repeated controller throws, before any
    // state is touched.
    if (std::find(controllers.begin(), it, *it) != it) {
      throw Exception(kInvalidArgumentException, "All view controllers in a navigation controller must be distinct");
    }
  }
  // from is taken before stack_ changes; leaving and arriving are set differences, so controllers
  // kept across the change get no parent calls.
  auto from = topViewController();
  Controllers leaving;
  for (auto& c : stack_) {
    if (!contains(controllers, c)) leaving.push_back(c);
  }
  Controllers arriving;
  for (auto& c : controllers) {
    if (!contains(stack_, c)) arriving.push_back(c);
  }
  // Leaving controllers hear willMove before the stack changes; their removal from this parent
  // follows when the transition ends.
  for (auto& c : leaving) c->willMoveToParentViewController(nullptr);
  stack_ = std::move(controllers);
  for (auto& c : arriving) addChildViewController(c);
  startTransition(from, animated, false, std::move(arriving), std::move(leaving));
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
  // A push during an animated change completes that change at once.
  finishTransition();
  checkPushable(controller);
  auto from = topViewController();
  stack_.push_back(controller);
  addChildViewController(controller);
  startTransition(from, animated, false, {controller}, {});
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
  // The root is never popped.
  if (stack_.size() < 2) return nullptr;
  // When the swipe drives the pop, the gesture has already finished any running transition.
  const bool interactive = popInteractively_;
  if (!interactive) finishTransition();
  auto from = stack_.back();
  stack_.pop_back();
  // A swipe back may still be cancelled: the screen hears that it leaves
  // only when the pop completes.
  if (!interactive) from->willMoveToParentViewController(nullptr);
  startTransition(from, animated, interactive, {}, {from});
  return from;
}

UINavigationController::Controllers UINavigationController::popToViewController(
    const std::shared_ptr<UIViewController>& controller, bool animated) {
  finishTransition();
  auto it = std::find(stack_.begin(), stack_.end(), controller);
  // Null, or a controller not in the stack, throws after any running transition was finished.
  if (!controller || it == stack_.end()) {
    throw Exception(kInternalInconsistencyException, "Tried to pop to a view controller that doesn't exist.");
  }
  Controllers popped(it + 1, stack_.end());
  // Popping to the top controller changes nothing and returns an empty list.
  if (popped.empty()) return popped;
  auto from = topViewController();
  stack_.erase(it + 1, stack_.end());
  for (auto& c : popped) c->willMoveToParentViewController(nullptr);
  startTransition(from, animated, false, {}, popped);
  return popped;
}

UINavigationController::Controllers UINavigationController::popToRootViewControllerAnimated(bool animated) {
  // An empty stack returns an empty list rather than throwing.
  if (stack_.empty()) return {};
  return popToViewController(stack_.front(), animated);
}

void UINavigationController::startTransition(const std::shared_ptr<UIViewController>& from, bool animated,
                                             bool interactive, Controllers arriving, Controllers leaving) {
  auto me = sharedFromThisAs<UINavigationController>();
  auto to = topViewController();
  // The bar and tab bar follow the new stack at once, before any animation.
  syncBar();
  updateBottomBar();
  const auto& view = viewIfLoaded();
  const bool onScreen = view && appearance() == Appearance::Appeared;

  // Off screen, no top change or no top: the old top's view is taken out, the new one installed
  // when on screen, and the parent moves completed now.
  if (!onScreen || from == to || !to) {
    if (from && from != to && from->viewIfLoaded() && view && from->viewIfLoaded()->superview() == view) {
      if (onScreen) from->beginAppearanceTransition(false, false);
      from->viewIfLoaded()->removeFromSuperview();
      from->endAppearanceTransition();
    }
    if (onScreen) installTopView();
    for (auto& c : arriving) c->didMoveToParentViewController(me);
    for (auto& c : leaving) c->removeFromParentViewController();
    return;
  }

  const auto& toView = to->view();
  if (toView) {
    toView->setFrame(view->bounds());
    toView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    auto fromView = from ? from->viewIfLoaded() : nullptr;
    if (fromView && fromView->superview() == view) {
      // On a pop the new view goes under the leaving one, which then uncovers it; on a push it
      // goes over.
      if (contains(leaving, from)) {
        view->insertSubviewBelow(toView, fromView);
      } else {
        view->insertSubviewAbove(toView, fromView);
      }
    } else {
      view->insertSubviewBelow(toView, navigationBar_);
    }
  }
  if (from) from->beginAppearanceTransition(false, animated);
  to->beginAppearanceTransition(true, animated);
  if (auto d = delegate()) d->navigationControllerWillShowViewController(*this, *to, animated);

  // Remembered so the gesture's end can find the pair; from and to are held weakly here.
  interactive_ = interactive;
  interactiveFrom_ = from;
  interactiveTo_ = to;
  std::weak_ptr<UINavigationController> weak = me;
  // The controllers are children of this one until the end: holding them
  // here makes no cycle.
  transition_ = UIViewControllerTransition::begin([weak, from, to, animated, interactive, arriving, leaving] {
    auto nav = weak.lock();
    // If the controller is gone by the end, nothing is done.
    if (!nav) return;
    nav->interactive_ = false;
    if (from && from->viewIfLoaded() && from->viewIfLoaded()->superview() == nav->viewIfLoaded()) {
      from->viewIfLoaded()->removeFromSuperview();
    }
    if (from) from->endAppearanceTransition();
    to->endAppearanceTransition();
    for (auto& c : arriving) c->didMoveToParentViewController(nav);
    for (auto& c : leaving) {
      // A swiped pop sends willMove only here, once the swipe has completed.
      if (interactive) c->willMoveToParentViewController(nullptr);
      c->removeFromParentViewController();
    }
    if (auto d = nav->delegate()) d->navigationControllerDidShowViewController(*nav, *to, animated);
  });
  // A plain transition ends by timer (0 when not animated); an interactive one waits for the
  // gesture to set its end.
  if (!interactive) {
    auto transition = transition_;
    transition->finishAfter(animated ? kTransitionDuration : 0);
  }
}

void UINavigationController::handlePopGesture(UIGestureRecognizer& recognizer) {
  using S = UIGestureRecognizerState;
  switch (recognizer.state()) {
    case S::Began: {
      if (stack_.size() < 2) return;
      // Earlier changes are finished first so the pop's new transition stays running; keep holds
      // the controller meanwhile.
      finishTransition();
      auto keep = sharedFromThisAs<UINavigationController>();
      popInteractively_ = true;
      popViewControllerAnimated(true);
      popInteractively_ = false;
      return;
    }
    case S::Ended:
    case S::Cancelled: {
      // Only a swipe that started an interactive pop still running is ended here.
      if (!interactive_ || !transition_) return;
      interactive_ = false;
      auto& pan = static_cast<UIPanGestureRecognizer&>(recognizer);
      const auto& view = viewIfLoaded();
      const CGFloat width = view ? view->bounds().size.width : 0;
      const CGFloat dx = pan.translationInView(view).x;
      const CGFloat vx = pan.velocityInView(view).x;
      // Share of the width swiped, 0 to 1; a zero width counts as none.
      const double progress = width > 0 ? std::clamp(dx / width, 0.0, 1.0) : 0.0;
      // Cancelled never completes; a leftward flick faster than 500 points/s cancels; otherwise
      // past half-way or a rightward flick completes. On a 375-point view, 200 points at 100
      // points/s gives 0.53 and completes.
      const bool complete = recognizer.state() == S::Ended && vx > -kFlickVelocity &&
                            (progress > 0.5 || vx > kFlickVelocity);
      auto transition = transition_;
      if (!complete) {
        std::weak_ptr<UINavigationController> weak = sharedFromThisAs<UINavigationController>();
        auto from = interactiveFrom_.lock();
        auto to = interactiveTo_.lock();
        // The closure holds both controllers strongly, so they live until the undo runs.
        transition->setFinish([weak, from, to] {
          auto nav = weak.lock();
          if (!nav || !from || !to) return;
          // The popped screen goes back on top; the calls run the other way.
          nav->stack_.push_back(from);
          nav->syncBar();
          nav->updateBottomBar();
          to->beginAppearanceTransition(false, true);
          to->endAppearanceTransition();
          from->beginAppearanceTransition(true, true);
          from->endAppearanceTransition();
          // The uncovered view is taken out, leaving the popped view in place.
          if (to->viewIfLoaded() && to->viewIfLoaded()->superview() == nav->viewIfLoaded()) {
            to->viewIfLoaded()->removeFromSuperview();
          }
        });
      }
      // Only the remaining share runs: completing from 0.53 takes 0.47 of kTransitionDuration,
      // cancelling from 0.2 takes 0.2 of it.
      transition->finishAfter(kTransitionDuration * (complete ? 1 - progress : progress));
      return;
    }
    default: return;
  }
}

bool UINavigationController::navigationBarShouldPopItem(UINavigationBar& bar, UINavigationItem& item) {
  (void)bar;
  auto top = topViewController();
  // Pops only when the item is the top controller's; returning false then stops the bar's own
  // removal and its didPop call.
  if (stack_.size() > 1 && top && top->navigationItem().get() == &item) popViewControllerAnimated(true);
  // The pop has set the bar's items.
  return false;
}

}  // namespace kelvo
