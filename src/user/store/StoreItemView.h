// A tile of the native store grid: one store item with its picture, name
// and price in Pibbet or Shollo, and the special-offer badge of a Pibbet
// good on offer. A tap goes to the delegate. Made from the interface file
// "StoreItemView"; held by its container; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class Item;
class KXImageView;
class ShopItem;
class SholloItem;
class StoreItemViewDelegate;
class UIImageView;
class UILabel;
class UITapGestureRecognizer;

class StoreItemView : public UIView {
 public:
  static constexpr const char* kNibName = "StoreItemView";
  static constexpr const char* kPictureFolder = "item/storeIcon";
  static constexpr const char* kSholloIcon = "image_store_item_shollo";
  static constexpr const char* kPibbetIcon = "image_store_item_pibbet";
  static constexpr const char* kOfferBadge = "image_store_item_offer_tag";

  static void registerNib();
  static std::shared_ptr<StoreItemView> create(CGRect frame) { return make<StoreItemView>(frame); }

  // A filled tile (Pibbet goods and Shollo goods; other items stay
  // unfilled); null when the interface file holds no tile.
  static std::shared_ptr<StoreItemView> itemViewWithItem(const std::shared_ptr<Item>& item,
                                                         const std::shared_ptr<StoreItemViewDelegate>& delegate);

  // Picture "pibbet_icon_<type>_<id>", name, price, badge when on offer.
  void setPibbetItem(const std::shared_ptr<ShopItem>& item);
  // Picture "shollo_icon_<id>", name, price, the Shollo icon; the badge as
  // the interface file has it.
  void setSholloItem(const std::shared_ptr<SholloItem>& item);

  void onTap(UITapGestureRecognizer& recognizer);

  // Not retained.
  void setDelegate(const std::shared_ptr<StoreItemViewDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<Item> item;

  // Outlets.
  std::shared_ptr<KXImageView> imageViewItem;
  std::shared_ptr<UILabel> labelItemName;
  std::shared_ptr<UIImageView> imageViewPibbet;
  std::shared_ptr<UILabel> labelItemPrice;
  std::shared_ptr<UIImageView> imageViewSpecial;

 private:
  std::weak_ptr<StoreItemViewDelegate> delegate_;
};

}  // namespace kelvo
