// The screens' part of the leftover check: windows, the system's alerts
// and action sheets, modals and live view controllers; and before each
// test, the screen's size and the phone's facts put back and no touch left
// down. Linked into
// every test program that has the UI kit; it adds its probe and its reset
// as the program starts.
#include <algorithm>
#include <memory>

#include "platform/device/DeviceFacts.h"
#include "platform/foundation/ObjectName.h"
#include "platform/uikit/UIActionSheet.h"
#include "platform/uikit/UIAlertView.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIKitTesting.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UISystemOverlay.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string nameOf(const std::shared_ptr<UIViewController>& controller) {
  return controller ? displayClassName(*controller) : std::string("no root");
}

// The overlay views (alerts, action sheets) and the windows that hold them.
void collectOverlays(std::vector<Leftover>& found, std::vector<const UIWindow*>& overlayWindows) {
  for (const auto& view : UISystemOverlay::shownViews()) {
    if (auto* window = view->window().get()) overlayWindows.push_back(window);
    if (auto alert = std::dynamic_pointer_cast<UIAlertView>(view)) {
      found.push_back({view.get(), "an alert " + quoted(alert->title()) +
                                       (alert->message().empty() ? "" : " (" + quoted(alert->message()) + ")")});
    } else if (auto sheet = std::dynamic_pointer_cast<UIActionSheet>(view)) {
      found.push_back({view.get(), "an action sheet " + quoted(sheet->title())});
    } else {
      found.push_back({view.get(), "a system overlay " + displayClassName(*view)});
    }
  }
}

// What a window shows: its root's name, else the class of each view on it
// with the first texts of its labels ("KXAlertView "Title" "Message"").
std::string contentOf(const std::shared_ptr<UIWindow>& window) {
  if (window->rootViewController()) return "root: " + nameOf(window->rootViewController());
  std::string content;
  for (const auto& view : window->subviews()) {
    if (!content.empty()) content += ", ";
    content += displayClassName(*view);
    int texts = 0;
    for (const auto& label : UIScreenProbe::findViews<UILabel>(view)) {
      if (label->text().empty()) continue;
      content += " " + quoted(label->text());
      if (++texts == 2) break;
    }
  }
  return content.empty() ? "empty" : "showing " + content;
}

void collectWindowsAndModals(std::vector<Leftover>& found, const std::vector<const UIWindow*>& overlayWindows) {
  for (const auto& window : UIApplication::sharedApplication()->windows()) {
    if (std::find(overlayWindows.begin(), overlayWindows.end(), window.get()) != overlayWindows.end()) continue;
    const auto& root = window->rootViewController();
    found.push_back({window.get(), std::string("a ") + (window->isHidden() ? "hidden" : "visible") +
                                       (window->windowLevel() >= UIWindowLevelAlert ? " alert-level" : "") +
                                       " window (" + contentOf(window) + ")"});
    for (auto presenter = root; presenter;) {
      auto presented = presenter->presentedViewController();
      if (!presented) break;
      found.push_back({presented.get(), "a modal " + nameOf(presented) + " presented by " + nameOf(presenter)});
      presenter = presented;
    }
  }
}

void collectScreens(std::vector<Leftover>& found) {
  for (const auto& controller : liveViewControllersForTesting()) {
    found.push_back({controller.get(), "a live screen " + nameOf(controller)});
  }
}

void collectScreenLeftovers(LeftoverScan& scan) {
  std::vector<const UIWindow*> overlayWindows;
  collectOverlays(scan.found, overlayWindows);
  collectWindowsAndModals(scan.found, overlayWindows);
  collectScreens(scan.found);
  if (layoutPassPendingForTesting()) ++scan.housekeepingJobs;
}

// A test that sized the screen for its layout or gave the phone another
// system leaves the next one the phone's own, and one that ended with a
// finger down or a gesture under way leaves it none.
void resetScreenAndTouches() {
  *UIScreen::mainScreen() = UIScreen();
  DeviceFacts::sharedFacts()->resetForTesting();
  UIEventSimulator::resetForTesting();
}

bool isIn(const std::vector<const void*>& left, const void* thing) {
  return std::find(left.begin(), left.end(), thing) != left.end();
}

// Alerts and sheets leave the screen without telling their delegates (the
// test that showed them is over); a window left is hidden and lets go of its
// screens and what they present.
void takeDownScreenLeftovers(const std::vector<const void*>& left) {
  for (const auto& view : UISystemOverlay::shownViews()) {
    if (isIn(left, view.get())) UISystemOverlay::hide(*view);
  }
  for (const auto& window : UIApplication::sharedApplication()->windows()) {
    const auto& root = window->rootViewController();
    if (root && root->presentedViewController() && isIn(left, root->presentedViewController().get())) {
      root->dismissViewControllerAnimated(false);
    }
    if (!isIn(left, window.get())) continue;
    window->setHidden(true);
    window->setRootViewController(nullptr);
  }
}

[[maybe_unused]] const bool added =
    (addLeftoverProbe(collectScreenLeftovers), addLeftoverSweep(takeDownScreenLeftovers),
     addStateReset(resetScreenAndTouches), true);

}  // namespace

}  // namespace kelvo::testing
