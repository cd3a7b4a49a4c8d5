// Looks at and works the screen as a person would, for tests and the host:
// a text dump of the windows and their view trees, finding what is visible,
// tapping it through whichever window is in front there, and a swipe back.
// Static functions; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class KVCObject;
class UINavigationController;
class UIView;
class UIViewController;

// Everything is laid out first, as before the screen is drawn.
//
// The dump and findShownViews report what the screen shows at this moment:
// frames and alphas are the presentation values (CALayer::presentation), so
// in the middle of an animation a view fading out is still there and one
// fading in not yet. The finding and tapping functions go by the model
// values, as touches do: a view fading out takes no tap.
//
// Dump lines, one per view, indented two spaces per level:
//   <class> frame=(x,y,w,h) [level=L key] [vc=<controller class>] [hidden]
//   [alpha=A] [text="..."] [label="..."] [image="name"] [selected] [disabled]
// level and key for windows; vc for a controller's root view; alpha when
// not 1; text for what the view shows (inspectionText); label when the
// accessibility label differs from the text; image for an image view's or
// a button's image (its name, empty when it has none, "missing:NAME" when
// it was given a bundle picture the bundle lacks); selected and
// disabled for controls. A button's own title label and image view are not
// listed (their text and image are the button's).
class UIScreenProbe {
 public:
  // How the dump names an image the bundle lacks: the prefix, then its name.
  static constexpr const char* kMissingImagePrefix = "missing:";

  // The class's registered name, else its C++ name without the namespace.
  static std::string classNameOf(const KVCObject& object);
  // "<Class: 0x...>", as the platform names an object in its messages.
  static std::string describe(const KVCObject& object);

  // Every window, back to front (hidden ones too unless `visibleOnly`).
  static std::string dump(bool visibleOnly = false);
  static std::string dumpView(const std::shared_ptr<UIView>& view, bool visibleOnly = false);

  // Whether `view` shows: neither it nor an ancestor is hidden or has alpha
  // below 0.01, and its root is a window that is not hidden.
  static bool isVisible(const std::shared_ptr<UIView>& view);

  // Visible views, front to back (front window first; within a tree, later
  // and deeper views first), inside `root` or, when null, on the screen.
  static std::vector<std::shared_ptr<UIView>> findViewsWithText(const std::string& text,
                                                                const std::shared_ptr<UIView>& root = nullptr);
  // The frontmost; null when none.
  static std::shared_ptr<UIView> findViewWithText(const std::string& text,
                                                  const std::shared_ptr<UIView>& root = nullptr);
  // The frontmost button or image view showing the image `name`, as the
  // dump names it; null when none.
  static std::shared_ptr<UIView> findViewWithImage(const std::string& name,
                                                   const std::shared_ptr<UIView>& root = nullptr);
  // The name of the image `view` shows, as the dump gives it: an image
  // view's (empty without an image) or a button's current image or else
  // background; "missing:NAME" for one the bundle lacks; nothing for other
  // views and buttons without an image.
  static std::optional<std::string> shownImageName(const UIView& view);
  static std::vector<std::shared_ptr<UIView>> findViewsWithAccessibilityLabel(
      const std::string& label, const std::shared_ptr<UIView>& root = nullptr);
  // Views a person sees at this moment (as the dump lists them, in windows
  // that are not hidden) for which `match` holds, front to back.
  static std::vector<std::shared_ptr<UIView>> findShownViews(const std::function<bool(const UIView&)>& match);
  // By exact class name (see classNameOf).
  static std::vector<std::shared_ptr<UIView>> findViewsOfClass(const std::string& className,
                                                               const std::shared_ptr<UIView>& root = nullptr);
  // Of class T or a subclass.
  template <typename T>
  static std::vector<std::shared_ptr<T>> findViews(const std::shared_ptr<UIView>& root = nullptr) {
    std::vector<std::shared_ptr<T>> found;
    for (auto& view : visibleViews(root)) {
      if (auto t = std::dynamic_pointer_cast<T>(view)) found.push_back(std::move(t));
    }
    return found;
  }

  // Taps `point` (screen coordinates) in the front window that takes it;
  // returns the view hit (null when none).
  static std::shared_ptr<UIView> tapAtScreenPoint(CGPoint point);
  // What a tap on a view came to.
  enum class TapOutcome {
    // The touch landed in the view, inside it, in an ancestor that takes
    // touches for it, or on an interactive view in front of it (a control
    // or a view with gesture recognisers, as a full-row button over its
    // label).
    Hit,
    // The view is not visible.
    NotVisible,
    // The view, or the control the touch landed on, is a disabled control.
    Disabled,
    // Something in front that does not take touches got it, a window in
    // front of the view's own took it (nothing is tapped then), or nothing
    // did.
    Missed,
  };
  // Taps the centre of `view` on the screen.
  static TapOutcome tapViewFor(const std::shared_ptr<UIView>& view);
  // Whether tapViewFor hit.
  static bool tapView(const std::shared_ptr<UIView>& view);
  // The centre of `view` in screen coordinates.
  static CGPoint screenCenterOf(const std::shared_ptr<UIView>& view);
  // One finger held at `point` (screen coordinates) for `seconds`, in the
  // front window that takes it; false when none does.
  static bool longPressAtScreenPoint(CGPoint point, double seconds);
  // One finger from `from` to `to` (screen coordinates) in `steps` moves
  // over `seconds`, in the front window that takes `from`; false when none
  // does. Quick, it is a swipe; slow, a drag.
  static bool dragOnScreen(CGPoint from, CGPoint to, double seconds, int steps);
  // UIEventSimulator::stroke from `from` to `to` (screen coordinates), in
  // the front window that takes `from`; false when none does.
  static bool strokeOnScreen(CGPoint from, CGPoint to);
  // Taps the frontmost visible view showing `text` / with the label; false
  // when there is none or the tap went elsewhere.
  static bool tapViewWithText(const std::string& text);
  static bool tapViewWithAccessibilityLabel(const std::string& label);
  static bool tapViewWithImage(const std::string& name);

  // The controller on screen: from the key window's root (or the front
  // visible window that has one), through what is presented, navigation
  // tops and selected tabs. Null when none.
  static std::shared_ptr<UIViewController> visibleViewController();

  // A finger from the left edge of the navigation controller's screen,
  // across three quarters of its width (`complete`) or a quarter (the pop is
  // cancelled), then the rest of the animation on the run loop's clock.
  // False when its view is not in a window.
  static bool swipeBack(const std::shared_ptr<UINavigationController>& navigationController, bool complete);

 private:
  static std::vector<std::shared_ptr<UIView>> visibleViews(const std::shared_ptr<UIView>& root);
};

}  // namespace kelvo
