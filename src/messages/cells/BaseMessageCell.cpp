#include "messages/cells/BaseMessageCell.h"

#include <utility>

#include "foundation/util/KXImageCompressor.h"
#include "messages/model/ModuleMessage.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"

namespace kelvo {
namespace {

std::shared_ptr<UIImage> stretched(const char* name) {
  return KXImageCompressor::resizableImage(UIImage::imageNamed(name), UIEdgeInsetsMake(20, 100, 20, 100));
}

}  // namespace

BaseMessageCell::BaseMessageCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : KXTableViewCell(style, std::move(reuseIdentifier)) {}

BaseMessageCell::~BaseMessageCell() = default;

void BaseMessageCell::addBackground(BaseMessageCell& cell) {
  auto background = UIImageView::create(cell.bounds());
  background->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cell.contentView()->addSubview(background);
  cell.imageViewBackground = background;
}

void BaseMessageCell::setBackgroundImageWithMessage(const ModuleMessage& message) {
  if (!imageViewBackground) return;
  imageViewBackground->setImage(stretched(message.unReadNum > 0 ? kUnreadBackground : kReadBackground));
  imageViewBackground->setHighlightedImage(stretched(kPressedBackground));
}

void BaseMessageCell::setSelected(bool selected, bool animated) {
  KXTableViewCell::setSelected(selected, animated);
  if (imageViewBackground) imageViewBackground->setHighlighted(selected);
}

void BaseMessageCell::setHighlighted(bool highlighted, bool animated) {
  KXTableViewCell::setHighlighted(highlighted, animated);
  if (imageViewBackground) imageViewBackground->setHighlighted(highlighted);
}

}  // namespace kelvo
