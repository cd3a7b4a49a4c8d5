#include "platform/uikit/UITabBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITabBarItem.h"

namespace kelvo {

namespace {

constexpr CGFloat kBadgeHeight = 18;

}  // namespace

void UITabBar::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
}

void UITabBar::setItems(Items items, bool animated) {
  (void)animated;
  for (auto& item : items_) {
    if (std::find(items.begin(), items.end(), item) == items.end()) item->setShownInBar(nullptr);
  }
  items_ = std::move(items);
  if (auto selected = selectedItem(); selected && std::find(items_.begin(), items_.end(), selected) == items_.end()) {
    selectedItem_.reset();
  }
  auto me = self();
  for (auto& item : items_) item->setShownInBar(me);
  setNeedsLayout();
  layoutIfNeeded();
}

void UITabBar::setSelectedItem(const std::shared_ptr<UITabBarItem>& item) {
  if (item && std::find(items_.begin(), items_.end(), item) == items_.end()) return;
  selectedItem_ = item;
  setNeedsLayout();
  layoutIfNeeded();
}

void UITabBar::userSelectItem(const std::shared_ptr<UITabBarItem>& item) {
  if (!item || !item->isEnabled() || std::find(items_.begin(), items_.end(), item) == items_.end()) return;
  auto keep = self();
  setSelectedItem(item);
  if (auto d = delegate()) d->tabBarDidSelectItem(*this, *item);
}

const UITabBar::Entry* UITabBar::entryFor(const std::shared_ptr<UITabBarItem>& item) const {
  for (const auto& entry : entries_) {
    if (item && entry.item.lock() == item) return &entry;
  }
  return nullptr;
}

std::shared_ptr<UIButton> UITabBar::buttonForItem(const std::shared_ptr<UITabBarItem>& item) const {
  const Entry* entry = entryFor(item);
  return entry && entry->button->superview().get() == this ? entry->button : nullptr;
}

std::shared_ptr<UILabel> UITabBar::badgeLabelForItem(const std::shared_ptr<UITabBarItem>& item) const {
  const Entry* entry = entryFor(item);
  return entry && entry->button->superview().get() == this ? entry->badge : nullptr;
}

CGSize UITabBar::sizeThatFits(CGSize) const { return {UIScreen::mainScreen()->bounds().size.width, kHeight}; }

void UITabBar::layoutSubviews() {
  UIView::layoutSubviews();
  auto me = self();
  std::vector<Entry> entries;
  for (const auto& item : items_) {
    if (const Entry* old = entryFor(item)) {
      entries.push_back(*old);
      continue;
    }
    Entry entry{item, UIButton::buttonWithType(UIButtonType::Custom), UILabel::create()};
    entry.button->titleLabel()->setFont(UIFont::systemFontOfSize(10));
    std::weak_ptr<UITabBar> weakBar = sharedFromThisAs<UITabBar>();
    std::weak_ptr<UITabBarItem> weakItem = item;
    entry.button->addTarget(
        item.get(),
        [weakBar, weakItem](UIControl&, UIEvent*) {
          auto bar = weakBar.lock();
          auto tapped = weakItem.lock();
          if (bar && tapped) bar->userSelectItem(tapped);
        },
        UIControlEventTouchUpInside);
    entry.badge->setFont(UIFont::systemFontOfSize(13));
    entry.badge->setTextAlignment(NSTextAlignment::Center);
    entry.badge->setTextColor(UIColor::whiteColor());
    entry.badge->setBackgroundColor(UIColor::redColor());
    entry.button->addSubview(entry.badge);
    entries.push_back(std::move(entry));
  }
  for (auto& old : entries_) {
    const bool kept = std::any_of(entries.begin(), entries.end(),
                                  [&](const Entry& e) { return e.button == old.button; });
    if (!kept) old.button->removeFromSuperview();
  }
  entries_ = std::move(entries);

  const CGSize size = bounds().size;
  const auto selected = selectedItem();
  const CGFloat width = items_.empty() ? 0 : size.width / static_cast<CGFloat>(items_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    auto& entry = entries_[i];
    auto item = items_[i];
    auto& button = entry.button;
    button->setTitle(item->title().empty() ? std::nullopt : std::optional<std::string>(item->title()),
                     UIControlStateNormal);
    button->setImage(item->image(), UIControlStateNormal);
    button->setImage(item->selectedImage() ? item->selectedImage() : item->image(), UIControlStateSelected);
    button->setEnabled(item->isEnabled());
    button->setSelected(item == selected);
    button->setFrame(CGRectMake(std::round(width * static_cast<CGFloat>(i)), 0, std::round(width), size.height));
    if (button->superview() != me) addSubview(button);

    auto& badge = entry.badge;
    const auto& value = item->badgeValue();
    badge->setHidden(!value.has_value());
    badge->setText(value.value_or(""));
    const CGFloat badgeWidth = std::max(kBadgeHeight, badge->sizeThatFits(CGSizeZero).width + 10);
    badge->setFrame(CGRectMake(std::round(width / 2 + 6), 2, badgeWidth, kBadgeHeight));
  }
}


void UITabBar::drawRect(CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context) return;
  if (!backgroundColor()) {
    context->setFillColor({0.97, 0.97, 0.97, 1});
    context->fillRect(rect);
  }
  context->setFillColor({0.7, 0.7, 0.7, 1});
  context->fillRect(CGRectMake(rect.origin.x, rect.origin.y, rect.size.width, 1 / context->scale()));
}

}  // namespace kelvo
