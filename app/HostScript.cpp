#include "HostScript.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "HostClock.h"
#include "foundation/http/AFHttpRequestClient.h"
#include "kit/modal/KXToastBaseView.h"
#include "kit/refresh/KXRefreshBaseView.h"
#include "platform/foundation/DispatchTesting.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/ValueConversion.h"
#include "platform/media/CMMotionManager.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/net/NetworkThread.h"
#include "platform/sdk/SocialShareStandIn.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/MFMessageComposeViewController.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIPasteboard.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIViewControllerTransition.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/WebEngineLoader.h"
#include "shell/command/KXCommandDistribution.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/main/FeatureViewController.h"
#include "shell/main/QKControllerManager.h"

namespace kelvo::host {
namespace {

// The most a step waits for the screen to settle.
constexpr double kSettleSeconds = 10;

struct ScriptCommand {
  const char* name;
  bool needsArgument;
};

constexpr ScriptCommand kCommands[] = {
    {"tap", true},          {"tap-label", true},    {"type", true},       {"back", false},  {"wait", true},
    {"background", false}, {"foreground", false},  {"push", true},       {"url", true},    {"dump", false},
    {"turn", true},         {"tap-image", true},    {"tap-at", true},     {"long-press", true},
    {"long-press-at", true}, {"swipe", true},       {"drag", true},       {"scroll", true}, {"pull", false},
    {"command", true},      {"answer", true},       {"wait-for", true},   {"wait-for-label", true},
    {"wait-for-screen", true}, {"wait-gone", true},  {"clear", false},    {"wait-for-keyboard", true},
};

// How long a finger stays down for a long press, and how long a swipe and
// a drag take: a swipe is quick, a drag slow enough that nothing flings.
constexpr double kLongPressSeconds = 1.0;
constexpr double kSwipeSeconds = 0.1;
constexpr double kDragSeconds = 0.5;
constexpr int kMoveSteps = 10;
// How far a pull to refresh takes a list down: past any header's threshold.
constexpr CGFloat kPullPoints = 160;

// How the phone is held, as the motion sensors would see it.
struct HeldPhone {
  const char* name;
  CMAcceleration gravity;
};
constexpr HeldPhone kHeldPhones[] = {
    {"portrait", {0, -1, 0}},       {"upside-down", {0, 1, 0}}, {"landscape-left", {-1, 0, 0}},
    {"landscape-right", {1, 0, 0}}, {"flat", {0, 0, -1}},
};

Error stepError(const ScriptStep& step, const std::string& why) {
  return makeError(kScriptErrorDomain, 2, "line " + std::to_string(step.line) + ": " + why);
}

bool transitioning() {
  auto navigation = QKControllerManager::sharedManager()->mainNavigationController();
  return navigation && navigation->isTransitioning();
}

// A text spanning lines is written with "\n" in a script's one line.
std::string withLineBreaks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Numbers of a command's argument, as many as `count` (more are refused);
// none when one is not a number.
std::optional<std::vector<double>> numbers(const std::string& argument, std::size_t least, std::size_t most) {
  std::istringstream words(argument);
  std::vector<double> out;
  std::string word;
  while (words >> word) {
    if (word.find_first_not_of("0123456789.-") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    out.push_back(value);
  }
  if (out.size() < least || out.size() > most) return std::nullopt;
  return out;
}

// The first word of `text`, and the rest after it.
std::pair<std::string, std::string> firstWord(const std::string& text) {
  const auto space = text.find(' ');
  if (space == std::string::npos) return {text, ""};
  return {text.substr(0, space), Text::trimWhitespaceAndNewlines(text.substr(space + 1))};
}

bool isDisabledControl(const std::shared_ptr<UIView>& view) {
  auto control = std::dynamic_pointer_cast<UIControl>(view);
  return control && !control->isEnabled();
}

std::shared_ptr<UIView> viewTouchedAt(CGPoint point);
bool coveredByAWindowInFront(const std::shared_ptr<UIView>& view);

// Whether the keyboard, drawn over the bottom of every window while a
// field edits, lies over `point` (screen coordinates): what is there is
// behind it, neither seen nor reached.
bool keyboardOver(CGPoint point) {
  auto keyboard = UIKeyboard::shared();
  return keyboard->isVisible() && CGRectContainsPoint(keyboard->frame(), point);
}

// Whether the keyboard hides the whole of `view` (screen coordinates).
bool keyboardHides(const std::shared_ptr<UIView>& view) {
  auto keyboard = UIKeyboard::shared();
  if (!keyboard->isVisible()) return false;
  const CGRect onScreen = view->convertRectToView(view->bounds(), nullptr);
  return CGRectGetMinY(onScreen) >= CGRectGetMinY(keyboard->frame());
}

// The views from the window (or the top of a detached tree) down to `view`.
std::vector<const UIView*> lineage(const UIView& view) {
  std::vector<const UIView*> line;
  for (const UIView* v = &view; v; v = v->superview().get()) line.push_back(v);
  std::reverse(line.begin(), line.end());
  return line;
}

// Whether `front` is drawn after `view`, so over it: its branch comes
// later among the subviews of their nearest common ancestor.
bool drawnOver(const UIView& front, const UIView& view) {
  const auto a = lineage(front), b = lineage(view);
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == 0 || i >= a.size() || i >= b.size()) return false;
  const auto& siblings = a[i - 1]->subviews();
  const auto at = [&](const UIView* v) {
    return std::find_if(siblings.begin(), siblings.end(), [v](const auto& s) { return s.get() == v; });
  };
  return at(a[i]) > at(b[i]);
}

// Whether `view` shows something where it lies: a plate of colour (a
// guide's dimming), a picture or a text. A see-through view laid over a
// label to take its taps shows nothing.
bool showsSomething(const UIView& view) {
  if (view.alpha() <= 0) return false;
  if (auto colour = view.backgroundColor(); colour && colour->alpha() > 0) return true;
  return !view.inspectionText().empty() || UIScreenProbe::shownImageName(view).has_value();
}

// A text as a script writes it: on one line, "\n" for a line break.
std::string asScriptWrites(const std::string& text) {
  std::string line;
  for (const char c : text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
  return line;
}

// How a failure names a view in front of `meant`: by the first text shown
// in its branch (the view touched may be a plate under an alert's words),
// up to the branch that holds `meant` or its window; else by its class.
std::string nameInFront(const std::shared_ptr<UIView>& front, const std::shared_ptr<UIView>& meant = nullptr) {
  for (auto branch = front; branch && !(meant && (meant == branch || meant->isDescendantOfView(branch)));
       branch = branch->superview()) {
    for (const auto& view : UIScreenProbe::findViews<UIView>(branch)) {
      const std::string text = Text::trimWhitespaceAndNewlines(view->inspectionText());
      if (!text.empty()) return "\"" + asScriptWrites(text) + "\"";
    }
  }
  return "a " + UIScreenProbe::classNameOf(*front);
}

// Why a step finds no view whose whole text is `text`: and, when views a
// person sees hold it within a longer text (which wait-for would take,
// and a tap does not), which they are.
std::string nothingShows(const std::string& text) {
  const std::string wanted = Text::trimWhitespaceAndNewlines(withLineBreaks(text));
  std::string why = "nothing shows \"" + text + "\"";
  if (wanted.empty()) return why;
  std::vector<std::string> holders;
  for (const auto& view : UIScreenProbe::findShownViews(
           [&](const UIView& v) { return v.inspectionText().find(wanted) != std::string::npos; })) {
    const std::string name = "\"" + asScriptWrites(Text::trimWhitespaceAndNewlines(view->inspectionText())) + "\"";
    if (std::find(holders.begin(), holders.end(), name) == holders.end()) holders.push_back(name);
  }
  if (holders.empty()) return why;
  constexpr std::size_t kNamedAtMost = 5;
  why += " as the whole of a text; ";
  for (std::size_t i = 0; i < holders.size() && i < kNamedAtMost; ++i) why += (i ? ", " : "") + holders[i];
  if (holders.size() > kNamedAtMost) why += " and " + std::to_string(holders.size() - kNamedAtMost) + " more";
  return why + (holders.size() == 1 ? " holds it" : " hold it");
}

// The part of the screen where `view` can show, in screen coordinates: the
// screen cut by every ancestor that clips what lies outside it (a list
// shows only its own bounds); the screen when that leaves nothing.
CGRect showingArea(const std::shared_ptr<UIView>& view) {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  CGRect area = screen;
  for (auto above = view->superview(); above; above = above->superview()) {
    if (above->clipsToBounds()) area = CGRectIntersection(area, above->convertRectToView(above->bounds(), nullptr));
  }
  return CGRectIsEmpty(area) ? screen : area;
}

// Whether some of `view` shows on the screen: not all of it below the
// screen's bottom or above its top (a row scrolled away) or beside it.
bool showsOnScreen(const std::shared_ptr<UIView>& view) {
  const CGRect area = showingArea(view);
  const CGRect rect = view->convertRectToView(view->bounds(), nullptr);
  if (rect.size.width <= 0 || rect.size.height <= 0) {
    return CGRectContainsPoint(area, UIScreenProbe::screenCenterOf(view));
  }
  return !CGRectIsEmpty(CGRectIntersection(area, rect));
}

// Why a finger cannot go to the centre of `view` because the screen does
// not show it there: it lies below the screen's bottom, above its top or
// beside it, where a person scrolls to it first.
std::optional<std::string> offScreenProblem(const std::shared_ptr<UIView>& view, const std::string& what) {
  const CGRect area = showingArea(view);
  const CGPoint centre = UIScreenProbe::screenCenterOf(view);
  if (CGRectContainsPoint(area, centre)) return std::nullopt;
  if (centre.y >= CGRectGetMaxY(area)) return what + " lies below the screen's bottom: scroll down to it";
  if (centre.y < CGRectGetMinY(area)) return what + " lies above the screen's top: scroll up to it";
  return what + " lies beside the screen";
}

// Why a finger at the centre of the view showing `what` would not reach
// it, before any finger is put down: it does not show, the keyboard lies
// over it, it or the control in front of it is disabled, or something else
// in front takes the touch (a view that does nothing with it, another
// window, a guide laid over the screen that a tap only closes); nothing
// when it would (it, an ancestor that takes touches for it, or a control
// or a view a gesture watches that lies behind it or over it showing
// nothing, as UIScreenProbe's tap counts a hit).
std::optional<std::string> reachProblem(const std::shared_ptr<UIView>& view, const std::string& what) {
  if (!view || !UIScreenProbe::isVisible(view)) return "nothing shows " + what;
  if (auto off = offScreenProblem(view, what)) return off;
  const CGPoint centre = UIScreenProbe::screenCenterOf(view);
  if (keyboardOver(centre)) return "the keyboard is in front of " + what;
  if (isDisabledControl(view)) return what + " is disabled";
  auto front = viewTouchedAt(centre);
  if (front && isDisabledControl(front)) return what + " is disabled";
  const bool related = front && (front == view || front->isDescendantOfView(view) || view->isDescendantOfView(front));
  if (front && front->window() == view->window() && related) return std::nullopt;
  const bool takesTouches =
      front && (std::dynamic_pointer_cast<UIControl>(front) || !front->gestureRecognizers().empty());
  if (front && front->window() == view->window() && takesTouches) {
    if (drawnOver(*front, *view) && showsSomething(*front)) return nameInFront(front) + " is in front of " + what;
    return std::nullopt;
  }
  if (front) return nameInFront(front, view) + " is in front of " + what + " and takes the tap";
  return "something in front of " + what + " took the tap";
}

bool fingerReaches(const std::shared_ptr<UIView>& view) { return !reachProblem(view, ""); }

bool takesText(const std::shared_ptr<UIView>& view) {
  if (std::dynamic_pointer_cast<UITextField>(view)) return true;
  auto textView = std::dynamic_pointer_cast<UITextView>(view);
  return textView && textView->isEditable();
}

// What a text input holds.
std::string inputText(const std::shared_ptr<UIView>& view) {
  if (auto field = std::dynamic_pointer_cast<UITextField>(view)) return field->text();
  if (auto textView = std::dynamic_pointer_cast<UITextView>(view)) return textView->text();
  return {};
}

// The front window that is not hidden; null when none.
std::shared_ptr<UIWindow> frontWindow() {
  auto windows = UIApplication::sharedApplication()->windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (!(*it)->isHidden()) return *it;
  }
  return nullptr;
}

// How the front window (an alert's) is named: by the first text it shows
// as a person reads it, its title before its buttons; else by its class.
std::string nameOfFrontWindow() {
  auto window = frontWindow();
  if (!window) return "a window";
  const auto views = UIScreenProbe::findViews<UIView>(window);
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    const std::string text = Text::trimWhitespaceAndNewlines((*it)->inspectionText());
    if (!text.empty()) return "\"" + asScriptWrites(text) + "\"";
  }
  return "a " + UIScreenProbe::classNameOf(*window);
}

// Where typing goes: the first responder when it takes text and shows,
// else the frontmost text input a finger reaches (shown, enabled, nothing
// in front of it); null when none, with `why`. A first responder the
// keyboard hides, or a window in front of it, takes nothing: a person sees
// neither the field nor what goes into it.
std::shared_ptr<UIView> typingTarget(std::string& why) {
  auto responder = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder());
  if (responder && takesText(responder) && UIScreenProbe::isVisible(responder)) {
    if (keyboardHides(responder)) {
      why = "the keyboard is in front of the text input being edited";
      return nullptr;
    }
    // An alert over it (the one its last key raised) is closed first.
    if (coveredByAWindowInFront(responder)) {
      why = nameOfFrontWindow() + " is in front of the text input being edited";
      return nullptr;
    }
    return responder;
  }
  for (auto& view : UIScreenProbe::findViews<UIView>()) {
    if (takesText(view) && fingerReaches(view)) return view;
  }
  why = "no text input shows";
  return nullptr;
}

// Whether the centre of `view` lies where the screen shows it: a person
// sees it there, not a control of the same name laid out below the
// screen's edge or scrolled out of its list.
bool centreOnScreen(const std::shared_ptr<UIView>& view) { return !offScreenProblem(view, ""); }

// The view a person would touch among those `matches` takes: the frontmost
// visible one whose centre is on the screen and not under the keyboard,
// else the frontmost visible one whose centre is on the screen, else the
// frontmost visible one; null when none.
std::shared_ptr<UIView> viewToTouch(const std::function<bool(const UIView&)>& matches) {
  std::shared_ptr<UIView> underKeyboard, offScreen;
  for (auto& view : UIScreenProbe::findViews<UIView>()) {
    if (!matches(*view)) continue;
    if (centreOnScreen(view)) {
      if (!keyboardOver(UIScreenProbe::screenCenterOf(view))) return view;
      if (!underKeyboard) underKeyboard = view;
    } else if (!offScreen) {
      offScreen = view;
    }
  }
  return underKeyboard ? underKeyboard : offScreen;
}

// The view showing `text` however its text is padded (" 悬赏" for "悬赏").
std::shared_ptr<UIView> viewShowing(const std::string& text) {
  const std::string wanted = Text::trimWhitespaceAndNewlines(withLineBreaks(text));
  return viewToTouch(
      [&](const UIView& view) { return Text::trimWhitespaceAndNewlines(view.inspectionText()) == wanted; });
}

// The view labelled `label`, however the label is padded.
std::shared_ptr<UIView> viewLabelled(const std::string& label) {
  const std::string wanted = Text::trimWhitespaceAndNewlines(label);
  return viewToTouch(
      [&](const UIView& view) { return Text::trimWhitespaceAndNewlines(view.accessibilityLabel()) == wanted; });
}

// Where the frontmost web page showing `text` shows it, on the screen: the
// centre of the innermost element whose text is `text` (a visible one in
// the page's window before one scrolled away); nothing when no page shows
// it. The page is asked; it lays its elements out in the web view's points.
std::optional<std::pair<std::shared_ptr<UIWebView>, CGPoint>> webTextPoint(const std::string& text) {
  const std::string script =
      "(function (wanted) {"
      "  var found = null, shown = null;"
      "  var all = document.body ? document.body.getElementsByTagName('*') : [];"
      "  for (var i = 0; i < all.length; ++i) {"
      "    var e = all[i];"
      "    if ((e.innerText || e.textContent || '').trim() !== wanted) continue;"
      "    var r = e.getBoundingClientRect();"
      "    if (r.width <= 0 || r.height <= 0) continue;"
      "    var x = r.left + r.width / 2, y = r.top + r.height / 2;"
      "    var inWindow = x >= 0 && y >= 0 && x < window.innerWidth && y < window.innerHeight;"
      "    if (!found || found.e.contains(e)) found = {e: e, x: x, y: y};"
      "    if (inWindow && (!shown || shown.e.contains(e))) shown = {e: e, x: x, y: y};"
      "  }"
      "  var best = shown || found;"
      "  return best ? best.x + ' ' + best.y : '';"
      "})(" + Value(Text::trimWhitespaceAndNewlines(withLineBreaks(text))).dump() + ")";
  for (auto& page : UIScreenProbe::findViews<UIWebView>()) {
    if (!page->hasEngine()) continue;
    const auto at = numbers(page->stringByEvaluatingJavaScriptFromString(script), 2, 2);
    if (!at) continue;
    const CGPoint inPage{(*at)[0], (*at)[1]};
    // Through the page's window to the screen, as screenCenterOf does.
    std::shared_ptr<UIView> root = page;
    while (root->superview()) root = root->superview();
    auto window = std::dynamic_pointer_cast<UIWindow>(root);
    if (!window) continue;
    const CGPoint inWindow = page->convertPointToView(inPage, window);
    return std::make_pair(page, window->convertPointToWindow(inWindow, nullptr));
  }
  return std::nullopt;
}

// Where a finger taps a web page's text on the screen, or why it cannot.
struct WebTextTarget {
  CGPoint point{};
  std::optional<std::string> problem;
};

WebTextTarget webTextTarget(const std::string& text) {
  const auto found = webTextPoint(text);
  if (!found || !CGRectContainsPoint(UIScreen::mainScreen()->bounds(), found->second)) {
    return {{}, nothingShows(text)};
  }
  const auto& [page, point] = *found;
  if (keyboardOver(point)) return {{}, "the keyboard is in front of \"" + text + "\""};
  auto hit = viewTouchedAt(point);
  if (!hit) return {{}, "something in front of \"" + text + "\" took the tap"};
  if (!(hit == page || hit->isDescendantOfView(page))) {
    return {{}, nameInFront(hit, page) + " is in front of \"" + text + "\" and takes the tap"};
  }
  return {point, std::nullopt};
}

// The view a touch at `point` (screen coordinates) lands on: in the front
// window that takes it; null when none does.
std::shared_ptr<UIView> viewTouchedAt(CGPoint point) {
  auto windows = UIApplication::sharedApplication()->windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if ((*it)->isHidden()) continue;
    if (auto hit = (*it)->hitTest((*it)->convertPointFromWindow(point, nullptr), nullptr)) return hit;
  }
  return nullptr;
}

// The scroll view a person would stroke to scroll up and down (or pull
// down to refresh, `forPull`): of those that scroll, whose content is
// taller than they are (any content for a pull: a page shorter than the
// screen still bounces under a finger), and that a finger at their centre
// reaches (nothing in front takes it), the one showing most of itself on
// the screen; a ticker strip over a list is not the list. Else the
// frontmost scroll view.
std::shared_ptr<UIScrollView> frontScroller(bool forPull = false) {
  auto scrollers = UIScreenProbe::findViews<UIScrollView>();
  const CGRect screen = UIScreen::mainScreen()->bounds();
  std::shared_ptr<UIScrollView> best;
  CGFloat bestArea = 0;
  for (const auto& scroller : scrollers) {
    // A list under the keyboard can scroll by the keyboard's room even when
    // its content fits its height.
    const UIEdgeInsets inset = scroller->contentInset();
    const CGFloat room = inset.top + inset.bottom + scroller->keyboardBottomInset();
    if (!scroller->isScrollEnabled() ||
        (!forPull && scroller->contentSize().height + room <= scroller->bounds().size.height)) {
      continue;
    }
    const CGRect shown = CGRectIntersection(scroller->convertRectToView(scroller->bounds(), nullptr), screen);
    if (CGRectIsEmpty(shown)) continue;
    auto touched = viewTouchedAt(CGPointMake(CGRectGetMidX(shown), CGRectGetMidY(shown)));
    if (!touched || !(touched == scroller || touched->isDescendantOfView(scroller))) continue;
    const CGFloat area = shown.size.width * shown.size.height;
    if (area > bestArea) best = scroller, bestArea = area;
  }
  if (best) return best;
  return scrollers.empty() ? nullptr : scrollers.front();
}

// Whether `view` or a view under it, shown or not, is a web view without a
// page: one waiting on the engine (a practice keeps its page hidden until
// it has loaded).
bool holdsAWebViewWithoutPage(const UIView& view) {
  if (auto* page = dynamic_cast<const UIWebView*>(&view); page && !page->hasEngine()) return true;
  const auto& subviews = view.subviews();
  return std::any_of(subviews.begin(), subviews.end(), [](const auto& sub) { return holdsAWebViewWithoutPage(*sub); });
}

// What a step that fails while a web view waits for an engine that could
// not start adds to its error: the page it may wait on never comes.
std::string webEngineNote() {
  const std::string cause = webEngineFailure();
  if (cause.empty()) return {};
  const auto windows = UIApplication::sharedApplication()->windows();
  if (std::none_of(windows.begin(), windows.end(), [](const auto& window) { return holdsAWebViewWithoutPage(*window); })) {
    return {};
  }
  return "; no web page can show: " + cause;
}

// What a failed step adds about the screen as a whole: the first-launch
// tour covering it (nothing under it is reached until it ends), a web view
// waiting on an engine that could not start.
std::string screenNotes() {
  std::string notes;
  if (std::dynamic_pointer_cast<FeatureViewController>(UIScreenProbe::visibleViewController())) {
    notes += "; the first-launch tour covers the screen: swipe left to its last page and tap it";
  }
  return notes + webEngineNote();
}

bool requestsInFlight() { return !AFHttpRequestClient::defaultClient()->manager()->operations().empty(); }

// Why a step's argument cannot be run, as its run would say it; nothing
// when it can. Checked when the script is read, before the launch, so a
// mistake at the end of a long script is not found only when reached.
std::optional<std::string> argumentProblem(const ScriptStep& step) {
  const std::string& command = step.command;
  const std::string& argument = step.argument;
  if (command == "tap-at" || command == "long-press-at") {
    if (!numbers(argument, 2, 2)) return command + " needs two numbers: X Y (points)";
  } else if (command == "swipe") {
    const std::string direction = firstWord(argument).first;
    if (direction != "left" && direction != "right" && direction != "up" && direction != "down") {
      return "swipe needs left, right, up or down";
    }
  } else if (command == "drag") {
    const auto at = numbers(argument, 4, 5);
    if (!numbers(argument, 1, 1) && (!at || (at->size() == 5 && !((*at)[4] > 0)))) {
      return "drag needs X1 Y1 X2 Y2 (points) and, if given, a number of seconds";
    }
  } else if (command == "scroll") {
    const auto [direction, amount] = firstWord(argument);
    if (direction != "down" && direction != "up") return "scroll needs down or up";
    const auto points = amount.empty() ? std::nullopt : numbers(amount, 1, 1);
    if (!amount.empty() && (!points || !((*points)[0] > 0))) {
      return "scroll needs a number of points after " + direction;
    }
  } else if (command == "wait") {
    const auto seconds = numbers(argument, 1, 1);
    if (!seconds || !((*seconds)[0] >= 0)) return "wait needs a number of seconds";
  } else if (command == "wait-for-keyboard") {
    const std::string seconds = firstWord(argument).second;
    const auto given = seconds.empty() ? std::nullopt : numbers(seconds, 1, 1);
    const std::string state = firstWord(argument).first;
    if ((state != "up" && state != "down") || (!seconds.empty() && (!given || !((*given)[0] > 0)))) {
      return "wait-for-keyboard needs up or down and, if given, a number of seconds";
    }
  } else if (command == "wait-for-screen") {
    // One word, the class, and perhaps the seconds.
    const std::string seconds = firstWord(argument).second;
    const auto given = seconds.empty() ? std::nullopt : numbers(seconds, 1, 1);
    if (!seconds.empty() && (!given || !((*given)[0] > 0))) {
      return "wait-for-screen needs a screen's class, as the dump names it, and, if given, a number of seconds";
    }
  } else if (command == "push") {
    const auto parsed = JsonText::parse(argument);
    if (!parsed.ok() || !parsed->is_object()) return "push needs a JSON object";
  } else if (command == "command") {
    if (!KXCommandDistribution::parse(argument)) return "command needs a KXCommand:// link";
  } else if (command == "answer") {
    static constexpr const char* kAnswers[] = {"success", "cancel", "failure", "sent", "cancelled", "failed"};
    if (std::find(std::begin(kAnswers), std::end(kAnswers), argument) == std::end(kAnswers)) {
      return "answer needs success, cancel or failure (a client), or sent, cancelled or failed (the SMS composer)";
    }
  } else if (command == "turn") {
    const auto held = std::find_if(std::begin(kHeldPhones), std::end(kHeldPhones),
                                   [&](const HeldPhone& phone) { return argument == phone.name; });
    if (held == std::end(kHeldPhones)) {
      return "turn needs portrait, upside-down, landscape-left, landscape-right or flat";
    }
  }
  return std::nullopt;
}

// ---- Toasts seen ----

// A toast stays a second or three, and a step that settles longer (an
// upload on a busy machine) outlasts it: nobody would see it in the screen
// printed after the step, and a wait-for after the step would wait for what
// has come and gone. So each toast that shows is kept, from the start of the
// step that last acted (a tap, a type, not a wait or a dump) on; wait-gone
// forgets those it saw go.
struct SeenToast {
  std::weak_ptr<UIView> view;
  std::string text;
  bool told = false;  // its going is told once
};
std::vector<SeenToast> toastsSeen;
// The toasts up when the last acting step began: the steps before it saw
// them.
std::vector<std::weak_ptr<UIView>> toastsBefore;
bool watchingToasts = false;

bool sameView(const std::weak_ptr<UIView>& weak, const std::shared_ptr<UIView>& view) {
  return !weak.owner_before(view) && !view.owner_before(weak);
}

// The toasts on show, each with its text.
std::vector<std::pair<std::shared_ptr<UIView>, std::string>> toastsUp() {
  std::vector<std::pair<std::shared_ptr<UIView>, std::string>> up;
  auto application = UIApplication::sharedApplication();
  if (!application) return up;
  for (const auto& window : application->windows()) {
    if (window->isHidden()) continue;
    for (const auto& view : window->subviews()) {
      if (!std::dynamic_pointer_cast<KXToastBaseView>(view) || !UIScreenProbe::isVisible(view)) continue;
      std::string text;
      for (const auto& label : UIScreenProbe::findViews<UILabel>(view)) text += label->inspectionText();
      up.emplace_back(view, Text::trimWhitespaceAndNewlines(text));
    }
  }
  return up;
}

// Looks at the toasts on every turn of the main loop: a toast lives many
// turns (its showing, its stay and its fading out are each an item of its
// own), so none escapes.
void watchToasts() {
  if (watchingToasts) return;
  watchingToasts = true;
  RunLoop::ExternalSource source;
  source.pump = [] {
    for (const auto& [view, text] : toastsUp()) {
      const auto is = [&](const auto& weak) { return sameView(weak, view); };
      if (std::any_of(toastsBefore.begin(), toastsBefore.end(), is)) continue;
      if (std::any_of(toastsSeen.begin(), toastsSeen.end(), [&](const SeenToast& seen) { return is(seen.view); })) {
        continue;
      }
      toastsSeen.push_back({view, text});
    }
  };
  // Looking is not work anyone waits for.
  source.quiet = [] { return true; };
  RunLoop::main().addExternalSource(std::move(source));
}

// A step that acts starts a new memory: toasts from before it were seen
// by the steps before.
void startToastMemory() {
  toastsSeen.clear();
  toastsBefore.clear();
  for (const auto& [view, text] : toastsUp()) toastsBefore.push_back(view);
}

bool actsOnTheApplication(const ScriptStep& step) {
  static constexpr const char* kLooking[] = {"wait-for", "wait-for-label", "wait-for-screen", "wait-gone",
                                             "wait-for-keyboard", "wait", "dump"};
  return std::none_of(std::begin(kLooking), std::end(kLooking), [&](const char* name) { return step.command == name; });
}

bool toastSeenShowing(const std::string& text) {
  return std::any_of(toastsSeen.begin(), toastsSeen.end(),
                     [&](const SeenToast& seen) { return seen.text.find(text) != std::string::npos; });
}

void forgetToastsShowing(const std::string& text) {
  std::erase_if(toastsSeen, [&](const SeenToast& seen) { return seen.text.find(text) != std::string::npos; });
}

// "toast shown and gone: TEXT" for each toast seen that is no longer up,
// once: a later step that acts on nothing still remembers it (a wait-for
// finds it) but does not tell it again. A toast counts as gone once the
// screen as printed no longer shows it (one fading out still shows).
std::string toastsGoneLines() {
  std::string lines;
  const auto shown = UIScreenProbe::findShownViews([](const UIView& view) {
    return dynamic_cast<const KXToastBaseView*>(&view) != nullptr;
  });
  for (auto& seen : toastsSeen) {
    const bool up = std::any_of(shown.begin(), shown.end(), [&](const auto& view) { return sameView(seen.view, view); });
    if (seen.told || up) continue;
    seen.told = true;
    lines += "toast shown and gone: " + seen.text + "\n";
  }
  return lines;
}

// ---- Waiting for the screen ----

// The screen counts as settled once it has stayed at rest this long: work
// a step hands to a later turn (a toast, a request sent from a dispatched
// block) shows within it. It is not waited out when nothing can stir within
// it (see settleSince).
constexpr double kQuietSeconds = 0.1;
// How long wait-for, wait-for-label and wait-gone wait unless told.
constexpr double kWaitForSeconds = 20;
// How often the phone's motion sensors are read at most, and so how long a
// turn takes to reach whoever listens.
constexpr double kLongestMotionInterval = 1;

// The requests in flight when a step began: the step waits for its own
// requests, not for one that was already on its way (a poll).
using RequestsBefore = std::vector<std::weak_ptr<const void>>;

RequestsBefore requestsNow() {
  RequestsBefore now;
  for (const auto& transfer : AFHttpRequestClient::defaultClient()->manager()->operations()) now.push_back(transfer);
  return now;
}

bool requestsSinceInFlight(const RequestsBefore& before) {
  for (const auto& transfer : AFHttpRequestClient::defaultClient()->manager()->operations()) {
    const bool older = std::any_of(before.begin(), before.end(), [&](const auto& weak) {
      return !weak.owner_before(transfer) && !transfer.owner_before(weak);
    });
    if (!older) return true;
  }
  return false;
}

bool scrollerMoving(const UIScrollView& scroller) { return scroller.isDecelerating() || scroller.isDragging(); }

// The keyboard's slides under way: from its will-change-frame to its
// did-change-frame notification. Screens act on its did-show and did-hide
// (a background tap switched on once the keyboard is up), which a person
// never outruns.
int keyboardSlides = 0;
bool watchingKeyboard = false;

void watchKeyboard() {
  if (watchingKeyboard) return;
  watchingKeyboard = true;
  auto center = NotificationCenter::defaultCenter();
  center->addObserver(UIKeyboardWillChangeFrameNotification, nullptr, [](const Notification&) { ++keyboardSlides; });
  center->addObserver(UIKeyboardDidChangeFrameNotification, nullptr,
                      [](const Notification&) { keyboardSlides = std::max(0, keyboardSlides - 1); });
}

// Whether something on the screen is still moving: an animation with an
// end under way, a screen change running out its time, the keyboard
// sliding, a list or a page gliding, a page a person sees still loading
// (its load is the engine's, not a request of the client's).
bool screenMoving() {
  if (transitioning() || CALayer::animationsUnderWay() || UIViewControllerTransition::anyUnderWay()) return true;
  if (keyboardSlides > 0) return true;
  for (const auto& scroller : UIScreenProbe::findViews<UIScrollView>()) {
    if (scrollerMoving(*scroller)) return true;
  }
  for (const auto& page : UIScreenProbe::findViews<UIWebView>()) {
    if (page->isLoading() || (page->scrollView() && scrollerMoving(*page->scrollView()))) return true;
  }
  return false;
}

// Runs the main loop until the screen has settled from what began after
// `before` was taken: nothing moving and no newer request in flight, for
// kQuietSeconds on end; at most `timeoutSeconds` (real time). Timers set
// for later (a toast's stay, a poll, a pager's tick) are not waited for.
void settleSince(const RequestsBefore& before, double timeoutSeconds) {
  auto& loop = RunLoop::main();
  // A list scrolling by code to a place (a footer's load put away) moves
  // without gliding: it counts as moving while its offset changes.
  std::vector<std::pair<std::weak_ptr<UIScrollView>, CGPoint>> offsets;
  const auto offsetsChanged = [&] {
    std::vector<std::pair<std::weak_ptr<UIScrollView>, CGPoint>> now;
    bool changed = false;
    for (const auto& scroller : UIScreenProbe::findViews<UIScrollView>()) {
      const CGPoint offset = scroller->contentOffset();
      const auto was = std::find_if(offsets.begin(), offsets.end(), [&](const auto& known) {
        return known.first.lock() == scroller;
      });
      if (was != offsets.end() && was->second != offset) changed = true;
      now.emplace_back(scroller, offset);
    }
    offsets = std::move(now);
    return changed;
  };
  const auto atRest = [&] { return !offsetsChanged() && !requestsSinceInFlight(before) && !screenMoving(); };
  const auto start = std::chrono::steady_clock::now();
  const auto left = [&] {
    return timeoutSeconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // The quiet time is not waited out when nothing can stir within it: no
  // item due on the main loop, no block at work on a queue, no transfer of
  // any client (the social-client stand-ins send their own) on the network.
  const auto noWorkAway = [] {
    return globalQueueBusyCountForTesting() == 0 && serialQueueBusyCountForTesting() == 0 &&
           NetworkThread::shared().inFlightCountForTesting() == 0;
  };
  loop.drain();
  while (left() > 0) {
    if (!loop.runUntil(atRest, left())) break;
    // A block still at work (a file being written, say) is let end first,
    // within the quiet time, rather than counted as something that may stir.
    if (!noWorkAway()) {
      loop.runUntil(noWorkAway, std::min(kQuietSeconds, std::max(0.0, left())));
      if (!atRest()) continue;
    }
    if (loop.idleAhead() > kQuietSeconds && noWorkAway()) break;
    // Stayed at rest: settled.
    if (!loop.runUntil([&] { return !atRest(); }, std::min(kQuietSeconds, std::max(0.0, left())))) break;
  }
  loop.drain();
}

// What a person waits to see: a view showing a text (the whole of its text
// or a part), a view labelled so, or a screen of a class.
struct Awaited {
  std::string what;  // as a failure names it
  std::function<bool()> shows;
};

// Whether a window in front of `view`'s own takes a touch at its centre: a
// movie or a modal window over it, which a person must wait out.
bool coveredByAWindowInFront(const std::shared_ptr<UIView>& view) {
  auto own = view->window();
  const CGPoint centre = UIScreenProbe::screenCenterOf(view);
  auto windows = UIApplication::sharedApplication()->windows();
  for (auto it = windows.rbegin(); it != windows.rend() && *it != own; ++it) {
    if (!(*it)->isHidden() && (*it)->hitTest((*it)->convertPointFromWindow(centre, nullptr), nullptr)) return true;
  }
  return false;
}

// Whether a view a person sees, some of it on the screen (not scrolled out
// of its list) and no window in front of it, matches.
std::function<bool()> viewShows(std::function<bool(const UIView&)> matches) {
  return [matches = std::move(matches)] {
    for (const auto& view : UIScreenProbe::findShownViews(matches)) {
      if (showsOnScreen(view) && !coveredByAWindowInFront(view)) return true;
    }
    return false;
  };
}

// Whether a web page a person sees, with no window in front of it, shows
// `text` (in its text as read, whole or a part).
bool pageShows(const std::string& text) {
  const std::string script = "(function (wanted) {"
                             "  return String(!!document.body && document.body.innerText.indexOf(wanted) >= 0);"
                             "})(" + Value(text).dump() + ")";
  for (const auto& page : UIScreenProbe::findViews<UIWebView>()) {
    if (!page->hasEngine() || coveredByAWindowInFront(page)) continue;
    if (page->stringByEvaluatingJavaScriptFromString(script) == "true") return true;
  }
  return false;
}

// The class of the screen on show, as the dump names it; empty when none.
std::string visibleScreenClass() {
  auto controller = UIScreenProbe::visibleViewController();
  return controller ? UIScreenProbe::classNameOf(*controller) : std::string();
}

// The subject and the seconds of a wait-for step: "SUBJECT [SECONDS]"; a
// last word that is a number is the time when there are other words.
std::pair<std::string, double> waitSubjectOf(const std::string& argument) {
  std::string subject = argument;
  double seconds = kWaitForSeconds;
  if (const auto space = subject.rfind(' '); space != std::string::npos) {
    if (const auto last = numbers(subject.substr(space + 1), 1, 1); last && (*last)[0] > 0) {
      seconds = (*last)[0];
      subject = Text::trimWhitespaceAndNewlines(subject.substr(0, space));
    }
  }
  return {subject, seconds};
}

// What a wait-for, wait-for-label, wait-for-screen or wait-gone step waits
// for (to show, or to go).
Awaited awaitedOf(const ScriptStep& step, const std::string& subject) {
  if (step.command == "wait-for-keyboard") {
    const bool up = subject == "up";
    return {"the keyboard " + subject, [up] { return UIKeyboard::shared()->isVisible() == up; }};
  }
  if (step.command == "wait-for-screen") {
    // The screen has arrived once it is on show, no screen change runs and
    // no window (a movie) lies in front of it.
    return {"the screen " + subject, [subject] {
              auto controller = UIScreenProbe::visibleViewController();
              if (!controller || UIScreenProbe::classNameOf(*controller) != subject) return false;
              if (transitioning() || UIViewControllerTransition::anyUnderWay()) return false;
              auto view = controller->viewIfLoaded();
              return view && !coveredByAWindowInFront(view);
            }};
  }
  if (step.command == "wait-for-label") {
    return {"the label \"" + subject + "\"", viewShows([subject](const UIView& view) {
              return Text::trimWhitespaceAndNewlines(view.accessibilityLabel()) == subject;
            })};
  }
  const std::string text = withLineBreaks(subject);
  auto native = viewShows([text](const UIView& view) { return view.inspectionText().find(text) != std::string::npos; });
  // A page is asked a tenth of a second apart at most: each question is a
  // round trip to the engine. In between, its last answer stands.
  auto asked = std::make_shared<std::chrono::steady_clock::time_point>();
  auto pageAnswer = std::make_shared<bool>(false);
  const bool seenBefore = step.command == "wait-for";
  return {"\"" + subject + "\"", [native, text, asked, pageAnswer, seenBefore] {
            if (native() || (seenBefore && toastSeenShowing(text))) return true;
            const auto now = std::chrono::steady_clock::now();
            if (now - *asked < std::chrono::milliseconds(100)) return *pageAnswer;
            *asked = now;
            *pageAnswer = pageShows(text);
            return *pageAnswer;
          }};
}

bool isWaitStep(const ScriptStep& step) {
  return step.command == "wait-for" || step.command == "wait-for-label" || step.command == "wait-for-screen" ||
         step.command == "wait-gone" || step.command == "wait-for-keyboard";
}

// wait-for, wait-for-label and wait-for-screen: runs the loop until a
// person sees what the step names; wait-gone until a person no longer sees
// the text it names (a toast's). An error naming it and the screen when the
// time runs out.
Result<void> waitForStep(const ScriptStep& step) {
  const auto [subject, seconds] = waitSubjectOf(step.argument);
  const Awaited awaited = awaitedOf(step, subject);
  const bool gone = step.command == "wait-gone";
  const auto done = [&] { return awaited.shows() != gone; };
  if (RunLoop::main().runUntil(done, seconds)) {
    // What went is no longer there to wait for.
    if (gone) forgetToastsShowing(withLineBreaks(subject));
    return {};
  }
  std::ostringstream seconds_text;
  seconds_text << seconds;
  std::string shown = visibleScreenClass();
  return stepError(step, "waited " + seconds_text.str() + " s for " + awaited.what + (gone ? " to go" : " to show") +
                             screenNotes() + "; the screen " +
                             (shown.empty() ? std::string("shows") : "is " + shown + ", showing") + ":\n" +
                             UIScreenProbe::dump(true));
}

// After a turn of the phone: until the new way it is held has reached the
// sensors' listeners, when any listen.
void waitForTurn(const CMAcceleration& gravity) {
  if (!CMMotionManager::isAnyDeviceMotionActive()) return;
  RunLoop::main().runUntil(
      [&] {
        const CMAcceleration now = CMMotionManager::currentSample().gravity;
        return now.x == gravity.x && now.y == gravity.y && now.z == gravity.z;
      },
      kLongestMotionInterval);
}

// ---- Waiting for what a step acts on ----

double stepWaitSeconds = kDefaultStepWaitSeconds;

// What a step acts on, as the screen shows it at one moment: the view (null
// for a web page's text) and where a finger goes on the screen; or why a
// person could not act on it yet.
struct Target {
  std::shared_ptr<UIView> view;
  CGPoint point{};
  std::optional<std::string> problem;
};

Target unreachable(std::string why) { return {nullptr, {}, std::move(why)}; }

// The view, when a finger at its centre reaches it.
Target reachable(const std::shared_ptr<UIView>& view, const std::string& what) {
  if (auto problem = reachProblem(view, what)) return unreachable(*problem);
  return {view, UIScreenProbe::screenCenterOf(view), std::nullopt};
}

// How often a step looks for its target while it waits: each look walks
// the screen's views and may ask a page.
constexpr auto kLookInterval = std::chrono::milliseconds(40);

// Runs the loop until `find` finds what the step acts on, reachable, with
// the screen at rest (nothing moving, see screenMoving), at most
// stepWaitSeconds; the target as found then, with no turn of the loop
// after, so the step acts on what was just seen. A target that is there
// on a screen that never comes to rest (a page that never ends loading) is
// acted on when the time is up, as a person stops waiting for the rest.
// An error naming what it waited for, why it was not there, and the screen
// when the time runs out without it.
Result<Target> awaitTarget(const ScriptStep& step, const std::function<Target()>& find) {
  Target last = unreachable("nothing was looked at");
  auto looked = std::chrono::steady_clock::time_point{};
  const auto ready = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (now - looked < kLookInterval) return false;
    looked = now;
    last = find();
    return !last.problem && !screenMoving();
  };
  if (ready() || RunLoop::main().runUntil(ready, stepWaitSeconds)) return last;
  // The time ran out between two looks: one more, as things are now.
  looked = {};
  if (ready() || !last.problem) return last;
  std::ostringstream seconds;
  seconds << stepWaitSeconds;
  const std::string shown = visibleScreenClass();
  return stepError(step, *last.problem + " (waited " + seconds.str() + " s for " + step.command + " " +
                             step.argument + ")" + screenNotes() + "; the screen " +
                             (shown.empty() ? std::string("shows") : "is " + shown + ", showing") + ":\n" +
                             UIScreenProbe::dump(true));
}

// Where type and clear go, as the screen shows it now.
Target typingTargetNow() {
  std::string why;
  auto input = typingTarget(why);
  return input ? Target{input, {}, std::nullopt} : unreachable(why);
}

// "8,400": a count as a person reads it.
std::string withThousands(std::size_t count) {
  std::string digits = std::to_string(count), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Why a person typing into `input` would stop: a window came in front of
// it (a box's alert that its text is too long), it lost its focus, the
// keyboard went; nothing while typing goes on.
std::optional<std::string> typingStopped(const std::shared_ptr<UIView>& input,
                                         const std::shared_ptr<UIWindow>& frontBefore, bool keyboardBefore) {
  if (frontWindow() != frontBefore && coveredByAWindowInFront(input)) {
    return nameOfFrontWindow() + " came in front of the text input";
  }
  if (!input->isFirstResponder()) return "the text input was no longer being edited";
  if (keyboardBefore && !UIKeyboard::shared()->isVisible()) return "the keyboard went away";
  return std::nullopt;
}

// Types `text` into `input` a key a character, looking at the screen after
// each as a person does: typing stops where an alert comes in front, the
// input stops being edited or the keyboard goes, rather than pressing the
// rest into whatever came (one alert a refused key). Then a line telling
// how many characters went in and why it stopped; empty when all were
// typed. An error when the input takes no text at all.
Result<std::string> typeAsAPerson(const std::shared_ptr<UIView>& input, const std::string& text) {
  const auto keys = Text::composedCharacters(text);
  const auto frontBefore = frontWindow();
  bool keyboardBefore = false;
  std::size_t wentIn = 0;
  for (const auto& key : keys) {
    const std::string before = inputText(input);
    if (!UIEventSimulator::typeText(input, std::string(key))) {
      return makeError(kScriptErrorDomain, 2, "the text input takes no text");
    }
    if (inputText(input) != before) ++wentIn;
    // The keyboard comes up with the first key when the input was not
    // being edited yet.
    if (&key == &keys.front()) keyboardBefore = UIKeyboard::shared()->isVisible();
    if (auto why = typingStopped(input, frontBefore, keyboardBefore)) {
      return "typed " + withThousands(wentIn) + " of " + withThousands(keys.size()) + " characters: " + *why;
    }
  }
  return std::string();
}

// Where a person's back control sits: in the title bar, under the status
// strip and a strip the screen may show above the bar (a tip).
constexpr CGFloat kBackZoneBottom = 20 + 44 + 44 + 20;

// What goes back from the screen on show, as a person goes back: the
// screen's own back control (a button at the left of its title bar, in its
// view or its navigation bar), so whatever the screen does on leaving runs
// (a question asked, a draft kept); else, deeper in a navigation that
// allows it, a swipe from the left edge (a target without a view). Nothing
// pops a screen past its own back action.
Target backTarget() {
  auto shown = UIScreenProbe::visibleViewController();
  if (!shown) return unreachable("no screen shows");
  auto navigation = shown->navigationController();
  const bool deeper = navigation && navigation->viewControllers().size() >= 2;
  std::shared_ptr<UIViewController> outer = navigation ? std::static_pointer_cast<UIViewController>(navigation) : shown;
  if (!deeper && !outer->presentingViewController()) return unreachable("there is no screen to go back to");
  auto own = shown->viewIfLoaded();
  auto bar = navigation && !navigation->isNavigationBarHidden() ? navigation->navigationBar() : nullptr;
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  // The topmost control at the left of the bar (a list's first row below
  // it is not the way back); else the topmost one in the bar that says it
  // goes back or closes (an album's cancel sits at the right).
  Target atLeft = unreachable(""), named = unreachable("");
  for (const auto& control : UIScreenProbe::findViews<UIControl>()) {
    const bool onScreen = (own && control->isDescendantOfView(own)) || (bar && control->isDescendantOfView(bar));
    if (!onScreen) continue;
    const CGPoint centre = UIScreenProbe::screenCenterOf(control);
    if (centre.x < 0 || centre.x >= width || centre.y < 0 || centre.y >= kBackZoneBottom) continue;
    if (!fingerReaches(control)) continue;
    const std::string text = Text::trimWhitespaceAndNewlines(control->inspectionText());
    const bool saysBack = text == "返回" || text == "取消" || text == "关闭";
    Target& kind = centre.x < width / 4 ? atLeft : named;
    if ((&kind == &atLeft || saysBack) && (!kind.view || centre.y < kind.point.y)) kind = {control, centre, std::nullopt};
  }
  // A control at the left but below the title bar (a list's first row
  // of suggestions) gives way to one in the bar that says it goes back.
  constexpr CGFloat kTitleBarBottom = 20 + 44;
  if (atLeft.view && atLeft.point.y < kTitleBarBottom) return atLeft;
  if (named.view) return named;
  if (atLeft.view) return atLeft;
  auto swipe = deeper ? navigation->interactivePopGestureRecognizer() : nullptr;
  if (swipe && swipe->isEnabled()) return {nullptr, {}, std::nullopt};
  return unreachable("no control at the left of the title bar of " + visibleScreenClass() +
                     " goes back, and it takes no swipe back");
}

}  // namespace

void setStepWaitSeconds(double seconds) { stepWaitSeconds = seconds; }

std::string webEngineFailure() {
  auto& loader = WebEngineLoader::shared();
  return loader.loadedEngine() ? std::string() : loader.lastError();
}

bool settled() { return !requestsInFlight() && !screenMoving(); }

Result<std::optional<ScriptStep>> parseScriptLine(const std::string& text, int number) {
  const std::string line = Text::trimWhitespaceAndNewlines(text);
  if (line.empty() || line.front() == '#') return std::optional<ScriptStep>();
  const auto space = line.find(' ');
  ScriptStep step{number, line.substr(0, space),
                  space == std::string::npos ? "" : Text::trimWhitespaceAndNewlines(line.substr(space + 1))};
  const ScriptCommand* command = nullptr;
  for (const auto& known : kCommands) {
    if (step.command == known.name) command = &known;
  }
  const std::string at = "line " + std::to_string(number) + ": ";
  if (!command) return makeError(kScriptErrorDomain, 1, at + "unknown command \"" + step.command + "\"");
  if (command->needsArgument && step.argument.empty()) {
    return makeError(kScriptErrorDomain, 1, at + step.command + " needs an argument");
  }
  if (auto problem = argumentProblem(step)) return makeError(kScriptErrorDomain, 1, at + *problem);
  return std::optional<ScriptStep>(std::move(step));
}

Result<std::vector<ScriptStep>> parseScript(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    auto step = parseScriptLine(raw, ++number);
    if (!step) return step.error();
    if (*step) steps.push_back(std::move(**step));
  }
  return steps;
}

void settle(double timeoutSeconds) { settleSince({}, timeoutSeconds); }

std::string visibleScreen() {
  const PhoneTimeHeld held;
  return UIScreenProbe::dump(true) + toastsGoneLines();
}

Result<void> runScriptStep(const ScriptStep& step, std::ostream& out) {
  auto application = UIApplication::sharedApplication();
  auto& loop = RunLoop::main();
  const RequestsBefore before = requestsNow();
  watchToasts();
  watchKeyboard();
  if (actsOnTheApplication(step)) startToastMemory();
  if (isWaitStep(step)) {
    auto waited = waitForStep(step);
    if (waited) settleSince(before, kSettleSeconds);
    return waited;
  }
  if (step.command == "tap" || step.command == "tap-image" || step.command == "tap-label") {
    const std::string& what = step.argument;
    auto target = awaitTarget(step, [&]() -> Target {
      if (step.command == "tap-image") {
        auto view = UIScreenProbe::findViewWithImage(what);
        return view ? reachable(view, "the image \"" + what + "\"")
                    : unreachable("no button or picture shows the image \"" + what + "\"");
      }
      if (step.command == "tap-label") {
        auto view = viewLabelled(what);
        return view ? reachable(view, "the label \"" + what + "\"") : unreachable("nothing is labelled \"" + what + "\"");
      }
      if (auto view = viewShowing(what)) return reachable(view, "\"" + what + "\"");
      // Not a native view's: a web page's text, tapped where the page shows it.
      auto point = webTextTarget(what);
      return point.problem ? unreachable(*point.problem) : Target{nullptr, point.point, std::nullopt};
    });
    if (!target) return target.error();
    if (target->view) {
      if (UIScreenProbe::tapViewFor(target->view) != UIScreenProbe::TapOutcome::Hit) {
        return stepError(step, "something in front of \"" + what + "\" took the tap");
      }
    } else {
      UIScreenProbe::tapAtScreenPoint(target->point);
    }
  } else if (step.command == "tap-at" || step.command == "long-press-at") {
    const auto at = numbers(step.argument, 2, 2);
    if (!at) return stepError(step, step.command + " needs two numbers: X Y (points)");
    const CGPoint point{(*at)[0], (*at)[1]};
    const bool touched = step.command == "tap-at" ? UIScreenProbe::tapAtScreenPoint(point) != nullptr
                                                   : UIScreenProbe::longPressAtScreenPoint(point, kLongPressSeconds);
    if (!touched) return stepError(step, "nothing takes a touch at " + step.argument);
  } else if (step.command == "long-press") {
    auto target = awaitTarget(step, [&] {
      auto view = viewShowing(step.argument);
      return view ? reachable(view, "\"" + step.argument + "\"") : unreachable(nothingShows(step.argument));
    });
    if (!target) return target.error();
    if (!UIScreenProbe::longPressAtScreenPoint(target->point, kLongPressSeconds)) {
      return stepError(step, "nothing takes a touch on \"" + step.argument + "\"");
    }
  } else if (step.command == "swipe") {
    const auto [direction, text] = firstWord(step.argument);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    CGPoint centre{screen.width / 2, screen.height / 2};
    if (!text.empty()) {
      auto target = awaitTarget(step, [&] {
        auto view = UIScreenProbe::findViewWithText(withLineBreaks(text));
        return view ? reachable(view, "\"" + text + "\"") : unreachable("nothing shows \"" + text + "\"");
      });
      if (!target) return target.error();
      centre = target->point;
    }
    const CGFloat dx = screen.width / 3, dy = screen.height / 4;
    CGPoint from = centre, to = centre;
    if (direction == "left") {
      from.x += dx / 2, to.x -= dx / 2;
    } else if (direction == "right") {
      from.x -= dx / 2, to.x += dx / 2;
    } else if (direction == "up") {
      from.y += dy / 2, to.y -= dy / 2;
    } else if (direction == "down") {
      from.y -= dy / 2, to.y += dy / 2;
    } else {
      return stepError(step, "swipe needs left, right, up or down");
    }
    if (!UIScreenProbe::dragOnScreen(from, to, kSwipeSeconds, kMoveSteps / 2)) {
      return stepError(step, "nothing takes a touch there");
    }
  } else if (step.command == "drag" && numbers(step.argument, 1, 1)) {
    // drag DY: a slow stroke of DY points down (up when negative) through
    // the middle of the frontmost scroll view.
    const double dy = (*numbers(step.argument, 1, 1))[0];
    auto scroller = frontScroller();
    if (!scroller) return stepError(step, "no scroll view shows");
    const CGRect onScreen = scroller->convertRectToView(scroller->bounds(), nullptr);
    const CGPoint from{CGRectGetMidX(onScreen), CGRectGetMidY(onScreen) - dy / 2};
    if (!UIScreenProbe::dragOnScreen(from, {from.x, from.y + dy}, kDragSeconds, kMoveSteps)) {
      return stepError(step, "nothing takes a touch there");
    }
  } else if (step.command == "drag") {
    const auto at = numbers(step.argument, 4, 5);
    if (!at || (at->size() == 5 && !((*at)[4] > 0))) {
      return stepError(step, "drag needs X1 Y1 X2 Y2 (points) and, if given, a number of seconds");
    }
    const double seconds = at->size() == 5 ? (*at)[4] : kDragSeconds;
    if (!UIScreenProbe::dragOnScreen({(*at)[0], (*at)[1]}, {(*at)[2], (*at)[3]}, seconds, kMoveSteps)) {
      return stepError(step, "nothing takes a touch at " + std::to_string((*at)[0]) + " " + std::to_string((*at)[1]));
    }
  } else if (step.command == "scroll") {
    const auto [direction, amount] = firstWord(step.argument);
    if (direction != "down" && direction != "up") return stepError(step, "scroll needs down or up");
    std::optional<std::vector<double>> points;
    if (!amount.empty() && (!(points = numbers(amount, 1, 1)) || !((*points)[0] > 0))) {
      return stepError(step, "scroll needs a number of points after " + direction);
    }
    auto scroller = frontScroller();
    if (!scroller) return stepError(step, "no scroll view shows");
    const CGRect onScreen = scroller->convertRectToView(scroller->bounds(), nullptr);
    // One finger stroke covers at most most of the view's height.
    const CGFloat stroke = onScreen.size.height * 0.6;
    CGFloat left = points ? (*points)[0] : stroke;
    const CGPoint centre{CGRectGetMidX(onScreen), CGRectGetMidY(onScreen)};
    while (left > 0.5) {
      const CGFloat d = std::min(left, stroke);
      // Scrolling down moves the content up: the finger goes up.
      const CGFloat sign = direction == "down" ? 1 : -1;
      // Each stroke comes to rest before the finger lifts: the list moves
      // by what was asked, without a glide to wait out between strokes.
      UIScreenProbe::strokeOnScreen({centre.x, centre.y + sign * d / 2}, {centre.x, centre.y - sign * d / 2});
      left -= d;
    }
  } else if (step.command == "pull") {
    // The page a person pulls: a list, or a page that scrolls (the user
    // home's), not whatever table lies in front.
    auto scroller = frontScroller(true);
    if (!scroller) return stepError(step, "no list shows");
    const CGRect onScreen =
        CGRectIntersection(scroller->convertRectToView(scroller->bounds(), nullptr), UIScreen::mainScreen()->bounds());
    // The finger goes down near the page's top where the page itself takes
    // it: a title bar laid over the page's top (the user home's) is not
    // the page, and neither is a banner row's pager at a list's top, which
    // would take the stroke as its own.
    CGPoint from{CGRectGetMidX(onScreen), onScreen.origin.y + 20};
    for (; from.y < CGRectGetMidY(onScreen); from.y += 10) {
      auto touched = viewTouchedAt(from);
      if (!touched || (touched != scroller && !touched->isDescendantOfView(scroller))) continue;
      bool nested = false;
      for (auto view = touched; view && view != scroller; view = view->superview()) {
        if (std::dynamic_pointer_cast<UIScrollView>(view)) nested = true;
      }
      if (!nested) break;
    }
    UIScreenProbe::dragOnScreen(from, {from.x, from.y + kPullPoints}, kDragSeconds, kMoveSteps);
    // A person waits for the list to come back from the refresh the pull
    // began (its header closing) before going on: the reload may be asked
    // for on a later turn, after the step would otherwise have settled.
    RunLoop::main().runUntil(
        [&] {
          const auto headers = UIScreenProbe::findViews<KXRefreshBaseView>(scroller);
          return std::none_of(headers.begin(), headers.end(), [](const auto& header) { return header->isRefreshing(); });
        },
        stepWaitSeconds);
  } else if (step.command == "command") {
    if (!KXCommandDistribution::parse(step.argument)) return stepError(step, "command needs a KXCommand:// link");
    KXCommandDistribution::getInstance()->openURLString(step.argument);
  } else if (step.command == "type") {
    auto target = awaitTarget(step, typingTargetNow);
    if (!target) return target.error();
    auto typed = typeAsAPerson(target->view, step.argument);
    if (!typed) return stepError(step, typed.error().description);
    if (!typed->empty()) out << "type: " << *typed << "\n";
  } else if (step.command == "clear") {
    auto target = awaitTarget(step, typingTargetNow);
    if (!target) return target.error();
    // The delete key, once a character, as a person holds it down: the
    // input's delegate sees each deletion, and one that refuses them (a
    // field that keeps a prefix) stops the clearing with an error.
    for (std::string now = inputText(target->view); !now.empty();) {
      if (!UIEventSimulator::pressDelete(target->view)) return stepError(step, "the text input takes no text");
      const std::string after = inputText(target->view);
      if (after == now) return stepError(step, "the text input would not give up \"" + now + "\"");
      now = after;
    }
  } else if (step.command == "back") {
    auto target = awaitTarget(step, backTarget);
    if (!target) return target.error();
    if (target->view) {
      if (UIScreenProbe::tapViewFor(target->view) != UIScreenProbe::TapOutcome::Hit) {
        return stepError(step, "something in front of the back control took the tap");
      }
    } else {
      UIScreenProbe::swipeBack(UIScreenProbe::visibleViewController()->navigationController(), true);
    }
  } else if (step.command == "wait") {
    const auto seconds = numbers(step.argument, 1, 1);
    if (!seconds || !((*seconds)[0] >= 0)) return stepError(step, "wait needs a number of seconds");
    loop.runFor((*seconds)[0]);
  } else if (step.command == "background") {
    application->simulateEnterBackground();
  } else if (step.command == "foreground") {
    application->simulateBecomeActive();
  } else if (step.command == "push") {
    const auto parsed = JsonText::parse(step.argument);
    if (!parsed.ok() || !parsed->is_object()) return stepError(step, "push needs a JSON object");
    const Value& payload = *parsed;
    if (application->applicationState() == UIApplicationState::Active) {
      application->simulateRemoteNotification(payload);
    } else {
      application->simulateOpenRemoteNotification(payload);
    }
  } else if (step.command == "url") {
    application->simulateOpenURL(step.argument, "", Value());
  } else if (step.command == "answer" &&
             (step.argument == "sent" || step.argument == "cancelled" || step.argument == "failed")) {
    // The SMS composer on screen: the phone sent, the user cancelled, or the
    // network failed.
    const MessageComposeResult result = step.argument == "sent"        ? MessageComposeResult::Sent
                                        : step.argument == "cancelled" ? MessageComposeResult::Cancelled
                                                                       : MessageComposeResult::Failed;
    if (!MFMessageComposeViewController::answerPendingComposer(result)) {
      return stepError(step, "no SMS composer shows");
    }
  } else if (step.command == "answer") {
    const std::optional<SocialShareOutcome> outcome = step.argument == "success"   ? SocialShareOutcome::kSuccess
                                                      : step.argument == "cancel"  ? SocialShareOutcome::kCancel
                                                      : step.argument == "failure" ? SocialShareOutcome::kFailure
                                                                                   : std::optional<SocialShareOutcome>();
    if (!outcome) return stepError(step, "answer needs success, cancel or failure (a client), or sent, cancelled or failed (the SMS composer)");
    const auto url = SocialShareStandIn::answerPendingRequest(*outcome);
    if (!url) return stepError(step, "no social client waits for an answer");
    application->simulateOpenURL(*url, "", Value());
  } else if (step.command == "dump") {
    out << visibleScreen();
  } else if (step.command == "turn") {
    const HeldPhone* held = nullptr;
    for (const auto& known : kHeldPhones) {
      if (step.argument == known.name) held = &known;
    }
    if (!held) return stepError(step, "turn needs portrait, upside-down, landscape-left, landscape-right or flat");
    CMMotionManager::setRecordedSamples({CMDeviceMotion{held->gravity, {}}});
    waitForTurn(held->gravity);
  }
  settleSince(before, kSettleSeconds);
  return {};
}

}  // namespace kelvo::host
