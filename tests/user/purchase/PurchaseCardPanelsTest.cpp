// The bubble, phone-card and QB-card panels by taps over the loopback
// fixture server: the bubble buys with the detail's goods id and only once
// the good and the detail are both there, a failure returns it to ready;
// the card panels' typing limits and input checks as tables, the charge
// card sent, the toast of a failure, and which dialogs remove the panel.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "account/session/UserCenter.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/modal/KXStoreDialog.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIWindow.h"
#include "support/FixtureServer.h"
#include "support/PurchasePanelsFixture.h"
#include "support/SettleNetwork.h"
#include "user/UserItemViewsRegistration.h"
#include "user/model/PurchaseNotifications.h"
#include "user/purchase/PurchaseViewBubble.h"
#include "user/purchase/PurchaseViewPhoneCard.h"
#include "user/purchase/PurchaseViewQBCard.h"
#include "user/service/InventoryService.h"
#include "user/store/StoreDataManager.h"

namespace kelvo {
namespace {

using testing::Reply;

// Fixture for the bubble, phone-card and QB-card panels. It registers the user item views so the
// factory can build these panel classes. The names server, window, posted, waitFor, shows and
// envelope are used here without being declared in this class.
class CardPanels : public testing::PurchasePanelsFixture {
 protected:
  CardPanels() { registerUserItemViews(); }

  // Goods list reply with three rows of (type, id, price): 4/7/20 for the bubble, 5/1/100 for the
  // phone card and 6/2/150 for the QB card. The second list is left empty. Each shown<Panel>(type,
  // id) call below picks out one of these rows.
  static Value goods() {
    auto good = [](int type, int id, int price, const char* name) {
      return Value{{"itemId", id}, {"itemTypeId", type}, {"pibbetPrice", price}, {"itemName", name}};
    };
    return envelope(0, {{"pibBetItemMMs",
                         {good(4, 7, 20, "学霸气泡"), good(5, 1, 100, "10元话费"), good(6, 2, 150, "10Q币")}},
                        {"shoLloItemMMs", Value::array()}});
  }

  // Installs a fresh session user that has only an id and a pibbet balance. The user is returned
  // so a test can read the balance after a purchase lowers it.
  static std::shared_ptr<User> logInWith(int pibbet) {
    auto user = std::make_shared<User>();
    user->userId = "20817";
    user->money = std::make_shared<UserMoney>();
    user->money->pibbetNum = pibbet;
    UserCenter::myUserCenter()->setMyUserForTesting(user);
    return user;
  }
  // advance(0) first runs work already queued on the main loop, so a dialog raised by a reply is
  // on screen. It returns the first visible KXStoreDialog among the application windows, or null
  // if there is none.
  static std::shared_ptr<KXStoreDialog> openDialog() {
    RunLoop::main().advance(0);
    for (const auto& shown : UIApplication::sharedApplication()->windows()) {
      auto dialog = std::dynamic_pointer_cast<KXStoreDialog>(shown);
      if (dialog && !dialog->isHidden()) return dialog;
    }
    return nullptr;
  }
  // Taps cancel, then advance(1) lets the dismissal and its follow-up run, such as a panel
  // removing itself. Because the helper returns void, a failed ASSERT here only leaves the helper.
  static void closeDialog(const std::shared_ptr<KXStoreDialog>& dialog) {
    ASSERT_TRUE(UIScreenProbe::tapView(dialog->cancelButton()));
    RunLoop::main().advance(1);
  }

  template <typename Panel>
  std::shared_ptr<Panel> shown(std::int64_t type, std::int64_t id) {
    // The factory result is cast to the expected class. A wrong class gives null and a failed
    // expectation, so every caller ASSERTs on the panel before using it.
    auto panel = std::dynamic_pointer_cast<Panel>(PurchaseView::purchaseViewWithItemType(type, id, true));
    EXPECT_TRUE(panel);
    if (panel) window->addSubview(panel);
    return panel;
  }

  // The detail names goods id 4207, which differs from item id 7, so tests can tell which id a
  // purchase sends.
  std::shared_ptr<PurchaseViewBubble> readyBubble() {
    server.route("GET", "/mobile/shopItems.json", Reply::json(goods()));
    server.route("GET", "/mobile/myItem.json",
                 Reply::json(envelope(0, {{"shopGoods", {{{"goodsId", 4207}, {"name", "学霸气泡"}, {"price", 20}}}},
                                          {"canBuy", true}})));
    auto panel = shown<PurchaseViewBubble>(4, 7);
    // The buy button becomes enabled only after both the goods list and the detail have arrived,
    // as BubbleBuyingWaitsForTheGoodAndTheDetail checks.
    EXPECT_TRUE(waitFor([&] { return panel && panel->buttonPurchase->isEnabled(); }));
    return panel;
  }
};

// The user holds 20 pibbet and the bubble costs 20, so a successful purchase should leave the
// balance at exactly 0.
TEST_F(CardPanels, BubbleBuysWithTheDetailsGoodsIdAndEndsOwned) {
  auto user = logInWith(20);
  auto panel = readyBubble();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->labelItemName->text(), "学霸气泡");
  EXPECT_EQ(panel->labelItemPrice->text(), "20");
  // The route is set before the tap, so the purchase request gets a success envelope.
  server.route("GET", "/mobile/shopping.json", Reply::json(envelope(0)));
  ASSERT_TRUE(UIScreenProbe::tapView(panel->buttonPurchase));
  // While the request is out, the button shows its in-progress disabled title and the panel takes
  // no touches.
  EXPECT_EQ(panel->buttonPurchase->titleForState(UIControlStateDisabled), "兑换中...");
  EXPECT_FALSE(panel->viewPanel->isUserInteractionEnabled());
  ASSERT_TRUE(waitFor([&] { return !posted.empty(); }));
  // The goods id sent is the detail's 4207, not the item id 7.
  EXPECT_EQ(server.requestsTo("/mobile/shopping.json").at(0).queryParam("goodsId"), "4207");
  // The announcement carries the type and id of the good, a count of 1, and the good's price as
  // the sum.
  EXPECT_EQ(posted[0], (Value{{PurchaseItemInfoKeyOfItemType, 4},
                              {PurchaseItemInfoKeyOfItemId, 7},
                              {PurchaseItemInfoKeyOfItemCount, 1},
                              {PurchaseItemInfoKeyOfPurchaseSum, 20}}));
  EXPECT_EQ(user->money->pibbetNum, 0);
  auto dialog = openDialog();
  ASSERT_TRUE(dialog);
  // Tag 8080 marks a success dialog; the phone-card success dialog uses the same tag.
  EXPECT_EQ(dialog->tag(), 8080);
  EXPECT_EQ(dialog->titleLabel()->text(), "学霸气泡兑换成功");
  EXPECT_EQ(dialog->bodyTextLabel()->text(), "请到\"我的物品\"中查看和使用道具。");
  closeDialog(dialog);
  // After its success dialog closes, the bubble stays on the window, disabled with the owned title
  // and touchable again. It is not removed.
  EXPECT_FALSE(panel->buttonPurchase->isEnabled());
  EXPECT_EQ(panel->buttonPurchase->titleForState(UIControlStateDisabled), "已拥有此物品");
  EXPECT_TRUE(panel->viewPanel->isUserInteractionEnabled());
  EXPECT_EQ(panel->superview(), window);
}

// A balance of 100 is enough, so only the server's failure code 9 stops the purchase.
TEST_F(CardPanels, AFailedBubblePurchaseReturnsToReady) {
  logInWith(100);
  auto panel = readyBubble();
  ASSERT_TRUE(panel);
  server.route("GET", "/mobile/shopping.json", Reply::json(envelope(9)));
  ASSERT_TRUE(UIScreenProbe::tapView(panel->buttonPurchase));
  std::shared_ptr<KXStoreDialog> dialog;
  ASSERT_TRUE(waitFor([&] { return (dialog = openDialog()) != nullptr; }));
  // Tag 8081 marks the failure dialog, and its body text carries the failure code 9.
  EXPECT_EQ(dialog->tag(), 8081);
  EXPECT_EQ(dialog->titleLabel()->text(), "兑换失败");
  EXPECT_EQ(dialog->bodyTextLabel()->text(), "失败9");
  closeDialog(dialog);
  // Closing the failure dialog gives back an enabled button and a touchable panel, and nothing is
  // announced.
  EXPECT_TRUE(panel->buttonPurchase->isEnabled());
  EXPECT_TRUE(panel->viewPanel->isUserInteractionEnabled());
  EXPECT_TRUE(posted.empty());
}

// Each row breaks one of the two replies and expects the button to stay disabled. The disabled
// title is the failure title, or the server's own reason when canBuy is false. A detail with
// canBuy true but no shopGoods still counts as a failure.
TEST_F(CardPanels, BubbleBuyingWaitsForTheGoodAndTheDetail) {
  struct Row {
    const char* name;
    Reply shopItems;
    Reply detail;
    const char* disabledTitle;
  };
  const Value detail =
      envelope(0, {{"shopGoods", {{{"goodsId", 4207}, {"name", "学霸气泡"}, {"price", 20}}}}, {"canBuy", true}});
  const std::vector<Row> rows = {
      {"failed detail", Reply::json(goods()), Reply::json(envelope(6)), "加载失败"},
      {"failed goods list", Reply::json(envelope(3)), Reply::json(detail), "加载失败"},
      {"server says no", Reply::json(goods()),
       Reply::json(envelope(0, {{"shopGoods", {{{"goodsId", 4207}, {"name", "学霸气泡"}, {"price", 20}}}},
                                {"canBuy", false},
                                {"reason", "已拥有"}})),
       "已拥有"},
      {"a detail naming no good", Reply::json(goods()), Reply::json(envelope(0, {{"canBuy", true}})), "加载失败"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Empties the store data left by the previous row. Otherwise the goods list would come from
    // the cache and no shopItems request would be made, so the size()==1 check would never hold.
    StoreDataManager::getInstance()->setDataSourceWithPibbet({}, {});
    // Resetting the records makes the request counts below count this row only.
    server.clearRecords();
    server.route("GET", "/mobile/shopItems.json", row.shopItems);
    server.route("GET", "/mobile/myItem.json", row.detail);
    auto panel = shown<PurchaseViewBubble>(4, 7);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitFor([&] {
      return server.requestsTo("/mobile/myItem.json").size() == 1 && server.requestsTo("/mobile/shopItems.json").size() == 1 &&
             panel->buttonPurchase->titleForState(UIControlStateDisabled) == row.disabledTitle;
    }));
    // Runs the loop for 0.2 s on a predicate that never holds. This gives a late reply time to
    // wrongly enable the button before the check.
    RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(panel->buttonPurchase->isEnabled());
    // Failed loads can raise alert views. Each one is dismissed so the next row starts with none
    // showing.
    while (auto alert = KXAlertViewManager::shareManager()->keyAlertView()) {
      alert->dismissWithButtonIndex(0);
      RunLoop::main().advance(1);
    }
    panel->removeFromSuperview();
  }
}

// Each row checks the two number fields. Phone numbers must be non-empty, 11 characters long, all
// digits, and the same in both fields. QQ numbers must be 5 to 15 digits and the same in both
// fields. A missing value counts like an empty one. A full-width digit is rejected as a non-digit.
TEST_F(CardPanels, NumbersAreCheckedInOrderWithTheirMessages) {
  server.route("GET", "/mobile/shopItems.json", Reply::json(goods()));
  auto phone = shown<PurchaseViewPhoneCard>(5, 1);
  ASSERT_TRUE(phone);
  // The phone panel's request fills the store cache, so the QB panel gets its shopItem at once
  // without a second request.
  ASSERT_TRUE(waitFor([&] { return phone->shopItem != nullptr; }));
  auto qq = shown<PurchaseViewQBCard>(6, 2);  // answered from the cache
  ASSERT_TRUE(qq && qq->shopItem);
  struct Row {
    PurchaseViewChargeCard* panel;
    std::optional<std::string> first;
    std::optional<std::string> second;
    const char* message;  // null: legal
  };
  const std::vector<Row> rows = {
      {phone.get(), "1380013800", "1380013800", "手机号码必须是11位哦"},
      {phone.get(), "1380013800a", "1380013800a", "手机号码必须是数字哦"},
      {phone.get(), "", "13800138000", "手机号码不能为空哦"},
      {phone.get(), std::nullopt, "13800138000", "手机号码不能为空哦"},
      {phone.get(), "13800138000", "", "手机号码不能为空哦"},
      {phone.get(), "13800138000", "13800138001", "两个手机号码不一样哦"},
      {phone.get(), "13800138000", "13800138000", nullptr},
      {qq.get(), "1234", "1234", "QQ号码必须是5到15位哦"},
      {qq.get(), "12345", "12345", nullptr},
      {qq.get(), "1234567890123456", "1234567890123456", "QQ号码必须是5到15位哦"},
      {qq.get(), "12345６", "12345６", "QQ号码必须是数字哦"},
      {qq.get(), "12345", "54321", "两个QQ号码不一样哦"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.first.value_or("<nil>") + " / " + row.second.value_or("<nil>"));
    // The sentinel shows that a legal input leaves errorTips alone, while every rejection
    // overwrites it with the row's message.
    row.panel->errorTips = "untouched";
    EXPECT_EQ(row.panel->isLegalInputPhoneNumber(row.first, row.second), row.message == nullptr);
    EXPECT_EQ(row.panel->errorTips, row.message ? row.message : "untouched");
  }
}

// Rows assume a phone limit of 11 characters and a QQ limit of 15. A 10-character number takes one
// more digit, but an 11-character one refuses it. An empty replacement, which is a deletion, is
// always accepted, and a space is refused.
TEST_F(CardPanels, TypingRefusesASpaceAndStopsAtTheLimit) {
  server.route("GET", "/mobile/shopItems.json", Reply::json(goods()));
  auto phone = shown<PurchaseViewPhoneCard>(5, 1);
  ASSERT_TRUE(phone);
  ASSERT_TRUE(waitFor([&] { return phone->shopItem != nullptr; }));
  auto qq = shown<PurchaseViewQBCard>(6, 2);  // answered from the cache
  ASSERT_TRUE(qq && qq->shopItem);
  struct Row {
    PurchaseViewChargeCard* panel;
    std::string current;
    std::string typed;
    bool accepted;
  };
  const std::vector<Row> rows = {
      {phone.get(), "138", " ", false},          {phone.get(), "1380013800", "0", true},
      {phone.get(), "13800138000", "1", false},  {phone.get(), "13800138000", "", true},
      {qq.get(), "12345678901234", "5", true},   {qq.get(), "123456789012345", "6", false},
      {qq.get(), "123", "1234567890123456", true},  // a paste is left to the check
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.current + " + '" + row.typed + "'");
    row.panel->textFieldNumber->setText(row.current);
    // The range starts at the end of the current text and has zero length, which models typing at
    // the caret.
    EXPECT_EQ(row.panel->textField(*row.panel->textFieldNumber, NSMakeRange(row.current.size(), 0), row.typed),
              row.accepted);
  }
}

TEST_F(CardPanels, PhoneCardSendsTheCardAndOnlyItsSuccessDialogRemovesIt) {
  // A balance of 99 against a price of 100 must leave the button disabled with the
  // insufficient-balance title.
  auto user = logInWith(99);
  server.route("GET", "/mobile/shopItems.json", Reply::json(goods()));
  auto panel = shown<PurchaseViewPhoneCard>(5, 1);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(waitFor([&] { return panel->labelItemPrice->text() == "100"; }));
  EXPECT_FALSE(panel->buttonPurchase->isEnabled());
  EXPECT_EQ(panel->buttonPurchase->titleForState(UIControlStateDisabled), "Pibbet不足");
  // The balance dialog closes without removing the panel.
  panel->chargeByYidong(*panel->buttonPurchase);
  auto balance = openDialog();
  ASSERT_TRUE(balance);
  EXPECT_EQ(balance->titleLabel()->text(), "Pibbet不足");
  closeDialog(balance);
  // The balance dialog leaves the panel on the window with the input panel still hidden.
  EXPECT_EQ(panel->superview(), window);
  EXPECT_TRUE(panel->viewInputPanel->isHidden());

  user->money->pibbetNum = 100;
  // Changing the balance is not shown to refresh the button on its own, so the purchase state is
  // recomputed explicitly.
  panel->updatePurchaseState();
  ASSERT_TRUE(UIScreenProbe::tapView(panel->buttonPurchase));
  // Tapping buy swaps the main panel for the number input, and the charge detail "1" is sent later
  // as chongZhiDetail.
  EXPECT_FALSE(panel->viewInputPanel->isHidden());
  EXPECT_TRUE(panel->viewPanel->isHidden());
  EXPECT_EQ(panel->chargeDetail, "1");
  panel->textFieldNumber->setText("13800138000");
  panel->textFieldNumberAgain->setText("13800138000");
  // The two replies are served in order: failure code 4 first, then success.
  server.route("GET", "/mobile/buyChongZhiKa.json", std::vector<Reply>{Reply::json(envelope(4)), Reply::json(envelope(0))});
  panel->commitCharge(*panel->buttonPurchase);
  // The input panel is untouchable while the request is out. It becomes touchable again once the
  // reply has been handled.
  EXPECT_FALSE(panel->viewInputPanel->isUserInteractionEnabled());
  ASSERT_TRUE(waitFor([&] { return panel->viewInputPanel->isUserInteractionEnabled(); }));
  // A failure: a toast, the numbers kept, the input open again.
  EXPECT_TRUE(shows("失败4"));
  EXPECT_EQ(panel->textFieldNumber->text(), "13800138000");
  EXPECT_FALSE(panel->viewInputPanel->isHidden());
  EXPECT_TRUE(posted.empty());

  panel->commitCharge(*panel->buttonPurchase);
  ASSERT_TRUE(waitFor([&] { return !posted.empty(); }));
  // at(1) is the second, successful request, whose query carries the item, its type, the typed
  // number and the detail.
  const auto sent = server.requestsTo("/mobile/buyChongZhiKa.json").at(1);
  EXPECT_EQ(sent.queryParam("itemId"), "1");
  EXPECT_EQ(sent.queryParam("itemTypeId"), "5");
  EXPECT_EQ(sent.queryParam("chongZhiNumber"), "13800138000");
  EXPECT_EQ(sent.queryParam("chongZhiDetail"), "1");
  EXPECT_EQ(posted[0][PurchaseItemInfoKeyOfPurchaseSum], 100);
  // The balance goes from 100 to 0, and the input panel closes before the success dialog.
  EXPECT_EQ(user->money->pibbetNum, 0);
  EXPECT_TRUE(panel->viewInputPanel->isHidden());
  auto success = openDialog();
  ASSERT_TRUE(success);
  EXPECT_EQ(success->tag(), 8080);
  EXPECT_EQ(success->titleLabel()->text(), "充值卡兑换成功");
  closeDialog(success);
  // Only the success dialog removes the panel; the balance dialog earlier did not.
  EXPECT_EQ(panel->superview(), nullptr);
}

TEST_F(CardPanels, WrongInputAlertsAndSendsNothing) {
  server.route("GET", "/mobile/shopItems.json", Reply::json(goods()));
  auto panel = shown<PurchaseViewQBCard>(6, 2);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(waitFor([&] { return panel->buttonConfirm->isEnabled(); }));  // logged out passes
  ASSERT_TRUE(UIScreenProbe::tapView(panel->buttonConfirm));
  // A 4-digit QQ number fails the length check before any request is built.
  panel->textFieldNumber->setText("1234");
  panel->textFieldNumberAgain->setText("1234");
  panel->commitCharge(*panel->buttonPurchase);
  auto alert = KXAlertViewManager::shareManager()->keyAlertView();
  ASSERT_TRUE(alert);
  EXPECT_TRUE(shows("输入错误"));
  EXPECT_TRUE(shows("QQ号码必须是5到15位哦"));
  // Waits 0.2 s so that a request, if one had been sent, would have reached the server.
  RunLoop::main().runUntil([] { return false; }, 0.2);
  EXPECT_TRUE(server.requestsTo("/mobile/buyChongZhiKa.json").empty());
}

// No user is logged in here, so the confirm button passes the balance check and opens the input.
TEST_F(CardPanels, QBCardIsRemovedByItsSuccessDialog) {
  server.route("GET", "/mobile/shopItems.json", Reply::json(goods()));
  server.route("GET", "/mobile/buyChongZhiKa.json", Reply::json(envelope(0)));
  auto panel = shown<PurchaseViewQBCard>(6, 2);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(waitFor([&] { return panel->buttonConfirm->isEnabled(); }));
  ASSERT_TRUE(UIScreenProbe::tapView(panel->buttonConfirm));
  panel->textFieldNumber->setText("123456789");
  panel->textFieldNumberAgain->setText("123456789");
  ASSERT_TRUE(UIScreenProbe::tapView(panel->buttonPurchase));
  ASSERT_TRUE(waitFor([&] { return !posted.empty(); }));
  // The QB card sends an empty charge detail, unlike the phone card's "1".
  EXPECT_EQ(server.requestsTo("/mobile/buyChongZhiKa.json").at(0).queryParam("chongZhiDetail"), "");
  auto success = openDialog();
  ASSERT_TRUE(success);
  EXPECT_EQ(success->titleLabel()->text(), "Q币卡兑换成功");
  closeDialog(success);
  EXPECT_EQ(panel->superview(), nullptr);
}

// Even with a balance of 1000, a failed goods list leaves the card panel with no shopItem and a
// disabled failure title.
TEST_F(CardPanels, CardPanelsStayOffAfterAFailedGoodsList) {
  logInWith(1000);
  server.route("GET", "/mobile/shopItems.json", Reply::json(envelope(3)));
  auto phone = shown<PurchaseViewPhoneCard>(5, 1);
  ASSERT_TRUE(phone);
  ASSERT_TRUE(waitFor([&] { return phone->buttonPurchase->titleForState(UIControlStateDisabled) == "加载失败"; }));
  EXPECT_FALSE(phone->buttonPurchase->isEnabled());
  EXPECT_EQ(phone->shopItem, nullptr);
}

// Both bubbles show the same item. The inventory service and the store manager each hold one
// delegate, which the later panel takes. The slow detail keeps both requests in flight when the
// first panel leaves, and that leaving must not clear the delegate that belongs to the second.
TEST_F(CardPanels, AnEarlierPanelLeavingKeepsTheLaterOnesSlotsAndRequests) {
  server.route("GET", "/mobile/shopItems.json", Reply::json(goods()));
  Reply slow = Reply::json(
      envelope(0, {{"shopGoods", {{{"goodsId", 4207}, {"name", "学霸气泡"}, {"price", 20}}}}, {"canBuy", true}}));
  slow.delaySeconds = 0.3;
  server.route("GET", "/mobile/myItem.json", slow);
  auto first = shown<PurchaseViewBubble>(4, 7);
  auto second = shown<PurchaseViewBubble>(4, 7);
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(waitFor([&] { return server.requestsTo("/mobile/myItem.json").size() == 2; }));
  first->removeFromSuperview();
  EXPECT_EQ(InventoryService::getInstance()->getItemDetialDelegate(), second);
  EXPECT_EQ(StoreDataManager::getInstance()->dataSourceDelegate(), second);
  ASSERT_TRUE(waitFor([&] { return second->buttonPurchase->isEnabled(); }));
  // The second panel still reads the goods id 4207 from its detail.
  EXPECT_EQ(second->detailGoodId(), 4207);
  ASSERT_TRUE(testing::settleNetwork());  // the other reply, heard by nobody
}

}  // namespace
}  // namespace kelvo
