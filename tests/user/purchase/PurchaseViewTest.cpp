// The purchase panels by taps on the manual clock, buying through the
// store facade against the loopback fixture server: the factory by type,
// the balance check, a purchase announced with its sums and the balance
// lowered, failures shown and retried, and a panel that has gone hearing
// nothing of its late reply.
#include "user/purchase/PurchaseView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "account/session/UserCenter.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/modal/KXStoreDialog.h"
#include "kit/modal/KXSuperActionSheet.h"
#include "kit/modal/KXSuperActionSheetDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"
#include "support/FixtureServer.h"
#include "support/PurchasePanelsFixture.h"
#include "support/SettleNetwork.h"
#include "user/model/PurchaseNotifications.h"
#include "user/model/SholloItem.h"
#include "user/purchase/PurchaseViewQuizCard.h"
#include "user/purchase/PurchaseViewQuizCardDelegate.h"
#include "user/UserItemViewsRegistration.h"
#include "user/purchase/PurchaseViewSuperCard.h"
#include "user/purchase/PurchaseViewSuperCardDelegate.h"
#include "user/service/InventoryService.h"

namespace kelvo {
namespace {

using testing::Reply;

// Records each load callback in the order it arrives, so the sequence can be compared as a vector.
class LoadHeard : public PurchaseViewSuperCardDelegate {
 public:
  void didPurchaseSuperCardLoadSuccess() override { heard.push_back("loaded"); }
  void didPurchaseSuperCardLoadFail() override { heard.push_back("failed"); }
  std::vector<std::string> heard;
};

// Records which of its two owner callbacks the quiz-card panel made.
class QuizOwner : public PurchaseViewQuizCardDelegate {
 public:
  void purchaseViewToCharge(const std::shared_ptr<PurchaseViewQuizCard>&) override { heard.push_back("charge"); }
  void purchaseViewToQuiz(const std::shared_ptr<PurchaseViewQuizCard>&) override { heard.push_back("quiz"); }
  std::vector<std::string> heard;
};

// Registers the super-card and quiz-card nibs so the factories can build those panels.
class PurchasePanels : public testing::PurchasePanelsFixture {
 protected:
  PurchasePanels() {
    PurchaseViewSuperCard::registerNib();
    PurchaseViewQuizCard::registerNib();
  }

  // Super-card detail with goods id 88 and the given price. BuyButtonFollowsTheBalance shows that
  // a user holding 30 can buy even though this reply's pibBet is 29.
  static Value cardDetail(int price) {
    return envelope(0, {{"shopGoods", {{{"goodsId", 88}, {"name", "申优卡"}, {"price", price}}}},
                        {"canBuy", true},
                        {"pibBet", 29}});
  }
  // Installs a session user with both a pibbet and a shollo balance, returned so tests can read
  // them after a purchase.
  static std::shared_ptr<User> logInWith(int pibbet, int shollo) {
    auto user = std::make_shared<User>();
    user->userId = "20817";
    user->money = std::make_shared<UserMoney>();
    user->money->pibbetNum = pibbet;
    user->money->sholloNum = shollo;
    UserCenter::myUserCenter()->setMyUserForTesting(user);
    return user;
  }
  // A super-card panel on the window once its detail has arrived.
  std::shared_ptr<PurchaseViewSuperCard> loadedCard(int price) {
    server.route("GET", "/mobile/myItem.json", Reply::json(cardDetail(price)));
    // Type 3, id 3. The delegate is set before the panel joins the window. The wait ends on either
    // outcome, so a panel that failed to load is still returned.
    auto panel = std::dynamic_pointer_cast<PurchaseViewSuperCard>(PurchaseView::purchaseViewWithItemType(3, 3, true));
    EXPECT_TRUE(panel);
    if (!panel) return nullptr;
    panel->delegate = loads;
    window->addSubview(panel);
    EXPECT_TRUE(waitFor([&] { return !loads->heard.empty(); }));
    return panel;
  }

  // One recorder is shared by all loadedCard calls, and tests clear it between rows.
  std::shared_ptr<LoadHeard> loads = std::make_shared<LoadHeard>();
};

TEST_F(PurchasePanels, FactoryGivesAPanelOnlyForTypesThatHaveOne) {
  // Type 7 has no panel class, so the factory returns null.
  EXPECT_EQ(PurchaseView::purchaseViewWithItemType(7, 3, true), nullptr);

  server.route("GET", "/mobile/myItem.json", Reply::json(cardDetail(30)));
  auto panel = PurchaseView::purchaseViewWithItemType(3, 4, true);
  ASSERT_TRUE(std::dynamic_pointer_cast<PurchaseViewSuperCard>(panel));
  EXPECT_TRUE(panel->autoRemove());
  // Eight points above the centre of the 568-point screen.
  EXPECT_EQ(panel->frame().origin.y, (568 - panel->frame().size.height) * 0.5 - 8);
  ASSERT_TRUE(waitFor([&] { return !server.requestsTo("/mobile/myItem.json").empty(); }));
  const auto sent = server.requestsTo("/mobile/myItem.json").at(0);
  // The detail request names the panel's type 3 and id 4.
  EXPECT_EQ(sent.queryParam("itemTypeId"), "3");
  EXPECT_EQ(sent.queryParam("itemId"), "4");
}

TEST_F(PurchasePanels, BuyButtonFollowsTheBalance) {
  struct Row {
    const char* name;
    std::optional<int> balance;  // nobody logged in when absent
    bool enabled;
  };
  // A balance of 29 against a price of 30 disables the button, 30 enables it, and no user at all
  // also enables it.
  const Row rows[] = {{"one short", 29, false}, {"just enough", 30, true}, {"logged out", std::nullopt, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the user first, so the logged-out row does not inherit the previous row's user.
    UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
    if (row.balance) logInWith(*row.balance, 0);
    loads->heard.clear();
    auto panel = loadedCard(30);
    ASSERT_TRUE(panel);
    EXPECT_EQ(loads->heard, std::vector<std::string>{"loaded"});
    EXPECT_EQ(panel->labelPrice->text(), "30");
    EXPECT_EQ(panel->buttonPurchase->isEnabled(), row.enabled);
    if (!row.enabled) {
      EXPECT_EQ(panel->buttonPurchase->titleForState(UIControlStateDisabled), "Pibbet不足");
    }
    panel->removeFromSuperview();
  }
}

TEST_F(PurchasePanels, SuperCardPurchaseIsAnnouncedAndLowersTheBalance) {
  auto user = logInWith(100, 5);
  auto panel = loadedCard(30);
  ASSERT_TRUE(panel);
  server.route("GET", "/mobile/shopping.json", Reply::json(envelope(0)));
  ASSERT_TRUE(UIScreenProbe::tapView(panel->buttonPurchase));
  EXPECT_FALSE(panel->buttonPurchase->isEnabled());
  EXPECT_EQ(panel->buttonPurchase->titleForState(UIControlStateDisabled), "兑换中...");
  ASSERT_TRUE(waitFor([&] { return !posted.empty(); }));
  const auto sent = server.requestsTo("/mobile/shopping.json").at(0);
  // The goods id sent is the detail's 88, and the count is 1.
  EXPECT_EQ(sent.queryParam("goodsId"), "88");
  EXPECT_EQ(sent.queryParam("buyCount"), "1");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0][PurchaseItemInfoKeyOfItemType], 3);
  EXPECT_EQ(posted[0][PurchaseItemInfoKeyOfItemId], 3);
  EXPECT_EQ(posted[0][PurchaseItemInfoKeyOfItemCount], 1);
  EXPECT_EQ(posted[0][PurchaseItemInfoKeyOfPurchaseSum], 30);
  // A pibbet purchase carries no shollo sum. Pibbet drops from 100 to 70 while shollo stays at 5.
  EXPECT_FALSE(posted[0].contains(PurchaseItemInfoKeyOfPurchaseSholloSum));
  EXPECT_EQ(user->money->pibbetNum, 70);
  EXPECT_EQ(user->money->sholloNum, 5);
  // The panel was built with autoRemove true, so success takes it off the window and shows a
  // toast.
  EXPECT_EQ(panel->superview(), nullptr);
  EXPECT_TRUE(shows("兑换成功"));
}

TEST_F(PurchasePanels, FailedPurchaseIsToastedAndCanBeRetried) {
  logInWith(100, 0);
  auto panel = loadedCard(30);
  ASSERT_TRUE(panel);
  // Failure code 5 is served first, then success, so the retry can succeed.
  server.route("GET", "/mobile/shopping.json", std::vector<Reply>{Reply::json(envelope(5)), Reply::json(envelope(0))});
  ASSERT_TRUE(UIScreenProbe::tapView(panel->buttonPurchase));
  ASSERT_TRUE(waitFor([&] { return panel->buttonPurchase->isEnabled(); }));
  EXPECT_TRUE(shows("失败5"));
  EXPECT_TRUE(posted.empty());
  // A failed purchase leaves the panel in place, touchable and enabled, ready to be tapped again.
  EXPECT_EQ(panel->superview(), window);
  EXPECT_TRUE(panel->isUserInteractionEnabled());
  ASSERT_TRUE(UIScreenProbe::tapView(panel->buttonPurchase));
  ASSERT_TRUE(waitFor([&] { return !posted.empty(); }));
  EXPECT_EQ(server.requestsTo("/mobile/shopping.json").size(), 2u);
}

TEST_F(PurchasePanels, FailedLoadTellsTheDelegateAndSaysSoOnTheButton) {
  server.route("GET", "/mobile/myItem.json", Reply::json(envelope(6)));
  auto panel = std::dynamic_pointer_cast<PurchaseViewSuperCard>(PurchaseView::purchaseViewWithItemType(3, 5, true));
  ASSERT_TRUE(panel);
  // The delegate is set straight after construction, before the detail reply comes back.
  panel->delegate = loads;
  ASSERT_TRUE(waitFor([&] { return !loads->heard.empty(); }));
  EXPECT_EQ(loads->heard, std::vector<std::string>{"failed"});
  EXPECT_FALSE(panel->buttonPurchase->isEnabled());
  EXPECT_EQ(panel->buttonPurchase->titleForState(UIControlStateDisabled), "加载失败");
  EXPECT_TRUE(shows("失败6"));
}

TEST_F(PurchasePanels, AnEarlierSuperCardPanelLeavingKeepsTheLaterOnesRequest) {
  Reply slow = Reply::json(cardDetail(30));
  slow.delaySeconds = 0.3;
  server.route("GET", "/mobile/myItem.json", slow);
  // Only the second panel has a delegate, so loads hears only what reaches the second panel.
  auto first = std::dynamic_pointer_cast<PurchaseViewSuperCard>(PurchaseView::purchaseViewWithItemType(3, 3, true));
  ASSERT_TRUE(first);
  window->addSubview(first);
  auto second = std::dynamic_pointer_cast<PurchaseViewSuperCard>(PurchaseView::purchaseViewWithItemType(3, 3, true));
  ASSERT_TRUE(second);
  second->delegate = loads;
  window->addSubview(second);
  ASSERT_TRUE(waitFor([&] { return server.requestsTo("/mobile/myItem.json").size() == 2; }));

  first->removeFromSuperview();
  EXPECT_EQ(InventoryService::getInstance()->getItemDetialDelegate(), second);
  // The service has one delegate, so the first panel's reply, when it comes
  // in the same moment, reaches the second panel too: each is a load.
  ASSERT_TRUE(waitFor([&] { return !loads->heard.empty(); }));
  ASSERT_TRUE(testing::settleNetwork());
  // Every callback heard is a load, even if the first panel's reply arrived too.
  EXPECT_THAT(loads->heard, ::testing::Each(std::string("loaded")));
  EXPECT_EQ(second->labelPrice->text(), "30");
}

// Stands in for the in-app browser, which lives above this library.
class NoticePage : public BaseViewController {
 public:
  // Keeps the address given to the initializer so the test can check the page that was opened.
  explicit NoticePage(std::string address) : BaseViewController("NoticePage"), address(std::move(address)) {}
  std::string address;
};

TEST_F(PurchasePanels, ExchangeNoticeOpensOnTheGivenStack) {
  // Maps the browser screen name and its URL initializer onto NoticePage, so the panel's notice
  // request builds one of these.
  registerTitledInterface("NoticePage", "兑换须知");
  ScreenTable::define<NoticePage, BaseViewController>("WapBrowserViewController")
      .initializer("initWithTargetURL:", [](std::string url) { return std::make_shared<NoticePage>(url); });
  auto root = std::make_shared<UIViewController>();
  auto navigation = UINavigationController::create(root);
  auto panel = loadedCard(30);
  ASSERT_TRUE(panel);
  // The panel pushes onto the navigation controller given here, on top of its root.
  panel->setNavigationCanTouch(navigation);
  panel->onButtonShowGetItemWaring(*panel->buttonPurchase);
  // advance(1) lets the push finish before the stack is counted.
  RunLoop::main().advance(1);
  ASSERT_EQ(navigation->viewControllers().size(), 2u);
  auto page = std::dynamic_pointer_cast<NoticePage>(navigation->viewControllers().back());
  ASSERT_TRUE(page);
  // The address is the server's base URL plus the notice path.
  EXPECT_EQ(page->address, server.baseUrl() + "/jst/shopNoticeItems");
}

// Quiz cards are built from a SholloItem and an owner delegate, and no detail request is made for
// them.
class QuizCardPanel : public PurchasePanels {
 protected:
  std::shared_ptr<PurchaseViewQuizCard> shownQuizCard(int price) {
    auto item = std::make_shared<SholloItem>();
    item->itemId = 1;
    item->itemName = "永久黄金提问卡";
    item->sholloPrice = price;
    auto panel = PurchaseView::purchaseViewWithSholloItem(item, owner);
    EXPECT_TRUE(panel);
    if (panel) window->addSubview(panel);
    return panel;
  }
  // This version does not advance the loop itself, so callers advance before looking.
  static std::shared_ptr<KXStoreDialog> openDialog() {
    for (const auto& shown : UIApplication::sharedApplication()->windows()) {
      auto dialog = std::dynamic_pointer_cast<KXStoreDialog>(shown);
      if (dialog && !dialog->isHidden()) return dialog;
    }
    return nullptr;
  }

  std::shared_ptr<QuizOwner> owner = std::make_shared<QuizOwner>();
};

// Tapping the dialog's cancel button is the ask-now choice, and the owner hears the quiz callback.
// The other button is expected to make the owner hear nothing.
TEST_F(QuizCardPanel, PurchasePostsOnlyTheSholloSumAndOffersToAsk) {
  struct Row {
    const char* name;
    bool askNow;
    std::vector<std::string> heard;
  };
  const Row rows[] = {{"ask now", true, {"quiz"}}, {"cancel", false, {}}};
  // One route serves the purchase in both rows.
  server.route("GET", "/mobile/shoppingWithShoLlo.json", Reply::json(envelope(0, {{"comsumeShoLloCount", 20}})));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh user for each row resets shollo to 50, so 50 − 20 leaves 30 each time.
    auto user = logInWith(0, 50);
    owner->heard.clear();
    posted.clear();
    auto panel = shownQuizCard(20);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->buttonPurchase->titleForState(UIControlStateNormal), "立刻兑换");
    ASSERT_TRUE(UIScreenProbe::tapView(panel->buttonPurchase));
    ASSERT_TRUE(waitFor([&] { return !posted.empty(); }));
    // The announcement carries only the shollo sum, with no type, id or count.
    EXPECT_EQ(posted[0], (Value{{PurchaseItemInfoKeyOfPurchaseSholloSum, 20}}));
    EXPECT_EQ(user->money->sholloNum, 30);
    RunLoop::main().advance(0);
    auto dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->tag(), PurchaseViewQuizCard::kBoughtDialogTag);
    ASSERT_TRUE(UIScreenProbe::tapView(row.askNow ? dialog->cancelButton() : dialog->anotherButton()));
    RunLoop::main().advance(1);
    EXPECT_EQ(owner->heard, row.heard);
    panel->removeFromSuperview();
  }
}

TEST_F(QuizCardPanel, TooLittleSholloAsksTheOwnerToChargeWithoutARequest) {
  logInWith(1000, 10);
  auto panel = shownQuizCard(20);
  ASSERT_TRUE(panel);
  // With 10 shollo against a price of 20, the button keeps its charge title and stays enabled.
  EXPECT_EQ(panel->buttonPurchase->titleForState(UIControlStateNormal), "Shollo不足，马上充值");
  EXPECT_TRUE(panel->buttonPurchase->isEnabled());
  ASSERT_TRUE(UIScreenProbe::tapView(panel->buttonPurchase));
  EXPECT_EQ(owner->heard, std::vector<std::string>{"charge"});
  // The tap only asks the owner to charge. No operation is queued and no purchase request reaches
  // the server.
  EXPECT_EQ(DataManager::getInstance()->dataNetManager()->getOperationCount(), 0u);
  EXPECT_TRUE(server.requestsTo("/mobile/shoppingWithShoLlo.json").empty());
}

// The slow reply keeps the purchase in flight while the panel is removed.
TEST_F(QuizCardPanel, PanelRemovedDuringItsPurchaseHearsNothing) {
  logInWith(0, 50);
  Reply slow = Reply::json(envelope(0, {{"comsumeShoLloCount", 20}}));
  slow.delaySeconds = 0.3;
  server.route("GET", "/mobile/shoppingWithShoLlo.json", slow);
  auto panel = shownQuizCard(20);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(UIScreenProbe::tapView(panel->buttonPurchase));
  ASSERT_TRUE(waitFor([&] { return !server.requestsTo("/mobile/shoppingWithShoLlo.json").empty(); }));
  panel->removeFromSuperview();
  // Leaving cancels the queued operation and clears the service's buy delegate, so the late reply
  // announces nothing.
  EXPECT_EQ(DataManager::getInstance()->dataNetManager()->getOperationCount(), 0u);
  EXPECT_EQ(InventoryService::getInstance()->buySholloItemDelegate(), nullptr);
  EXPECT_TRUE(posted.empty());
}

// Collects each panel the sheet asks its delegate to show.
class SheetOwner : public KXSuperActionSheetDelegate {
 public:
  void kxActionSheetNeedShowPurchaseView(KXSuperActionSheet&, const std::shared_ptr<UIView>& panel) override {
    shown.push_back(panel);
  }
  std::vector<std::shared_ptr<UIView>> shown;
};

TEST_F(PurchasePanels, SuperCardSheetShowsThePanelOnceItsCardHasLoaded) {
  registerUserItemViews();
  server.route("GET", "/mobile/myItem.json", Reply::json(cardDetail(30)));
  auto owner = std::make_shared<SheetOwner>();
  auto sheet = KXSuperActionSheet::create();
  sheet->setDelegate(owner);
  auto button = UIButton::create(CGRectMake(0, 0, 100, 40));
  // The disabled action button lets the test check that a purchase notification re-enables it.
  button->setEnabled(false);
  sheet->addActionButton(button);
  sheet->showInView(window);

  // A failure with code -7 builds no purchase panel.
  sheet->didAskForGoodAnswerFail(ServiceResultObject::resultObjectWithCode(-7, "no"));
  EXPECT_EQ(sheet->purchaseView(), nullptr);

  // Code -888 makes the sheet build a super-card panel for type 3, id 3. The panel reaches the
  // owner only after its detail loads, and the sheet leaves its superview.
  sheet->didAskForGoodAnswerFail(ServiceResultObject::resultObjectWithCode(-888, "没有申优卡"));
  ASSERT_TRUE(waitFor([&] { return !owner->shown.empty(); }));
  auto panel = std::dynamic_pointer_cast<PurchaseViewSuperCard>(owner->shown[0]);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->itemTypeId(), 3);
  EXPECT_EQ(panel->itemId(), 3);
  EXPECT_TRUE(panel->autoRemove());
  EXPECT_EQ(sheet->superview(), nullptr);
  EXPECT_EQ(server.requestsTo("/mobile/myItem.json").at(0).queryParam("itemId"), "3");

  // A posted purchase-success notification re-enables the sheet's action button.
  NotificationCenter::defaultCenter()->post(PurchaseViewDidPurchaseSuccess, nullptr,
                                            Value{{PurchaseItemInfoKeyOfPurchaseSum, 30}});
  EXPECT_TRUE(button->isEnabled());
}

}  // namespace
}  // namespace kelvo
