#include "platform/uikit/UINavigationItem.h"

#include <utility>

#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

UINavigationItem::UINavigationItem() = default;
UINavigationItem::UINavigationItem(std::string title) : title_(std::move(title)) {}
UINavigationItem::~UINavigationItem() = default;

void UINavigationItem::setTitle(std::string title) {
  title_ = std::move(title);
  itemDidChange();
}

void UINavigationItem::setTitleView(std::shared_ptr<UIView> view) {
  titleView_ = std::move(view);
  itemDidChange();
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::leftBarButtonItem() const {
  return leftItems_.empty() ? nullptr : leftItems_.front();
}

void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated) {
  Items items;
  if (item) items.push_back(std::move(item));
  setLeftBarButtonItems(std::move(items), animated);
}

void UINavigationItem::setLeftBarButtonItems(Items items, bool animated) {
  (void)animated;
  leftItems_ = std::move(items);
  itemDidChange();
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::rightBarButtonItem() const {
  return rightItems_.empty() ? nullptr : rightItems_.front();
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated) {
  Items items;
  if (item) items.push_back(std::move(item));
  setRightBarButtonItems(std::move(items), animated);
}

void UINavigationItem::setRightBarButtonItems(Items items, bool animated) {
  (void)animated;
  rightItems_ = std::move(items);
  itemDidChange();
}

void UINavigationItem::setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
  backItem_ = std::move(item);
  itemDidChange();
}

void UINavigationItem::setHidesBackButton(bool hides, bool animated) {
  (void)animated;
  hidesBackButton_ = hides;
  itemDidChange();
}

void UINavigationItem::setShownInBar(const std::shared_ptr<UIView>& bar) {
  shownIn_ = bar;
  for (auto& item : leftItems_) item->setShownInBar(bar);
  for (auto& item : rightItems_) item->setShownInBar(bar);
  if (backItem_) backItem_->setShownInBar(bar);
}

void UINavigationItem::itemDidChange() {
  auto bar = shownIn_.lock();
  if (!bar) return;
  // New bar button items must report to the bar as well.
  setShownInBar(bar);
  bar->setNeedsLayout();
}

}  // namespace kelvo
