// The chat-bubble panel (type 4): takes the good from the store cache and
// the server's word on buying it (with the goods id the purchase names)
// from the item-detail request, checks the logged-in user's Pibbet and buys
// one bubble; a purchase is announced with "PurchaseViewDidPurchaseSuccess"
// and the panel stays open showing the bubble as owned. Buying is possible
// only once both the good and the detail have arrived. Made from the
// interface file "PurchaseViewBubble" through PurchaseView's factory. Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/modal/KXStoreDialogDelegate.h"
#include "user/purchase/PurchaseView.h"
#include "user/service/InventoryServiceDelegates.h"
#include "user/store/StoreDataManager.h"

namespace kelvo {

class KXImageView;
class UIButton;
class UILabel;

class PurchaseViewBubble : public PurchaseView,
                           public StoreDataSourceDelegate,
                           public GetMyItemDetailDelegate,
                           public BuyItemDelegate,
                           public KXStoreDialogDelegate {
 public:
  static constexpr const char* kPictureFolder = "item/detail";
  static constexpr std::int64_t kSuccessDialogTag = 8080;
  static constexpr std::int64_t kFailureDialogTag = 8081;

  static void registerNib();
  static std::shared_ptr<PurchaseViewBubble> create(CGRect frame) { return make<PurchaseViewBubble>(frame); }
  ~PurchaseViewBubble() override;

  void setPurchaseView() override;
  void updateBubbleView();
  // canBuy: a logged-in user short of the price gets "Pibbet不足", anyone
  // else an enabled button; otherwise the reason on the disabled button.
  // Nothing is enabled before the good and the detail are both there.
  void updatePurchaseState();
  void showLoadingFail(const std::string& detail);
  void onButtonPurchase(UIControl& sender);

  // StoreDataSourceDelegate.
  void didGetItemsSuccess() override;
  void didGetItemsFail(const std::shared_ptr<ServiceResultObject>& result) override;
  // GetMyItemDetailDelegate.
  void didGetMyItemDetailSuccess(const std::shared_ptr<ShopItem>& item, bool canBuy,
                                 const std::optional<std::string>& reason, std::int64_t pibbet) override;
  void didGetMyItemDetailFail(const std::shared_ptr<ServiceResultObject>& result, std::int64_t typeId,
                              std::int64_t itemId) override;
  // BuyItemDelegate.
  void didBuyItemSuccess(const std::shared_ptr<ShopItem>& item) override;
  void didBuyItemFail(const std::shared_ptr<ServiceResultObject>& result,
                      const std::shared_ptr<ShopItem>& item) override;
  // KXStoreDialogDelegate: 8081 back to ready, 8080 owned.
  void storeDialog(const std::shared_ptr<KXStoreDialog>& dialog, std::int64_t buttonIndex) override;

  // The goods id of the item-detail reply; 0 until it arrives.
  std::int64_t detailGoodId() const { return detailGoodId_; }

  // Outlets.
  std::shared_ptr<KXImageView> imageViewDisplay;
  std::shared_ptr<UILabel> labelItemName;
  std::shared_ptr<UILabel> labelItemPrice;
  std::shared_ptr<UIButton> buttonPurchase;

 protected:
  void tearDown() override;

 private:
  void updateByPurchaseFail();
  void updateByPurchaseSuccess();

  std::int64_t detailGoodId_ = 0;
  bool detailLoaded_ = false;
  bool loadFailed_ = false;
  bool loadingDetail_ = false;
  bool buying_ = false;
};

}  // namespace kelvo
