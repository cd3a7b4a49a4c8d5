#include "platform/uikit/UITabBarItem.h"

#include <utility>

#include "platform/uikit/UIImage.h"

namespace kelvo {

UITabBarItem::UITabBarItem() = default;
UITabBarItem::~UITabBarItem() = default;

std::shared_ptr<UITabBarItem> UITabBarItem::create(std::string title, std::shared_ptr<UIImage> image,
                                                   std::int64_t tag) {
  auto item = std::make_shared<UITabBarItem>();
  item->setTitle(std::move(title));
  item->setImage(std::move(image));
  item->setTag(tag);
  return item;
}

std::shared_ptr<UITabBarItem> UITabBarItem::create(std::string title, std::shared_ptr<UIImage> image,
                                                   std::shared_ptr<UIImage> selectedImage) {
  auto item = create(std::move(title), std::move(image));
  item->selectedImage_ = std::move(selectedImage);
  return item;
}

void UITabBarItem::setSelectedImage(std::shared_ptr<UIImage> image) {
  selectedImage_ = std::move(image);
  itemDidChange();
}

void UITabBarItem::setBadgeValue(std::optional<std::string> value) {
  badgeValue_ = std::move(value);
  itemDidChange();
}

}  // namespace kelvo
