/*
 * Implements the state shared by every screen and the screen's back actions. The current and
 * source screen names sit in one function-local static pair that any code can replace or read
 * through the static accessors. The first-visit and back-home hooks sit in another static. Each
 * use checks that its hook is set, so calls made before a library sets them do nothing or answer
 * false. viewDidLoad stores the navigation controller weakly, and pushBackView and the swipe-back
 * accessors use that stored pointer.
 */
#include "shell/base/BaseViewController.h"

#include <utility>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UINavigationController.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenNamesTesting.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

struct ScreenNames {
  std::string current;
  std::string source;
};

// A function-local static is built on first use, so it does not depend on static initialisation
// order. Both strings start empty, which the getters return as "".
ScreenNames& screenNames() {
  static ScreenNames names;
  return names;
}

struct Hooks {
  BaseViewController::FirstVisitReader readFirstVisit;
  BaseViewController::FirstVisitWriter writeFirstVisit;
  BaseViewController::BackHomeAction backHome;
};

// The hooks start as empty std::function objects, which is why every caller below tests them
// before calling.
Hooks& hooks() {
  static Hooks h;
  return h;
}

}  // namespace

void BaseViewController::setFirstVisitStore(FirstVisitReader reader, FirstVisitWriter writer) {
  hooks().readFirstVisit = std::move(reader);
  hooks().writeFirstVisit = std::move(writer);
}

void BaseViewController::setBackHomeAction(BackHomeAction action) { hooks().backHome = std::move(action); }

BaseViewController::BaseViewController(std::string nibName) : UIViewController(std::move(nibName)) {}

BaseViewController::~BaseViewController() = default;

void BaseViewController::registerClass() {
  // Exposes the three properties by key, so a router that knows only the class name can set
  // arguments or the first-visit key through the class registry.
  ScreenTable::define<BaseViewController, void>("BaseViewController")
      .property("inputArguments", &BaseViewController::inputArguments, &BaseViewController::setInputArguments)
      .property("outputArguments", &BaseViewController::outputArguments, &BaseViewController::setOutputArguments)
      .property("statusString", &BaseViewController::statusString, &BaseViewController::setStatusString);
  // The static_cast picks the overload that takes a control, because pushBackView is overloaded.
  // Naming it lets addScreenAction report its calls under "BaseViewController".
  nameScreenActions("BaseViewController",
                    screenAction("pushBackView:", static_cast<void (BaseViewController::*)(UIControl&)>(
                                                      &BaseViewController::pushBackView)));
}

void BaseViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // Assigns only when the view loads inside a navigation controller. A pointer set earlier through
  // setMyNavigationController therefore survives a load outside one. The weak pointer keeps the
  // screen from holding its stack alive.
  if (auto navigation = navigationController()) myNavigationController_ = navigation;
}

void BaseViewController::viewDidAppear(bool animated) {
  // For key "x", the first appearance calls write(false, "x"), so later getIsFirstIn calls read
  // whatever the store now holds for "x".
  if (!statusString_.empty() && hooks().writeFirstVisit) hooks().writeFirstVisit(false, statusString_);
  UIViewController::viewDidAppear(animated);
}

bool BaseViewController::getIsFirstIn() const {
  // Both an empty key and an unset reader give false.
  if (statusString_.empty() || !hooks().readFirstVisit) return false;
  return hooks().readFirstVisit(statusString_);
}

void BaseViewController::pushBackView() {
  // Nothing happens once the weak pointer has expired or was never set.
  if (auto navigation = myNavigationController()) navigation->popViewControllerAnimated(true);
}

void BaseViewController::pushBackView(UIControl&) { pushBackView(); }

void BaseViewController::popBackToHomePageView() {
  if (hooks().backHome) hooks().backHome();
}

void BaseViewController::setSwipingReturnEnabled(bool enabled) {
  auto navigation = myNavigationController();
  if (!navigation) return;
  auto recognizer = navigation->interactivePopGestureRecognizer();
  // One recogniser serves the whole stack, so this switch affects every screen in that navigation
  // controller.
  if (recognizer && recognizer->isEnabled() != enabled) recognizer->setEnabled(enabled);
}

bool BaseViewController::isSwipingReturnEnabled() const {
  auto navigation = myNavigationController();
  auto recognizer = navigation ? navigation->interactivePopGestureRecognizer() : nullptr;
  return recognizer && recognizer->isEnabled();
}

void BaseViewController::setCurrentViewControllerName(std::string name) { screenNames().current = std::move(name); }

void BaseViewController::setSourceViewControllerName(std::string name) { screenNames().source = std::move(name); }

std::string BaseViewController::getCurrentViewControllerName() { return screenNames().current; }

std::string BaseViewController::getSourceViewControllerName() { return screenNames().source; }

// Assigning a value-initialised pair empties both names in one step.
void forgetViewControllerNamesForTesting() { screenNames() = {}; }

}  // namespace kelvo
