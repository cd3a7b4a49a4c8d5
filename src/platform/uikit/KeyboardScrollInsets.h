// Lists under the keyboard, as the phone keeps them: while the keyboard
// shows, every scroll view of a shown window whose visible area it covers
// (a table, a page that scrolls up and down) gets the height it hides as
// extra bottom content inset, so that its last rows can be scrolled up above
// the keyboard. When the keyboard changes height or goes, each scroll view
// gets back what it was given (and an offset left past its shorter range
// comes back inside it). A text view keeps its caret in sight itself, and a
// scroll view whose content runs sideways (a banner, pages side by side) is
// left alone. The keyboard calls update each time its frame changes, after
// telling its observers (a screen that moves its views out of the way has
// moved them). Singleton; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIScrollView;
class UIView;

class KeyboardScrollInsets {
 public:
  static std::shared_ptr<KeyboardScrollInsets> shared();

  // `keyboard`: its frame in screen coordinates from now on; `shown`: false
  // as it goes down (every inset given is taken back).
  void update(CGRect keyboard, bool shown);

 private:
  struct Given {
    std::weak_ptr<UIScrollView> view;
    CGFloat inset = 0;
  };

  void visit(const std::shared_ptr<UIView>& view, CGRect keyboard, CGPoint windowOrigin,
             std::vector<Given>& covered) const;
  static void give(UIScrollView& view, CGFloat before, CGFloat after);

  std::vector<Given> given_;
};

}  // namespace kelvo
