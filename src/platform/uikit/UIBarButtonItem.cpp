#include "platform/uikit/UIBarButtonItem.h"

#include <utility>

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

UIBarButtonItem::UIBarButtonItem() = default;
UIBarButtonItem::~UIBarButtonItem() = default;

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::createWithTitle(std::string title, UIBarButtonItemStyle style,
                                                                  const void* target, Action action) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->setTitle(std::move(title));
  item->style_ = style;
  item->setTarget(target, std::move(action));
  return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::createWithImage(std::shared_ptr<UIImage> image,
                                                                  UIBarButtonItemStyle style, const void* target,
                                                                  Action action) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->setImage(std::move(image));
  item->style_ = style;
  item->setTarget(target, std::move(action));
  return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::createWithCustomView(std::shared_ptr<UIView> view) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->customView_ = std::move(view);
  return item;
}

void UIBarButtonItem::setStyle(UIBarButtonItemStyle style) {
  style_ = style;
  itemDidChange();
}

void UIBarButtonItem::setCustomView(std::shared_ptr<UIView> view) {
  customView_ = std::move(view);
  itemDidChange();
}

void UIBarButtonItem::setTarget(const void* target, Action action) {
  target_ = target;
  action_ = std::move(action);
}

bool UIBarButtonItem::sendAction() {
  if (!isEnabled() || !action_) return false;
  // The action may replace itself or drop the last reference to the item.
  auto keep = sharedFromThisAs<UIBarButtonItem>();
  auto action = action_;
  action(*this);
  return true;
}

}  // namespace kelvo
