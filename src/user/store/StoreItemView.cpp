/*
 * registerNib installs a builder under the nib name that makes a tile in code: a white view with
 * the picture, a hidden offer badge, the name, the currency icon, an orange price and a tap
 * recognizer wired to onTap. itemViewWithItem loads one tile from that builder, attaches the item
 * and the delegate, and fills the tile by the item's dynamic type. A tap forwards the tile and its
 * item to the delegate.
 */
#include "user/store/StoreItemView.h"

#include <string>

#include "kit/image/KXImageView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"
#include "user/model/SholloItem.h"
#include "user/model/ShopItem.h"
#include "user/store/StoreItemViewDelegate.h"

namespace kelvo {
namespace {

// The owner argument is ignored. The subview frames here are placed within this 100 × 130 tile.
NibObjects buildTile(const std::shared_ptr<KVCObject>&) {
  auto tile = StoreItemView::create(CGRectMake(0, 0, 100, 130));
  tile->setBackgroundColor(UIColor::whiteColor());
  tile->imageViewItem = KXImageView::create(CGRectMake(15, 8, 70, 70));
  tile->addSubview(tile->imageViewItem);
  tile->imageViewSpecial = UIImageView::createWithImage(UIImage::imageNamed(StoreItemView::kOfferBadge));
  tile->imageViewSpecial->setFrame(CGRectMake(62, 0, 38, 20));
  // Hidden until setPibbetItem shows it for a good on offer; setSholloItem never touches it.
  tile->imageViewSpecial->setHidden(true);
  tile->addSubview(tile->imageViewSpecial);
  tile->labelItemName = UILabel::create(CGRectMake(5, 82, 90, 18));
  tile->labelItemName->setFont(UIFont::systemFontOfSize(13));
  tile->labelItemName->setTextAlignment(NSTextAlignment::Center);
  tile->addSubview(tile->labelItemName);
  tile->imageViewPibbet = UIImageView::createWithImage(UIImage::imageNamed(StoreItemView::kPibbetIcon));
  tile->imageViewPibbet->setFrame(CGRectMake(28, 106, 14, 14));
  tile->addSubview(tile->imageViewPibbet);
  tile->labelItemPrice = UILabel::create(CGRectMake(46, 104, 50, 18));
  tile->labelItemPrice->setFont(UIFont::systemFontOfSize(13));
  tile->labelItemPrice->setTextColor(UIColor::colorWithRed(211 / 255.0, 84 / 255.0, 0, 1));
  tile->addSubview(tile->labelItemPrice);
  auto tap = std::make_shared<UITapGestureRecognizer>();
  // Binds the recognizer to onTap of this tile before it is attached.
  addScreenAction(*tap, tile, &StoreItemView::onTap);
  tile->addGestureRecognizer(tap);
  return {tile};
}

}  // namespace

void StoreItemView::registerNib() {
  UINib::registerBuilder(kNibName, buildTile);
  // Makes onTap reachable under the name "onTap:" for StoreItemView.
  nameScreenActions("StoreItemView", screenAction("onTap:", &StoreItemView::onTap));
}

std::shared_ptr<StoreItemView> StoreItemView::itemViewWithItem(const std::shared_ptr<Item>& item,
                                                               const std::shared_ptr<StoreItemViewDelegate>& delegate) {
  // Before registerNib has run, no tile is made and the container skips that slot.
  if (!UINib::isRegistered(kNibName)) return nullptr;
  const auto objects = loadNibNamed(kNibName, nullptr);
  // The first object of the nib must be a StoreItemView, otherwise the result is null.
  auto tile = objects.empty() ? nullptr : std::dynamic_pointer_cast<StoreItemView>(objects.front());
  if (!tile) return nullptr;
  tile->item = item;
  tile->delegate_ = delegate;
  // ShopItem is tried first. An item that is neither keeps its item and delegate but shows the
  // builder's default contents.
  if (auto pibbet = std::dynamic_pointer_cast<ShopItem>(item)) {
    tile->setPibbetItem(pibbet);
  } else if (auto shollo = std::dynamic_pointer_cast<SholloItem>(item)) {
    tile->setSholloItem(shollo);
  }
  return tile;
}

void StoreItemView::setPibbetItem(const std::shared_ptr<ShopItem>& good) {
  if (!good) return;
  if (imageViewItem) {
    imageViewItem->setItemImageWithImageName(
        "pibbet_icon_" + std::to_string(good->itemTypeId) + "_" + std::to_string(good->itemId), nullptr, kPictureFolder);
  }
  if (labelItemName) labelItemName->setText(good->itemName);
  // Each outlet is null-checked because a built tile need not provide every one.
  if (labelItemPrice) labelItemPrice->setText(std::to_string(good->pibbetPrice));
  // The badge is both shown and hidden here, so it always matches the good's offer flag.
  if (imageViewSpecial) imageViewSpecial->setHidden(!good->isSpecialOffer);
}

void StoreItemView::setSholloItem(const std::shared_ptr<SholloItem>& good) {
  if (!good) return;
  if (imageViewItem) {
    imageViewItem->setItemImageWithImageName("shollo_icon_" + std::to_string(good->itemId), nullptr, kPictureFolder);
  }
  if (labelItemName) labelItemName->setText(good->itemName);
  if (labelItemPrice) labelItemPrice->setText(std::to_string(good->sholloPrice));
  // Replaces the Pibbet icon with the Shollo one; the badge keeps whatever state the tile already
  // had.
  if (imageViewPibbet) imageViewPibbet->setImage(UIImage::imageNamed(kSholloIcon));
}

void StoreItemView::onTap(UITapGestureRecognizer&) {
  // The delegate is held weakly; once it is gone, taps are ignored.
  if (auto delegate = delegate_.lock()) delegate->storeItemViewDidTap(*this, item);
}

}  // namespace kelvo
