#include "platform/uikit/UIBarItem.h"

#include <utility>

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

UIBarItem::UIBarItem() = default;
UIBarItem::~UIBarItem() = default;

void UIBarItem::setTitle(std::string title) {
  title_ = std::move(title);
  itemDidChange();
}

void UIBarItem::setImage(std::shared_ptr<UIImage> image) {
  image_ = std::move(image);
  itemDidChange();
}

void UIBarItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  itemDidChange();
}

void UIBarItem::itemDidChange() {
  if (auto bar = shownIn_.lock()) bar->setNeedsLayout();
}

}  // namespace kelvo
