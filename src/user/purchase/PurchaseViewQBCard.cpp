/*
 * QB card panel. It registers its builder and named action, swaps the two buttons so the item
 * panel's button carries the balance while the input confirm is locked during buying, sends an
 * empty charge detail, and closes on any of its dialogs.
 */
#include "user/purchase/PurchaseViewQBCard.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

// QQ numbers have 5 to 15 digits. The typing limit of 14 lets at most 15 characters be typed.
const PurchaseViewChargeCard::NumberKind PurchaseViewQBCard::kQQNumber = {
    "QQ号码必须是数字哦", "QQ号码必须是5到15位哦", "QQ号码不能为空哦", "两个QQ号码不一样哦", 5, 15, 14};

void PurchaseViewQBCard::registerNib() {
  nameScreenActions(kQBCardNib,
                    screenAction("showInputView:", static_cast<void (PurchaseViewChargeCard::*)(UIControl&)>(
                                                       &PurchaseViewQBCard::showInputView)));
  UINib::registerBuilder(kQBCardNib, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto panel = PurchaseViewQBCard::create(CGRectZero);
    auto confirm = buildCardLook(panel, "立即兑换",
                  static_cast<void (PurchaseViewChargeCard::*)(UIControl&)>(&PurchaseViewQBCard::showInputView));
    // The item panel's button carries the balance; the one disabled while
    // buying is the input panel's confirm.
    panel->buttonConfirm = panel->buttonPurchase;
    // commitCharge and the purchase callbacks disable and re-enable buttonPurchase, so after this
    // swap they act on the input confirm.
    panel->buttonPurchase = confirm;
    return {panel};
  });
}

void PurchaseViewQBCard::showInputView(UIControl&) {
  // Clears any detail so the purchase sends an empty one. The balance is not checked here because
  // updatePurchaseState keeps buttonConfirm disabled when the balance falls short.
  chargeDetail.clear();
  PurchaseViewChargeCard::showInputView();
}

// Every dialog that names this panel as its delegate removes it, the success dialog included.
void PurchaseViewQBCard::storeDialog(const std::shared_ptr<KXStoreDialog>&, std::int64_t) { removeFromSuperview(); }

std::pair<std::string, std::string> PurchaseViewQBCard::successTexts() const {
  return {"Q币卡兑换成功", "您的兑换请求已经提交，请耐心等待，Q币将在3天之内到账，届时Kelvito将发送系统消息通知您。"};
}

}  // namespace kelvo
