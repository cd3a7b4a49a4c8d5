/*
 * Keeps a process-wide list of weakly held rider views and works out how high the keyboard, and
 * the riders stacked on it, reach over a list. When the keyboard goes down it walks every window's
 * view tree and pulls each resting scroll view that sits past its range back to its end. A screen
 * rect is a view's rect in its window, shifted by the window's origin.
 */
#include "platform/uikit/KeyboardScrollInsets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

// A function-local static, so the list exists on first use; expired entries are pruned only when a
// rider is added.
std::vector<std::weak_ptr<UIView>>& riders() {
  static std::vector<std::weak_ptr<UIView>> views;
  return views;
}

// `view` is `ancestor` or lies inside it.
bool within(const UIView& view, const UIView& ancestor) {
  for (const UIView* v = &view; v; v = v->superview().get()) {
    if (v == &ancestor) return true;
  }
  return false;
}

bool shows(const UIView& view) {
  for (const UIView* v = &view; v; v = v->superview().get()) {
    if (v->isHidden()) return false;
  }
  return true;
}

}  // namespace

CGRect KeyboardScrollInsets::onScreen(const UIView& view) {
  const auto window = view.window();
  if (!window) return CGRectZero;
  const CGPoint origin = window->frame().origin;
  return CGRectOffset(view.convertRectToView(view.bounds(), nullptr), origin.x, origin.y);
}

void KeyboardScrollInsets::addRider(const std::shared_ptr<UIView>& view) {
  auto& views = riders();
  std::erase_if(views, [](const std::weak_ptr<UIView>& rider) { return rider.expired(); });
  if (view) views.push_back(view);
}

CGFloat KeyboardScrollInsets::coverTop(const UIView& list) {
  const CGRect keyboard = UIKeyboard::shared()->frame();
  CGFloat top = CGRectGetMinY(keyboard);
  const auto window = list.window();
  if (!window) return top;
  const CGRect shown = onScreen(list);
  std::vector<CGRect> standing;
  for (const auto& weak : riders()) {
    const auto rider = weak.lock();
    if (!rider || rider->window() != window || !shows(*rider) || within(*rider, list) || within(list, *rider)) {
      continue;
    }
    const CGRect frame = onScreen(*rider);
    // Only riders that overlap the list horizontally count; a rider whose right edge just touches
    // the list's left edge does not.
    if (CGRectGetMaxX(frame) > CGRectGetMinX(shown) && CGRectGetMinX(frame) < CGRectGetMaxX(shown)) {
      standing.push_back(frame);
    }
  }
  // Riders stand on the keyboard or on one another: each that stands on
  // the top so far raises it, until none does.
  for (bool raised = true; raised;) {
    raised = false;
    for (const CGRect& frame : standing) {
      // A rider counts when its bottom is within 1 point of the current top. With the keyboard top
      // at 500, a bar over 456 to 500 raises the top to 456, and a button over 420 to 457 then
      // raises it to 420. Rescanning catches riders listed before the one they stand on.
      if (CGRectGetMinY(frame) < top && std::abs(CGRectGetMaxY(frame) - top) <= 1) {
        top = CGRectGetMinY(frame);
        raised = true;
      }
    }
  }
  return top;
}

void KeyboardScrollInsets::springBack(const std::shared_ptr<UIView>& view) {
  if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view);
      scroll && !scroll->isDragging() && !scroll->isDecelerating()) {
    const UIEdgeInsets inset = scroll->contentInset();
    // The furthest offset the content can rest at. Content 1000 tall, bottom inset 0 and bounds
    // 600 give 400; with top inset 0, content 300 tall gives 0.
    const CGFloat highest =
        std::max(-inset.top, scroll->contentSize().height + inset.bottom - scroll->bounds().size.height);
    if (scroll->contentOffset().y > highest) scroll->setContentOffset(CGPointMake(scroll->contentOffset().x, highest));
  }
  for (const auto& subview : view->subviews()) springBack(subview);
}

void KeyboardScrollInsets::keyboardWentDown() {
  for (const auto& window : UIApplication::sharedApplication()->windows()) springBack(window);
}

}  // namespace kelvo
