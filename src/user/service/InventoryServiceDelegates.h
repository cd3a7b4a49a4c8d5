// The callers' side of the store and bag facade: one protocol per
// operation, each told success (code 0) or failure (any other code, 1
// included) of the replies that reach it. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class BubbleItem;
class ChargeCardItem;
class ServiceResultObject;
class ShopItem;
class SholloItem;
class UserItem;

class GetShopItemsDelegate {
 public:
  virtual ~GetShopItemsDelegate() = default;
  virtual void didGetShopItemsSuccess(const std::vector<std::shared_ptr<ShopItem>>& pibbetItems,
                                      const std::vector<std::shared_ptr<SholloItem>>& sholloItems) = 0;
  virtual void didGetShopItemsFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class GetMyItemsDelegate {
 public:
  virtual ~GetMyItemsDelegate() = default;
  virtual void didGetMyItemsSuccess(const std::vector<std::shared_ptr<UserItem>>& items) = 0;
  virtual void didGetMyItemsFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class BuyItemDelegate {
 public:
  virtual ~BuyItemDelegate() = default;
  virtual void didBuyItemSuccess(const std::shared_ptr<ShopItem>& item) = 0;
  virtual void didBuyItemFail(const std::shared_ptr<ServiceResultObject>& result,
                              const std::shared_ptr<ShopItem>& item) = 0;
};

class BuySholloItemDelegate {
 public:
  virtual ~BuySholloItemDelegate() = default;
  // The Shollo the server consumed.
  virtual void didBuySholloItemSuccess(std::int64_t comsumeShoLloCount) = 0;
  virtual void didBuySholloItemFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class SetBubbleDelegate {
 public:
  virtual ~SetBubbleDelegate() = default;
  virtual void didSetBubbleSuccess(const std::shared_ptr<BubbleItem>& bubble) = 0;
  virtual void didSetBubbleFail(const std::shared_ptr<ServiceResultObject>& result,
                                const std::shared_ptr<BubbleItem>& bubble) = 0;
};

class BuyPrepaidCardDelegate {
 public:
  virtual ~BuyPrepaidCardDelegate() = default;
  virtual void didBuyPrepaidCardSuccess(const std::shared_ptr<ChargeCardItem>& card) = 0;
  virtual void didBuyPrepaidCardFail(const std::shared_ptr<ServiceResultObject>& result,
                                     const std::shared_ptr<ChargeCardItem>& card) = 0;
};

class GetPrepaidCardRecordDelegate {
 public:
  virtual ~GetPrepaidCardRecordDelegate() = default;
  virtual void didGetPrepaidCardRecordSuccess(const std::vector<std::shared_ptr<UserItem>>& records) = 0;
  virtual void didGetPrepaidCardRecordFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class GetMyItemDetailDelegate {
 public:
  virtual ~GetMyItemDetailDelegate() = default;
  // The good with its goods id, price and detail; whether the server lets
  // the user buy it and why; the user's Pibbet balance.
  virtual void didGetMyItemDetailSuccess(const std::shared_ptr<ShopItem>& item, bool canBuy,
                                         const std::optional<std::string>& reason, std::int64_t pibbet) = 0;
  virtual void didGetMyItemDetailFail(const std::shared_ptr<ServiceResultObject>& result, std::int64_t typeId,
                                      std::int64_t itemId) = 0;
};

}  // namespace kelvo
