/*
 * Phone-credit card panel. It registers its interface builder and named action, checks the Pibbet
 * balance before opening the input panel, sends charge detail "1", and closes only after its
 * success dialog.
 */
#include "user/purchase/PurchaseViewPhoneCard.h"

#include "kit/modal/KXStoreDialog.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"
#include "user/model/ShopItem.h"

namespace kelvo {

// Exactly 11 digits. Because the typing limit of 10 is checked before an edit, at most 11
// characters can be typed.
const PurchaseViewChargeCard::NumberKind PurchaseViewPhoneCard::kPhoneNumber = {
    "手机号码必须是数字哦", "手机号码必须是11位哦", "手机号码不能为空哦", "两个手机号码不一样哦", 11, 11, 10};

void PurchaseViewPhoneCard::registerNib() {
  nameScreenActions(kPhoneCardNib,
                    screenAction("chargeByYidong:", static_cast<void (PurchaseViewChargeCard::*)(UIControl&)>(
                                                        &PurchaseViewPhoneCard::chargeByYidong)));
  // The confirm returned by buildCardLook is not kept. buttonPurchase stays the top-up button,
  // which the default balanceButton also uses.
  UINib::registerBuilder(kPhoneCardNib, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto panel = PurchaseViewPhoneCard::create(CGRectZero);
    buildCardLook(panel, "充值",
                  static_cast<void (PurchaseViewChargeCard::*)(UIControl&)>(&PurchaseViewPhoneCard::chargeByYidong));
    return {panel};
  });
}

void PurchaseViewPhoneCard::chargeByYidong(UIControl&) {
  // Stops before setting the detail, so a short balance leaves chargeDetail unchanged and the
  // input panel closed.
  if (!checkPibbetNumEnough()) return;
  chargeDetail = "1";
  showInputView();
}

bool PurchaseViewPhoneCard::checkPibbetNumEnough() {
  const auto pibbet = loggedInPibbet();
  // Logged out, no good yet, or a balance at least equal to the price all pass. With 300 against
  // 500, the dialog below appears and no tag is set on it.
  if (!pibbet || !shopItem || *pibbet >= shopItem->pibbetPrice) return true;
  KXStoreDialog::initWithTitle("Pibbet不足", "很抱歉，你的Pibbet不足，分享应用或者答题可以赚取Pibbet哦。",
                               std::static_pointer_cast<PurchaseViewPhoneCard>(shared_from_this()), "确定", "")
      ->show();
  return false;
}

void PurchaseViewPhoneCard::storeDialog(const std::shared_ptr<KXStoreDialog>& dialog, std::int64_t) {
  // Only the dialog tagged kSuccessDialogTag removes the panel; the balance dialog just closes.
  if (dialog && dialog->tag() == kSuccessDialogTag) removeFromSuperview();
}

std::pair<std::string, std::string> PurchaseViewPhoneCard::successTexts() const {
  return {"充值卡兑换成功", "您的兑换请求已经提交，请耐心等待，话费将在3天之内到账，届时Kelvito将发送系统消息通知您。"};
}

}  // namespace kelvo
