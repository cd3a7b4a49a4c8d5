/*
 * A navigation controller that hides its bar and records, at each push and pop, the screen left
 * and the screen shown, for the analytics agent and BaseViewController. It also turns off
 * swipe-back while the keyboard is up and offers fade transitions made from snapshots of the
 * outgoing screen. Every push and pop override records names before calling the platform.
 * popToRoot sets a flag that stops the nested popToViewController from recording a second time.
 * The keyboard observers added in viewDidLoad are removed in the destructor.
 */
#include "shell/base/BaseNavigationViewController.h"

#include <string>
#include <utility>

#include "analytics/KXUMSAgent.h"
#include "foundation/util/KXImageCompressor.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIPanGestureRecognizer.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIView.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ViewControllerInfo.h"

namespace kelvo {
namespace {

// The registered name of the screen as it stands on the stack.
std::string nameOf(const std::shared_ptr<UIViewController>& controller) {
  // A null controller gives an empty name.
  return controller ? controller->className() : std::string();
}

// The same, a tab bar controller standing for its selected tab's screen.
std::string shownNameOf(const std::shared_ptr<UIViewController>& controller) {
  // For example, a tab bar whose selected tab is a list screen is reported under the list screen's
  // class name.
  if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(controller)) {
    return nameOf(tabs->selectedViewController());
  }
  return nameOf(controller);
}

// The analytics agent and BaseViewController receive the same name.
void recordCurrent(std::string name) {
  KXUMSAgent::getInstance()->setTopViewController(name);
  BaseViewController::setCurrentViewControllerName(std::move(name));
}

// An image view showing the picture of `view` as it is now, over its bounds.
std::shared_ptr<UIImageView> pictureOf(const std::shared_ptr<UIView>& view) {
  // A snapshot taken at call time; later changes to the view do not appear in it.
  auto picture = UIImageView::create(view->bounds());
  picture->setImage(KXImageCompressor::imageFromView(view));
  return picture;
}

void fadeAway(const std::shared_ptr<UIImageView>& picture, double duration) {
  // Alpha goes to 0 over the duration, and the completion then takes the snapshot out of the view
  // tree.
  UIView::animateWithDuration(
      duration, [picture] { picture->setAlpha(0); }, [picture](bool) { picture->removeFromSuperview(); });
}

}  // namespace

BaseNavigationViewController::BaseNavigationViewController() = default;

BaseNavigationViewController::~BaseNavigationViewController() {
  auto center = NotificationCenter::defaultCenter();
  // Removes the tokens added in viewDidLoad; their blocks hold only weak references.
  for (auto token : observers_) center->removeObserver(token);
}

std::shared_ptr<BaseNavigationViewController> BaseNavigationViewController::create(
    const std::shared_ptr<UIViewController>& root) {
  auto controller = std::make_shared<BaseNavigationViewController>();
  controller->initWithRootViewController(root);
  return controller;
}

void BaseNavigationViewController::registerClass() {
  // Registered under its class name, with both argument properties readable and writable by key.
  ScreenTable::define<BaseNavigationViewController, void>("BaseNavigationViewController")
      .property("inputArguments", &BaseNavigationViewController::inputArguments,
                &BaseNavigationViewController::setInputArguments)
      .property("outputArguments", &BaseNavigationViewController::outputArguments,
                &BaseNavigationViewController::setOutputArguments);
}

void BaseNavigationViewController::viewDidLoad() {
  UINavigationController::viewDidLoad();
  setNavigationBarHidden(false);
  // The controller keeps the bar marked as shown while its view is hidden.
  navigationBar()->setHidden(true);

  // This pan is added disabled; setViewcontrollerScrollPreventTrigger only ever disables it again.
  ownPan_ = UIPanGestureRecognizer::create();
  ownPan_->setEnabled(false);
  view()->addGestureRecognizer(ownPan_);

  view()->setBackgroundColor(UIColor::clearColor());
  setDelegate(sharedFromThisAs<BaseNavigationViewController>());

  std::weak_ptr<BaseNavigationViewController> weak = sharedFromThisAs<BaseNavigationViewController>();
  auto center = NotificationCenter::defaultCenter();
  // The blocks capture a weak reference, so the observers do not keep the controller alive.
  observers_.push_back(center->addObserver(UIKeyboardWillShowNotification, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->keyboardWillShow();
  }));
  observers_.push_back(center->addObserver(UIKeyboardDidHideNotification, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->keyboardDidHide();
  }));
}

void BaseNavigationViewController::keyboardWillShow() {
  auto swipeBack = interactivePopGestureRecognizer();
  // The swipe-back state is saved only on the first show, so a repeated show notification does not
  // overwrite the saved value with the false set below.
  if (!keyboardUp_) {
    keyboardUp_ = true;
    swipeBackBeforeKeyboard_ = swipeBack->isEnabled();
  }
  swipeBack->setEnabled(false);
}

void BaseNavigationViewController::keyboardDidHide() {
  // A hide with no recorded show leaves the gesture alone. Otherwise the saved state returns:
  // enabled before the show gives enabled after the hide.
  if (!keyboardUp_) return;
  keyboardUp_ = false;
  interactivePopGestureRecognizer()->setEnabled(swipeBackBeforeKeyboard_);
}

void BaseNavigationViewController::pushViewController(const std::shared_ptr<UIViewController>& controller,
                                                      bool animated) {
  const auto& stack = viewControllers();
  // The source is the current top as shown (a tab bar counts as its selected tab), or empty on an
  // empty stack.
  BaseViewController::setSourceViewControllerName(stack.empty() ? std::string() : shownNameOf(stack.back()));
  // Recorded before the push, by the pushed controller's own class, even when it is a tab bar.
  recordCurrent(nameOf(controller));
  if (auto screen = std::dynamic_pointer_cast<BaseViewController>(controller)) {
    // Screens derived from BaseViewController get a reference back to this stack.
    screen->setMyNavigationController(sharedFromThisAs<UINavigationController>());
  }
  UINavigationController::pushViewController(controller, animated);
}

std::shared_ptr<UIViewController> BaseNavigationViewController::popViewControllerAnimated(bool animated) {
  const auto& stack = viewControllers();
  // The names are kept even when the platform then pops nothing (only the
  // root left): the root is both the screen left and the one shown.
  if (!stack.empty()) {
    BaseViewController::setSourceViewControllerName(shownNameOf(stack.back()));
    // The screen below the top becomes current. For example, [A, B, C] gives source C and current
    // B, and [A] gives A for both.
    recordCurrent(shownNameOf(stack[stack.size() > 1 ? stack.size() - 2 : 0]));
  }
  return UINavigationController::popViewControllerAnimated(animated);
}

UINavigationController::Controllers BaseNavigationViewController::popToRootViewControllerAnimated(bool animated) {
  const auto& stack = viewControllers();
  if (!stack.empty()) {
    // The source is whatever was last recorded as current, not the top's name.
    BaseViewController::setSourceViewControllerName(BaseViewController::getCurrentViewControllerName());
    recordCurrent(nameOf(stack.front()));
  }
  // The platform pops to the root through popToViewController, whose names
  // must not be recorded a second time.
  poppingToRoot_ = true;
  auto popped = UINavigationController::popToRootViewControllerAnimated(animated);
  poppingToRoot_ = false;
  return popped;
}

UINavigationController::Controllers BaseNavigationViewController::popToViewController(
    const std::shared_ptr<UIViewController>& controller, bool animated) {
  // Kept even for a screen not on the stack, which the platform then
  // leaves alone.
  if (!poppingToRoot_ && controller) {
    BaseViewController::setSourceViewControllerName(BaseViewController::getCurrentViewControllerName());
    recordCurrent(nameOf(controller));
  }
  return UINavigationController::popToViewController(controller, animated);
}

void BaseNavigationViewController::pushViewControllerFadeIn(const std::shared_ptr<UIViewController>& controller,
                                                            bool popCurrent) {
  auto top = topViewController();
  std::shared_ptr<UIImageView> picture;
  if (top) {
    // The old top's picture lies over the new screen's view, so the instant push looks unchanged
    // until the picture fades.
    picture = pictureOf(top->view());
    controller->view()->addSubview(picture);
    controller->view()->bringSubviewToFront(picture);
  }
  // Replacing the top pops, then pushes, and both record names; the push records last, so its
  // names are the ones kept.
  if (popCurrent) popViewControllerAnimated(false);
  pushViewController(controller, false);
  // With no top there is no picture, and the push happens without a fade.
  if (picture) fadeAway(picture, kFadeDuration);
}

void BaseNavigationViewController::popViewControllerFadeOut() {
  auto top = topViewController();
  // Needs at least two screens; otherwise nothing happens.
  if (!top || viewControllers().size() < 2) return;
  auto picture = pictureOf(top->view());
  popViewControllerAnimated(false);
  // The picture of the screen just left is laid over the revealed screen and then fades away.
  if (auto revealed = topViewController()) revealed->view()->addSubview(picture);
  fadeAway(picture, kFadeDuration);
}

void BaseNavigationViewController::setViewcontrollerScrollPreventTrigger(bool prevent) {
  scrollPreventTrigger_ = prevent;
  if (ownPan_) ownPan_->setEnabled(false);
  // Swipe-back is turned off while prevention is on, and back on when it is off.
  interactivePopGestureRecognizer()->setEnabled(!prevent);
}

void BaseNavigationViewController::addCurrentViewControllerInfo(std::shared_ptr<ViewControllerInfo> info) {
  // Replaces the last entry instead of growing the list; for example, [X] followed by adding Y
  // gives [Y].
  if (!nextControllerInfo_.empty()) nextControllerInfo_.pop_back();
  nextControllerInfo_.push_back(std::move(info));
}

}  // namespace kelvo
