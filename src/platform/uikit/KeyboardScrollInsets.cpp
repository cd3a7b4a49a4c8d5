#include "platform/uikit/KeyboardScrollInsets.h"

#include <algorithm>

#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {

std::shared_ptr<KeyboardScrollInsets> KeyboardScrollInsets::shared() {
  static const std::shared_ptr<KeyboardScrollInsets> instance = std::make_shared<KeyboardScrollInsets>();
  return instance;
}

void KeyboardScrollInsets::visit(const std::shared_ptr<UIView>& view, CGRect keyboard, CGPoint windowOrigin,
                                 std::vector<Given>& covered) const {
  if (view->isHidden() || view->alpha() <= 0) return;
  auto scroll = std::dynamic_pointer_cast<UIScrollView>(view);
  if (scroll && !std::dynamic_pointer_cast<UITextView>(view) &&
      scroll->contentSize().width <= scroll->bounds().size.width) {
    const CGRect shown = CGRectOffset(scroll->convertRectToView(scroll->bounds(), nullptr), windowOrigin.x,
                                      windowOrigin.y);
    const CGRect hidden = CGRectIntersection(shown, keyboard);
    if (!CGRectIsEmpty(hidden)) covered.push_back({scroll, CGRectGetMaxY(shown) - CGRectGetMinY(hidden)});
  }
  for (const auto& subview : view->subviews()) visit(subview, keyboard, windowOrigin, covered);
}

void KeyboardScrollInsets::give(UIScrollView& view, CGFloat before, CGFloat after) {
  if (before == after) return;
  UIEdgeInsets inset = view.contentInset();
  inset.bottom += after - before;
  view.setContentInset(inset);
  if (after >= before || view.isDragging() || view.isDecelerating()) return;
  // Back inside the shorter range, as the list springs back on the phone.
  const CGFloat highest = std::max(-inset.top, view.contentSize().height + inset.bottom - view.bounds().size.height);
  if (view.contentOffset().y > highest) view.setContentOffset(CGPointMake(view.contentOffset().x, highest));
}

void KeyboardScrollInsets::update(CGRect keyboard, bool shown) {
  std::vector<Given> covered;
  if (shown) {
    for (const auto& window : UIApplication::sharedApplication()->windows()) {
      visit(window, keyboard, window->frame().origin, covered);
    }
  }
  std::vector<Given> given;
  for (const Given& now : covered) {
    auto view = now.view.lock();
    CGFloat before = 0;
    for (const Given& old : given_) {
      if (old.view.lock() == view) before = old.inset;
    }
    give(*view, before, now.inset);
    given.push_back(now);
  }
  // Those no longer under the keyboard get back all they were given.
  for (const Given& old : given_) {
    auto view = old.view.lock();
    if (!view) continue;
    const bool stillCovered = std::any_of(covered.begin(), covered.end(),
                                          [&](const Given& now) { return now.view.lock() == view; });
    if (!stillCovered) give(*view, old.inset, 0);
  }
  given_ = std::move(given);
}

}  // namespace kelvo
