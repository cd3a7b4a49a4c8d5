/*
 * Keeps the bar's stack of navigation items and rebuilds its subviews from the top item on each
 * layout pass. setItems, pushNavigationItem and popNavigationItemAnimated all end in
 * itemsDidChange, which marks each item as shown in this bar and lays out at once. layoutSubviews
 * gathers the left views (the top item's left items, or else the back button), the title and the
 * right views, removes every other subview, places buttons from both edges inward, then centres
 * the title in the room left. Buttons made for title or image items are cached in itemButtons_
 * until their item dies; drawRect paints only background and hairline.
 */
#include "platform/uikit/UINavigationBar.h"

#include <algorithm>
#include <utility>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {

namespace {

// Space at each bar edge and between neighbouring buttons.
constexpr CGFloat kMargin = 8;
// Narrowest a bar button is laid out, so a short title still gets a 44-point tap area.
constexpr CGFloat kMinimumButtonWidth = 44;

}  // namespace

void UINavigationBar::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // Only the width follows the superview on resize; the height stays as set.
  setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  titleLabel_ = UILabel::create();
  titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  backButton_ = UIButton::buttonWithType(UIButtonType::System);
  backButton_->titleLabel()->setFont(UIFont::systemFontOfSize(17));
  // Weak, so the back button's action does not keep the bar that owns the button alive.
  std::weak_ptr<UINavigationBar> weak = sharedFromThisAs<UINavigationBar>();
  backButton_->addTarget(
      this,
      [weak](UIControl&, UIEvent*) {
        // Goes through the delegate check like any pop; a bar already gone does nothing.
        if (auto bar = weak.lock()) bar->popNavigationItemAnimated(true);
      },
      UIControlEventTouchUpInside);
}

void UINavigationBar::setItems(Items items, bool animated) {
  (void)animated;
  for (auto& item : items_) {
    // Items dropped from the new list are told they are no longer in this bar; kept and new ones
    // are set again by itemsDidChange.
    if (std::find(items.begin(), items.end(), item) == items.end()) item->setShownInBar(nullptr);
  }
  items_ = std::move(items);
  itemsDidChange();
}

std::shared_ptr<UINavigationItem> UINavigationBar::topItem() const {
  return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<UINavigationItem> UINavigationBar::backItem() const {
  // With fewer than two items there is no back item, and layoutSubviews then shows no back button.
  return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

void UINavigationBar::pushNavigationItem(const std::shared_ptr<UINavigationItem>& item, bool animated) {
  // A null item is ignored rather than pushed.
  if (!item) return;
  auto items = items_;
  items.push_back(item);
  setItems(std::move(items), animated);
}

std::shared_ptr<UINavigationItem> UINavigationBar::popNavigationItemAnimated(bool animated) {
  (void)animated;
  // The bottom item is never popped.
  if (items_.size() < 2) return nullptr;
  auto keep = self();
  // Taken before asking, so the returned item and didPop name the item asked about even if the
  // delegate changes items_.
  auto top = items_.back();
  if (auto d = delegate(); d && !d->navigationBarShouldPopItem(*this, *top)) return nullptr;
  // The delegate may have changed the items itself (a navigation controller
  // pops its view controller and sets them).
  if (!items_.empty() && items_.back() == top) {
    items_.pop_back();
    top->setShownInBar(nullptr);
    itemsDidChange();
  }
  // Reached only when the delegate agreed or there is none.
  if (auto d = delegate()) d->navigationBarDidPopItem(*this, *top);
  return top;
}

void UINavigationBar::itemsDidChange() {
  auto me = self();
  // Every item in the list, old or new, is pointed at this bar; removed ones were cleared by the
  // caller.
  for (auto& item : items_) item->setShownInBar(me);
  setNeedsLayout();
  // Laid out at once, so backButton() and viewForBarButtonItem report the new items right after
  // the change.
  layoutIfNeeded();
}

std::shared_ptr<UIButton> UINavigationBar::backButton() const {
  // The button object always exists; it counts as shown only while layoutSubviews keeps it a
  // subview.
  return backButton_->superview().get() == this ? backButton_ : nullptr;
}

std::shared_ptr<UIView> UINavigationBar::viewForBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item) const {
  if (!item) return nullptr;
  std::shared_ptr<UIView> view = item->customView();
  if (!view) {
    // Looks up the cached button without making one; an entry whose item has died never matches.
    for (const auto& [weak, button] : itemButtons_) {
      if (weak.lock() == item) view = button;
    }
  }
  // A view not currently placed in this bar gives null.
  return view && view->superview().get() == this ? view : nullptr;
}

std::string UINavigationBar::backTitle() const {
  auto back = backItem();
  if (!back) return {};
  // Precedence: the lower item's back bar button item title, then its own title, then
  // kDefaultBackTitle; a lower item titled Inbox with no back item gives Inbox.
  if (back->backBarButtonItem()) return back->backBarButtonItem()->title();
  if (!back->title().empty()) return back->title();
  return kDefaultBackTitle;
}

std::shared_ptr<UIView> UINavigationBar::viewForItem(const std::shared_ptr<UIBarButtonItem>& item) {
  // A custom view is used as is; no button is made or cached for it.
  if (item->customView()) return item->customView();
  std::shared_ptr<UIButton> button;
  for (const auto& [weak, made] : itemButtons_) {
    if (weak.lock() == item) button = made;
  }
  if (!button) {
    button = UIButton::buttonWithType(UIButtonType::System);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    std::weak_ptr<UIBarButtonItem> weakItem = item;
    // The button targets the item but holds it only weakly, as does the cache entry, so the button
    // does not extend the item's life.
    button->addTarget(
        item.get(),
        [weakItem](UIControl&, UIEvent*) {
          if (auto i = weakItem.lock()) i->sendAction();
        },
        UIControlEventTouchUpInside);
    itemButtons_.emplace_back(item, button);
  }
  // An empty title is passed as no title rather than as an empty string.
  button->setTitle(item->title().empty() ? std::nullopt : std::optional<std::string>(item->title()),
                   UIControlStateNormal);
  // Image and enabled state are refreshed on every layout, so a changed item shows after the next
  // pass.
  button->setImage(item->image(), UIControlStateNormal);
  button->setEnabled(item->isEnabled());
  return button;
}

CGSize UINavigationBar::sizeThatFits(CGSize) const {
  // The width is the main screen's, whatever size is proposed.
  return {UIScreen::mainScreen()->bounds().size.width, kHeight};
}

void UINavigationBar::layoutSubviews() {
  UIView::layoutSubviews();
  auto me = self();
  // Drops buttons whose items have died before any lookup below.
  itemButtons_.erase(std::remove_if(itemButtons_.begin(), itemButtons_.end(),
                                    [](const auto& entry) { return entry.first.expired(); }),
                     itemButtons_.end());

  auto top = topItem();
  std::vector<std::shared_ptr<UIView>> left;
  std::vector<std::shared_ptr<UIView>> right;
  std::shared_ptr<UIView> title;
  if (top) {
    for (const auto& item : top->leftBarButtonItems()) left.push_back(viewForItem(item));
    // The back button appears only without left items, with an item below, and when the top item
    // does not hide it.
    if (left.empty() && backItem() && !top->hidesBackButton()) {
      backButton_->setTitle(backTitle(), UIControlStateNormal);
      left.push_back(backButton_);
    }
    for (const auto& item : top->rightBarButtonItems()) right.push_back(viewForItem(item));
    if (top->titleView()) {
      title = top->titleView();
    } else {
      titleLabel_->setText(top->title());
      title = titleLabel_;
    }
  }

  std::vector<std::shared_ptr<UIView>> wanted = left;
  if (title) wanted.push_back(title);
  wanted.insert(wanted.end(), right.begin(), right.end());
  // Iterates over a copy, since removeFromSuperview changes subviews() during the loop.
  for (auto subview : std::vector<std::shared_ptr<UIView>>(subviews())) {
    if (std::find(wanted.begin(), wanted.end(), subview) == wanted.end()) subview->removeFromSuperview();
  }
  for (auto& view : wanted) {
    // Only views not already here are added, so the rest keep their place.
    if (view->superview() != me) addSubview(view);
  }

  const CGSize size = bounds().size;
  auto place = [&](const std::shared_ptr<UIView>& view, CGFloat x, bool fromRight) {
    CGSize s;
    // Buttons other than the title take their fitted width, at least kMinimumButtonWidth, and the
    // bar's full height; other views keep their own size. When fromRight, x is the right edge and
    // the view sits to its left.
    if (std::dynamic_pointer_cast<UIButton>(view) && view != title) {
      s = view->sizeThatFits(CGSizeZero);
      s.width = std::max(s.width, kMinimumButtonWidth);
      s.height = size.height;
    } else {
      s = view->bounds().size;
    }
    s.height = std::min(s.height, size.height);
    const CGFloat originX = fromRight ? x - s.width : x;
    view->setFrame(CGRectMake(originX, (size.height - s.height) / 2, s.width, s.height));
    return s.width;
  };
  CGFloat leftEdge = kMargin;
  // One 60-point left button gives leftEdge = 8 + 60 + 8 = 76.
  for (auto& view : left) leftEdge += place(view, leftEdge, false) + kMargin;
  CGFloat rightEdge = size.width - kMargin;
  // On a 375-point bar one 50-point right button gives rightEdge = 367 - 58 = 309.
  for (auto& view : right) rightEdge -= place(view, rightEdge, true) + kMargin;
  if (title) {
    CGSize s = title == titleLabel_ ? titleLabel_->sizeThatFits(CGSizeZero) : title->bounds().size;
    // Centred on the bar, within the room the buttons leave on both sides.
    const CGFloat side = std::max(leftEdge, size.width - rightEdge);
    // The wider side's room is taken on both sides so the title stays centred: with sides 76 and
    // 66, a 300-point title shrinks to 375 - 152 = 223; no room at all gives 0.
    s.width = std::max<CGFloat>(0, std::min(s.width, size.width - 2 * side));
    s.height = std::min(s.height, size.height);
    title->setFrame(CGRectMake((size.width - s.width) / 2, (size.height - s.height) / 2, s.width, s.height));
  }
}


void UINavigationBar::drawRect(CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  // Nothing is drawn without a current context.
  if (!context) return;
  // With a background colour set, no fill is made here.
  if (!backgroundColor()) {
    context->setFillColor({0.97, 0.97, 0.97, 1});
    context->fillRect(rect);
  }
  // One device pixel: at scale 2 the line is 0.5 points tall.
  const CGFloat hairline = 1 / context->scale();
  context->setFillColor({0.7, 0.7, 0.7, 1});
  context->fillRect(CGRectMake(rect.origin.x, CGRectGetMaxY(rect) - hairline, rect.size.width, hairline));
}

}  // namespace kelvo
