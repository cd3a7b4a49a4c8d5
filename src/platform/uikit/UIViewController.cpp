#include "platform/uikit/UIViewController.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/MethodHooks.h"
#include "platform/foundation/ObjectName.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIKitTesting.h"
#include "platform/uikit/UITabBarItem.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewControllerTransition.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {

namespace {

void warn(const std::string& message) { std::fprintf(stderr, "Warning: %s\n", message.c_str()); }

void fillSuperview(UIView& view, const UIView& superview) {
  view.setFrame(superview.bounds());
  view.setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

// Every view controller alive, for the tests' leftover check. Never
// destroyed: controllers held by other statics end after it would.
std::vector<UIViewController*>& liveControllers() {
  static auto* controllers = new std::vector<UIViewController*>();
  return *controllers;
}

}  // namespace

std::vector<std::shared_ptr<UIViewController>> liveViewControllersForTesting() {
  std::vector<std::shared_ptr<UIViewController>> controllers;
  for (UIViewController* controller : liveControllers()) {
    auto weak = controller->weak_from_this();
    if (auto owned = weak.lock()) controllers.push_back(std::static_pointer_cast<UIViewController>(owned));
  }
  return controllers;
}

UIViewController::UIViewController(std::string nibName) : nibName_(std::move(nibName)) {
  liveControllers().push_back(this);
}

UIViewController::~UIViewController() { std::erase(liveControllers(), this); }

// ---- View ----

const std::shared_ptr<UIView>& UIViewController::view() {
  loadViewIfNeeded();
  return view_;
}

void UIViewController::loadViewIfNeeded() {
  if (view_ || loadingView_) return;
  auto keep = selfController();
  loadingView_ = true;
  try {
    loadView();
  } catch (...) {
    loadingView_ = false;
    throw;
  }
  loadingView_ = false;
  if (view_) {
    MethodHooks::call(
        *this, kClassName, "viewDidLoad", [] { return MethodHooks::Arguments{}; },
        [this](Invocation*) { viewDidLoad(); });
  }
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
  if (view_ == view) return;
  if (view_) view_->setOwningViewController(nullptr);
  view_ = std::move(view);
  if (view_) view_->setOwningViewController(selfController());
}

void UIViewController::loadView() {
  std::string name = nibName_;
  if (name.empty()) {
    const std::string registered = className();
    if (!registered.empty() && UINib::isRegistered(registered)) name = registered;
  }
  if (!name.empty()) {
    UINib::nibWithNibName(name)->instantiateWithOwner(selfController());
    if (!view_) {
      throw Exception(kInternalInconsistencyException,
                      describeObject(*this) + " loaded the \"" + name + "\" nib but the view outlet was not set.");
    }
    return;
  }
  auto view = UIView::create(UIScreen::mainScreen()->bounds());
  view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setView(std::move(view));
}

// ---- Appearance ----

void UIViewController::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<UIViewController>(kClassName);
    MethodHooks::declare(kClassName, {"viewDidLoad", "viewWillAppear:", "viewDidAppear:", "viewWillDisappear:",
                                      "viewDidDisappear:", "tableView:didSelectRowAtIndexPath:"});
  });
}

template <typename Body>
void UIViewController::reportAppearanceCall(const char* selector, bool animated, Body&& body) {
  MethodHooks::call(
      *this, kClassName, selector, [animated] { return MethodHooks::Arguments{InvocationValue::boolean(animated)}; },
      [&body](Invocation*) { body(); });
}

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
  if (isAppearing && (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared)) return;
  if (!isAppearing && (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared)) return;
  auto keep = selfController();
  if (isAppearing) loadViewIfNeeded();
  appearance_ = isAppearing ? Appearance::Appearing : Appearance::Disappearing;
  appearanceAnimated_ = animated;
  reportAppearanceCall(isAppearing ? "viewWillAppear:" : "viewWillDisappear:", animated,
                       [this, isAppearing, animated] {
                         if (isAppearing) {
                           viewWillAppear(animated);
                         } else {
                           viewWillDisappear(animated);
                         }
                       });
  willForwardAppearance(isAppearing);
  for (auto& child : childViewControllersForAppearance()) child->beginAppearanceTransition(isAppearing, animated);
}

void UIViewController::endAppearanceTransition() {
  auto keep = selfController();
  const bool animated = appearanceAnimated_;
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    reportAppearanceCall("viewDidAppear:", animated, [this, animated] { viewDidAppear(animated); });
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    reportAppearanceCall("viewDidDisappear:", animated, [this, animated] { viewDidDisappear(animated); });
  } else {
    return;
  }
  // Only children in the middle of a change act on it.
  auto children = children_;
  for (auto& child : children) child->endAppearanceTransition();
}

std::vector<std::shared_ptr<UIViewController>> UIViewController::childViewControllersForAppearance() const {
  std::vector<std::shared_ptr<UIViewController>> shown;
  if (!view_) return shown;
  for (const auto& child : children_) {
    if (child->view_ && child->view_->isDescendantOfView(view_)) shown.push_back(child);
  }
  return shown;
}

// ---- Title and bar items ----

void UIViewController::setTitle(std::string title) {
  title_ = std::move(title);
  if (navigationItem_) navigationItem_->setTitle(title_);
  if (tabBarItem_) tabBarItem_->setTitle(title_);
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem() {
  if (!navigationItem_) navigationItem_ = std::make_shared<UINavigationItem>(title_);
  return navigationItem_;
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem() {
  if (!tabBarItem_) tabBarItem_ = UITabBarItem::create(title_, nullptr);
  return tabBarItem_;
}

void UIViewController::setTabBarItem(std::shared_ptr<UITabBarItem> item) { tabBarItem_ = std::move(item); }

// ---- Children ----

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
  if (!child || child.get() == this) return;
  auto me = selfController();
  if (child->parent_.lock() == me) return;
  if (child->parent_.lock()) child->removeFromParentViewController();
  child->willMoveToParentViewController(me);
  children_.push_back(child);
  child->parent_ = me;
}

void UIViewController::removeFromParentViewController() {
  auto parent = parent_.lock();
  if (!parent) return;
  auto keep = selfController();
  auto& siblings = parent->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
  parent_.reset();
  didMoveToParentViewController(nullptr);
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(p)) return nav;
  }
  return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const {
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(p)) return tabs;
  }
  return nullptr;
}

// ---- Presentation ----

std::shared_ptr<UIViewController> UIViewController::topmostAncestor() const {
  auto top = std::static_pointer_cast<UIViewController>(std::const_pointer_cast<KVCObject>(shared_from_this()));
  while (auto p = top->parent_.lock()) top = p;
  return top;
}

bool UIViewController::presentationCoversPresenter() const {
  return presentationStyle_ != UIModalPresentationStyle::OverFullScreen &&
         presentationStyle_ != UIModalPresentationStyle::OverCurrentContext &&
         presentationStyle_ != UIModalPresentationStyle::Custom;
}

std::shared_ptr<UIViewController> UIViewController::presentedViewController() const {
  return topmostAncestor()->presented_;
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const {
  return topmostAncestor()->presenting_.lock();
}

void UIViewController::finishPresentationTransitions() {
  // Along the chain of presentations from here up.
  for (auto c = selfController(); c; c = c->presented_) {
    if (auto t = std::exchange(c->presentationTransition_, nullptr)) t->finishNow();
  }
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                             Completion completion) {
  if (!controller) return;
  auto presenter = topmostAncestor();
  presenter->finishPresentationTransitions();
  if (controller->parent_.lock() || controller->presenting_.lock() || controller == presenter ||
      controller->presented_) {
    throw Exception(kInvalidArgumentException,
                    "Application tried to present modally an active controller " + describeObject(*controller) + ".");
  }
  if (presenter->presented_) {
    warn("Attempt to present " + describeObject(*controller) + " on " + describeObject(*presenter) +
         " which is already presenting " + describeObject(*presenter->presented_));
    return;
  }
  auto hostView = presenter->view_;
  auto window = hostView ? hostView->window() : nullptr;
  if (!window) {
    warn("Attempt to present " + describeObject(*controller) + " on " + describeObject(*presenter) +
         " whose view is not in the window hierarchy!");
    return;
  }
  presenter->presented_ = controller;
  controller->presenting_ = presenter;
  const bool covers = controller->presentationCoversPresenter();
  presenter->viewHostWhilePresenting_ = hostView->superview();

  auto& presentedView = controller->view();
  if (presentedView) {
    fillSuperview(*presentedView, *window);
    window->addSubview(presentedView);
  }
  if (covers) presenter->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);

  std::weak_ptr<UIViewController> weakPresenter = presenter;
  std::weak_ptr<UIViewController> weakPresented = controller;
  presenter->presentationTransition_ = UIViewControllerTransition::begin(
      [weakPresenter, weakPresented, covers, completion = std::move(completion)] {
        auto presenter = weakPresenter.lock();
        auto presented = weakPresented.lock();
        if (!presenter || !presented) return;
        if (covers) {
          // A covered presenter's view leaves the window until the dismissal.
          if (presenter->view_) presenter->view_->removeFromSuperview();
          presenter->endAppearanceTransition();
        }
        presented->endAppearanceTransition();
        if (completion) completion();
      });
  auto transition = presenter->presentationTransition_;
  transition->finishAfter(animated ? kPresentationDuration : 0);
  if (presenter->presentationTransition_ == transition && transition->isFinished()) {
    presenter->presentationTransition_ = nullptr;
  }
}

void UIViewController::dismissViewControllerAnimated(bool animated, Completion completion) {
  auto top = topmostAncestor();
  auto presenter = top->presented_ ? top : top->presenting_.lock();
  if (!presenter) return;
  presenter->dismissPresented(animated, std::move(completion));
}

void UIViewController::dismissPresented(bool animated, Completion completion) {
  auto me = selfController();
  finishPresentationTransitions();
  if (!presented_) return;
  std::vector<std::shared_ptr<UIViewController>> chain;
  for (auto c = presented_; c; c = c->presented_) chain.push_back(c);
  auto top = chain.back();
  auto window = top->view_ ? top->view_->window() : nullptr;

  const bool covers = chain.front()->presentationCoversPresenter();
  if (covers && view_ && !view_->window()) {
    auto host = viewHostWhilePresenting_.lock();
    if (!host) host = window;
    if (host) {
      fillSuperview(*view_, *host);
      if (chain.front()->view_ && chain.front()->view_->superview() == host) {
        host->insertSubviewBelow(view_, chain.front()->view_);
      } else {
        host->insertSubview(view_, 0);
      }
    }
  }
  // The controllers between this one and the top go without calls when
  // already covered; one still on screen (an over-full-screen style) goes
  // with the top.
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    if (chain[i]->view_) chain[i]->view_->removeFromSuperview();
    chain[i]->beginAppearanceTransition(false, animated);
  }
  top->beginAppearanceTransition(false, animated);
  if (covers) beginAppearanceTransition(true, animated);

  std::weak_ptr<UIViewController> weakPresenter = me;
  presentationTransition_ = UIViewControllerTransition::begin(
      [weakPresenter, chain, covers, completion = std::move(completion)] {
        auto presenter = weakPresenter.lock();
        if (!presenter) return;
        auto top = chain.back();
        if (top->view_) top->view_->removeFromSuperview();
        for (auto& c : chain) c->endAppearanceTransition();
        if (covers) presenter->endAppearanceTransition();
        for (auto& c : chain) {
          c->presenting_.reset();
          c->presented_ = nullptr;
        }
        presenter->presented_ = nullptr;
        if (completion) completion();
      });
  auto transition = presentationTransition_;
  transition->finishAfter(animated ? kPresentationDuration : 0);
  if (presentationTransition_ == transition && transition->isFinished()) presentationTransition_ = nullptr;
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const {
  if (view_) {
    if (auto superview = view_->superview()) return superview;
  }
  if (auto presenting = presentingViewController()) return presenting;
  return parent_.lock();
}

}  // namespace kelvo
