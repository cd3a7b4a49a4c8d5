#include "platform/uikit/UIScreenProbe.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/ObjectName.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {

namespace {

std::string number(CGFloat value) {
  if (std::fabs(value - std::round(value)) < 1e-9) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return std::string(buffer) == "-0" ? "0" : buffer;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  return text;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool showsItself(const UIView& view) { return !view.isHidden() && view.alpha() >= 0.01; }

// The same with the opacity the screen draws at this moment.
bool showsItselfNow(const UIView& view) {
  return !view.isHidden() && view.layer()->presentation().opacity >= 0.01;
}

// A button's title label and image view are parts of the button, not views
// of their own for a person looking at the screen.
bool isPartOfButton(const UIView& parent, const std::shared_ptr<UIView>& child) {
  const auto* button = dynamic_cast<const UIButton*>(&parent);
  if (!button) return false;
  return child == std::static_pointer_cast<UIView>(button->titleLabel()) ||
         child == std::static_pointer_cast<UIView>(button->imageView());
}

// The view as the screen shows it now: its frame and alpha are the
// presentation values.
void describeLine(const std::shared_ptr<UIView>& view, std::ostringstream& out) {
  const CALayerValues shown = view->layer()->presentation();
  const CGRect f = view->layer()->presentationFrame();
  out << UIScreenProbe::classNameOf(*view) << " frame=(" << number(f.origin.x) << "," << number(f.origin.y) << ","
      << number(f.size.width) << "," << number(f.size.height) << ")";
  if (auto window = std::dynamic_pointer_cast<UIWindow>(view)) {
    out << " level=" << number(window->windowLevel());
    if (window->isKeyWindow()) out << " key";
  }
  if (auto controller = std::dynamic_pointer_cast<KVCObject>(view->owningViewController())) {
    out << " vc=" << UIScreenProbe::classNameOf(*controller);
  }
  if (view->isHidden()) out << " hidden";
  if (shown.opacity != 1) out << " alpha=" << number(shown.opacity);
  const std::string text = view->inspectionText();
  if (!text.empty()) out << " text=" << quoted(text);
  const std::string label = view->accessibilityLabel();
  if (!label.empty() && label != text) out << " label=" << quoted(label);
  if (auto image = UIScreenProbe::shownImageName(*view)) out << " image=" << quoted(*image);
  if (auto control = std::dynamic_pointer_cast<UIControl>(view)) {
    if (control->isSelected()) out << " selected";
    if (!control->isEnabled()) out << " disabled";
  }
  out << "\n";
}

// A list's rows as they read, top first (a list keeps its cells in the
// order it took them, which scrolling and reuse shuffle); its other views
// stay where they are.
std::vector<std::shared_ptr<UIView>> inReadingOrder(const UIView& view) {
  auto subviews = view.subviews();
  if (!dynamic_cast<const UITableView*>(&view)) return subviews;
  std::vector<std::size_t> places;
  std::vector<std::shared_ptr<UIView>> rows;
  for (std::size_t i = 0; i < subviews.size(); ++i) {
    if (std::dynamic_pointer_cast<UITableViewCell>(subviews[i])) {
      places.push_back(i);
      rows.push_back(subviews[i]);
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->frame().origin.y < b->frame().origin.y; });
  for (std::size_t i = 0; i < places.size(); ++i) subviews[places[i]] = rows[i];
  return subviews;
}

void dumpTree(const std::shared_ptr<UIView>& view, int depth, bool visibleOnly, std::ostringstream& out) {
  if (visibleOnly && !showsItselfNow(*view)) return;
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
  describeLine(view, out);
  for (const auto& sub : inReadingOrder(*view)) {
    if (isPartOfButton(*view, sub)) continue;
    dumpTree(sub, depth + 1, visibleOnly, out);
  }
}

// Visible views of a tree in drawing order (back to front), by `shows`.
void collectVisible(const std::shared_ptr<UIView>& view, std::vector<std::shared_ptr<UIView>>& out,
                    bool (*shows)(const UIView&) = showsItself) {
  if (!shows(*view)) return;
  out.push_back(view);
  for (const auto& sub : view->subviews()) {
    if (isPartOfButton(*view, sub)) continue;
    collectVisible(sub, out, shows);
  }
}

void layOutScreen() {
  for (auto& window : UIApplication::sharedApplication()->windows()) window->layoutIfNeeded();
}

std::shared_ptr<UIView> rootOf(const std::shared_ptr<UIView>& view) {
  auto root = view;
  while (auto parent = root->superview()) root = parent;
  return root;
}

}  // namespace

std::string UIScreenProbe::classNameOf(const KVCObject& object) { return displayClassName(object); }

std::string UIScreenProbe::describe(const KVCObject& object) { return describeObject(object); }

std::string UIScreenProbe::dump(bool visibleOnly) {
  layOutScreen();
  std::ostringstream out;
  for (auto& window : UIApplication::sharedApplication()->windows()) dumpTree(window, 0, visibleOnly, out);
  return out.str();
}

std::string UIScreenProbe::dumpView(const std::shared_ptr<UIView>& view, bool visibleOnly) {
  if (!view) return {};
  layOutScreen();
  view->layoutIfNeeded();
  std::ostringstream out;
  dumpTree(view, 0, visibleOnly, out);
  return out.str();
}

bool UIScreenProbe::isVisible(const std::shared_ptr<UIView>& view) {
  if (!view) return false;
  std::shared_ptr<UIView> v = view;
  for (; v; v = v->superview()) {
    if (!showsItself(*v)) return false;
    if (!v->superview()) break;
  }
  return std::dynamic_pointer_cast<UIWindow>(v) != nullptr;
}

std::vector<std::shared_ptr<UIView>> UIScreenProbe::visibleViews(const std::shared_ptr<UIView>& root) {
  layOutScreen();
  std::vector<std::shared_ptr<UIView>> views;
  if (root) {
    root->layoutIfNeeded();
    collectVisible(root, views);
  } else {
    for (auto& window : UIApplication::sharedApplication()->windows()) collectVisible(window, views);
  }
  return {views.rbegin(), views.rend()};
}

std::vector<std::shared_ptr<UIView>> UIScreenProbe::findShownViews(const std::function<bool(const UIView&)>& match) {
  layOutScreen();
  std::vector<std::shared_ptr<UIView>> views;
  for (auto& window : UIApplication::sharedApplication()->windows()) {
    if (!window->isHidden()) collectVisible(window, views, showsItselfNow);
  }
  std::vector<std::shared_ptr<UIView>> found;
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    if (match(**it)) found.push_back(*it);
  }
  return found;
}

std::vector<std::shared_ptr<UIView>> UIScreenProbe::findViewsWithText(const std::string& text,
                                                                    const std::shared_ptr<UIView>& root) {
  std::vector<std::shared_ptr<UIView>> found;
  for (auto& view : visibleViews(root)) {
    if (view->inspectionText() == text) found.push_back(view);
  }
  return found;
}

std::shared_ptr<UIView> UIScreenProbe::findViewWithText(const std::string& text, const std::shared_ptr<UIView>& root) {
  auto found = findViewsWithText(text, root);
  return found.empty() ? nullptr : found.front();
}

std::optional<std::string> UIScreenProbe::shownImageName(const UIView& view) {
  if (const auto* imageView = dynamic_cast<const UIImageView*>(&view)) {
    const auto& image = imageView->image();
    if (auto missing = UIImage::missingNameOf(image)) return kMissingImagePrefix + *missing;
    return image ? image->name() : std::string();
  }
  if (const auto* button = dynamic_cast<const UIButton*>(&view)) {
    if (auto image = button->currentImage()) return image->name();
    if (auto missing = button->currentMissingImageName(false)) return kMissingImagePrefix + *missing;
    if (auto image = button->currentBackgroundImage()) return image->name();
    if (auto missing = button->currentMissingImageName(true)) return kMissingImagePrefix + *missing;
  }
  return std::nullopt;
}

std::shared_ptr<UIView> UIScreenProbe::findViewWithImage(const std::string& name, const std::shared_ptr<UIView>& root) {
  for (auto& view : visibleViews(root)) {
    if (shownImageName(*view) == name) return view;
  }
  return nullptr;
}

std::vector<std::shared_ptr<UIView>> UIScreenProbe::findViewsWithAccessibilityLabel(
    const std::string& label, const std::shared_ptr<UIView>& root) {
  std::vector<std::shared_ptr<UIView>> found;
  for (auto& view : visibleViews(root)) {
    if (view->accessibilityLabel() == label) found.push_back(view);
  }
  return found;
}

std::vector<std::shared_ptr<UIView>> UIScreenProbe::findViewsOfClass(const std::string& className,
                                                                   const std::shared_ptr<UIView>& root) {
  std::vector<std::shared_ptr<UIView>> found;
  for (auto& view : visibleViews(root)) {
    if (classNameOf(*view) == className) found.push_back(view);
  }
  return found;
}

namespace {

// The front window that takes a touch at `point` (screen coordinates), and
// the point in its coordinates.
std::shared_ptr<UIWindow> windowTaking(CGPoint point, CGPoint& inWindow) {
  layOutScreen();
  auto windows = UIApplication::sharedApplication()->windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const auto& window = *it;
    if (window->isHidden()) continue;
    inWindow = window->convertPointFromWindow(point, nullptr);
    if (window->hitTest(inWindow, nullptr)) return window;
  }
  return nullptr;
}

// A view that does something with a touch: a control, or a view a gesture
// recogniser watches.
bool takesTouches(const UIView& view) {
  return dynamic_cast<const UIControl*>(&view) != nullptr || !view.gestureRecognizers().empty();
}

bool isDisabledControl(const std::shared_ptr<UIView>& view) {
  auto control = std::dynamic_pointer_cast<UIControl>(view);
  return control && !control->isEnabled();
}

}  // namespace

std::shared_ptr<UIView> UIScreenProbe::tapAtScreenPoint(CGPoint point) {
  CGPoint p{};
  auto window = windowTaking(point, p);
  return window ? UIEventSimulator::tapAtPoint(window, p) : nullptr;
}

CGPoint UIScreenProbe::screenCenterOf(const std::shared_ptr<UIView>& view) {
  layOutScreen();
  auto window = std::dynamic_pointer_cast<UIWindow>(rootOf(view));
  const CGRect b = view->bounds();
  const CGPoint inRoot = view->convertPointToView({CGRectGetMidX(b), CGRectGetMidY(b)}, window);
  return window ? window->convertPointToWindow(inRoot, nullptr) : inRoot;
}

UIScreenProbe::TapOutcome UIScreenProbe::tapViewFor(const std::shared_ptr<UIView>& view) {
  if (!isVisible(view)) return TapOutcome::NotVisible;
  if (isDisabledControl(view)) return TapOutcome::Disabled;
  const CGPoint point = screenCenterOf(view);
  CGPoint p{};
  auto window = windowTaking(point, p);
  // A window in front of the view's own (an alert's) takes the touch: the
  // view is covered, whatever the touch does there.
  if (!window || window != rootOf(view)) return TapOutcome::Missed;
  // A disabled control in front takes the touch and does nothing with it.
  if (auto front = window->hitTest(p, nullptr); front && isDisabledControl(front)) return TapOutcome::Disabled;
  auto hit = UIEventSimulator::tapAtPoint(window, p);
  if (!hit) return TapOutcome::Missed;
  const bool related = hit == view || hit->isDescendantOfView(view) || view->isDescendantOfView(hit);
  return related || takesTouches(*hit) ? TapOutcome::Hit : TapOutcome::Missed;
}

bool UIScreenProbe::tapView(const std::shared_ptr<UIView>& view) { return tapViewFor(view) == TapOutcome::Hit; }

bool UIScreenProbe::longPressAtScreenPoint(CGPoint point, double seconds) {
  CGPoint p{};
  auto window = windowTaking(point, p);
  if (!window) return false;
  UIEventSimulator::longPress(window, p, seconds);
  return true;
}

bool UIScreenProbe::dragOnScreen(CGPoint from, CGPoint to, double seconds, int steps) {
  CGPoint p{};
  auto window = windowTaking(from, p);
  if (!window) return false;
  const CGPoint end = window->convertPointFromWindow(to, nullptr);
  UIEventSimulator::drag(window, p, end, seconds, steps);
  return true;
}

bool UIScreenProbe::strokeOnScreen(CGPoint from, CGPoint to) {
  CGPoint p{};
  auto window = windowTaking(from, p);
  if (!window) return false;
  UIEventSimulator::stroke(window, p, window->convertPointFromWindow(to, nullptr));
  return true;
}

bool UIScreenProbe::tapViewWithText(const std::string& text) { return tapView(findViewWithText(text)); }

bool UIScreenProbe::tapViewWithAccessibilityLabel(const std::string& label) {
  auto found = findViewsWithAccessibilityLabel(label);
  return !found.empty() && tapView(found.front());
}

bool UIScreenProbe::tapViewWithImage(const std::string& name) { return tapView(findViewWithImage(name)); }

std::shared_ptr<UIViewController> UIScreenProbe::visibleViewController() {
  auto app = UIApplication::sharedApplication();
  std::shared_ptr<UIViewController> controller;
  if (auto key = app->keyWindow(); key && !key->isHidden()) controller = key->rootViewController();
  if (!controller) {
    auto windows = app->windows();
    for (auto it = windows.rbegin(); it != windows.rend() && !controller; ++it) {
      if (!(*it)->isHidden()) controller = (*it)->rootViewController();
    }
  }
  while (controller) {
    if (auto presented = controller->presentedViewController()) {
      controller = presented;
    } else if (auto nav = std::dynamic_pointer_cast<UINavigationController>(controller);
               nav && nav->topViewController()) {
      controller = nav->topViewController();
    } else if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(controller);
               tabs && tabs->selectedViewController()) {
      controller = tabs->selectedViewController();
    } else {
      break;
    }
  }
  return controller;
}

bool UIScreenProbe::swipeBack(const std::shared_ptr<UINavigationController>& navigationController, bool complete) {
  const auto& view = navigationController ? navigationController->viewIfLoaded() : nullptr;
  auto window = view ? view->window() : nullptr;
  if (!window) return false;
  const CGRect b = view->bounds();
  const CGPoint from = view->convertPointToView({4, CGRectGetMidY(b)}, window);
  const CGPoint to = view->convertPointToView({b.size.width * (complete ? 0.75 : 0.25), CGRectGetMidY(b)}, window);
  UIEventSimulator::drag(window, from, to);
  UIEventSimulator::wait(UINavigationController::kTransitionDuration);
  return true;
}

}  // namespace kelvo
