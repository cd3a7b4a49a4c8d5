// Friend inviting through the headless screens against the loopback site:
// the container's first tab by its "tag", the invite code's payloads, the
// address-book tab from a vCard book (matching, sections, ticks, the SMS
// and its record) and the Weibo tab's prompts and binding.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "account/config/UnifyConfigManager.h"
#include "account/config/UnifyConfigService.h"
#include "account/manager/KXAddressBookManager.h"
#include "account/model/Contacts.h"
#include "platform/device/AddressBookStore.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/SocialShareStandIn.h"
#include "platform/sdk/WBHttpRequest.h"
#include "platform/sdk/WeiboSDK.h"
#include "platform/uikit/MFMessageComposeViewController.h"
#include "platform/uikit/UIAlertView.h"
#include "platform/uikit/UIButton.h"
#include "settings/ProfileFixture.h"
#include "social/SdkManager.h"
#include "social/WeiboAccount.h"
#include "social/WeiboManager.h"
#include "settings/screen/profile/BindingSinaViewController.h"
#include "social/screen/AddressBookInviteViewController.h"
#include "social/screen/AddressBookNotUserCell.h"
#include "social/screen/AddressBookViewController.h"
#include "social/screen/InviteCodeShareDataSource.h"
#include "social/screen/InviteCodeViewController.h"
#include "social/model/SelectSinaFriend.h"
#include "social/model/SinaFriend.h"
#include "social/model/SelectContacts.h"
#include "social/screen/SinaCell.h"
#include "social/screen/SinaInvitingViewController.h"
#include "social/screen/SocialScreensRegistration.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

using testing::Reply;

class FriendInviting : public testing::ProfileFixture {
 protected:
  FriendInviting() {
    registerSocialScreens();
    MFMessageComposeViewController::resetForTesting();
    SocialShareStandIn::reset();
    auto book = AddressBookStore::sharedStore();
    book->setAuthorizationStatus(ABAuthorizationStatus::Authorized);
    EXPECT_TRUE(book->loadPeopleFromVCardFile(testing::fixturePath("social/inviting.vcf")).ok());
    KXAddressBookManager::defaultManager()->setIsUserGrantedAccessAddressBook(true);
    server.route("POST", "/mobile/getPhoneBookFriend.json", Reply::json(envelope(0, {{"phoneBookFriend", matches}})));
    server.route("POST", "/mobile/invitePhoneBoolFriend.json", Reply::json(envelope(0)));
  }
  ~FriendInviting() override {
    AddressBookStore::sharedStore()->removeAllPeople();
    WeiboManager::sharedManager()->setSinaAccount(nullptr);
    WBHttpRequest::setOpenAPIBaseURL(std::nullopt);
    MFMessageComposeViewController::resetForTesting();
    SocialShareStandIn::reset();
  }

  std::shared_ptr<AddressBookViewController> open(const Value& arguments) {
    auto screen = std::dynamic_pointer_cast<AddressBookViewController>(ScreenTable::create("AddressBookViewController"));
    if (!arguments.is_null()) screen->setInputArguments(arguments);
    nav->pushViewController(screen, false);
    settle();
    return screen;
  }
  static std::shared_ptr<AddressBookInviteViewController> bookTab(const AddressBookViewController& screen) {
    return std::dynamic_pointer_cast<AddressBookInviteViewController>(screen.viewControllers().at(1));
  }
  static std::shared_ptr<SinaInvitingViewController> weiboTab(const AddressBookViewController& screen) {
    return std::dynamic_pointer_cast<SinaInvitingViewController>(screen.viewControllers().at(2));
  }
  static std::vector<std::string> names(const std::vector<std::shared_ptr<SelectContacts>>& entries) {
    std::vector<std::string> list;
    for (const auto& entry : entries) list.push_back(entry->contacts->name + " " + entry->contacts->phone);
    return list;
  }
  void tick(AddressBookInviteViewController& tab, std::int64_t row) {
    auto table = tab.tableViewAddressBook;
    auto cell = std::dynamic_pointer_cast<AddressBookNotUserCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 1)));
    ASSERT_NE(cell, nullptr);
    cell->buttonSelectInvite->sendActionsForControlEvents(UIControlEventTouchUpInside);
  }

  // A bound Sina account whose token is valid, its friends from the loopback
  // site as the open interface.
  void bindSina() {
    WBHttpRequest::setOpenAPIBaseURL(server.baseUrl());
    SdkManager::sharedManager()->sinaWeiboOauth();
    const auto url = SocialShareStandIn::answerPendingRequest(SocialShareOutcome::kSuccess);
    ASSERT_TRUE(url.has_value());
    WeiboSDK::handleOpenURL(*url, SdkManager::sharedManager());
    WeiboManager::sharedManager()->setSinaAccount(
        WeiboAccount::weiboAccountWithType(WeiboAccount::kSinaWeibo, "1900000001"));
  }
  // A page of `count` Weibo friends, "190", "191", ... named "友0", "友1", ...
  void routeWeiboFriends(int count, std::int64_t total) {
    Value users = Value::array();
    for (int i = 0; i < count; ++i) {
      users.push_back({{"idstr", "19" + std::to_string(i)}, {"screen_name", "友" + std::to_string(i)},
                       {"profile_image_url", ""}});
    }
    server.route("GET", "/2/friendships/friends/bilateral.json", Reply::json({{"users", users}, {"total_number", total}}));
  }
  void routeRelations(Value relations) {
    server.route("POST", "/mobile/getBindingRelationShips.json",
                 Reply::json(envelope(0, {{"bindingRelationShips", std::move(relations)}})));
  }
  // The settings fetched anew from the site: `settings` as the reply.
  bool fetchSettings(const Value& settings) {
    server.route("GET", "/m/s/setting.json", Reply::json(settings));
    UnifyConfigManager::sharedManager()->getUnifyConfigData();
    return settleUntil([] { return UnifyConfigService::getInstance()->observables().empty(); });
  }
  static std::shared_ptr<SinaCell> weiboRow(const SinaInvitingViewController& tab, std::int64_t row) {
    return std::dynamic_pointer_cast<SinaCell>(
        tab.weiboTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
  }

  // 王五 is on the app; so is the user himself (his own bound number is
  // sent by nobody, but the server may still name him).
  Value matches = Value::array({
      {{"phoneNumber", 13800000002LL}, {"userId", "31"}, {"picUrl", ""}, {"userName", "五哥"}, {"following", 0}},
  });
};

TEST_F(FriendInviting, TheTagChoosesTheFirstTabAndOnlyTheShownTabLoads) {
  struct Row {
    const char* name;
    Value arguments;
    std::int64_t page;
    bool bookAsked;
    bool bindPrompt;
  };
  const std::vector<Row> rows = {
      {"address book", {{"tag", 0}}, 0, true, false},
      {"weibo", {{"tag", "1"}}, 1, false, true},
      {"none", nullptr, -1, false, false},
      {"beyond the tabs", {{"tag", 2}}, -1, false, false},
      // Below the tabs: the invite code tab too, never a page left of it.
      {"negative", {{"tag", -5}}, -1, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto before = server.requestsTo("/mobile/getPhoneBookFriend.json").size();
    auto screen = open(row.arguments);
    ASSERT_EQ(screen->viewControllers().size(), 3u);
    EXPECT_EQ(screen->currentPage(), row.page);
    EXPECT_EQ(screen->contentScrollView->contentOffset().x,
              static_cast<double>(row.page + 1) * screen->contentScrollView->bounds().size.width);
    EXPECT_EQ(screen->alphaView->isHidden(), row.page != -1);
    // The request is on its way once the tab loaded: wait for it to arrive.
    const bool asked = row.bookAsked ? settleUntil([&] {
      return server.requestsTo("/mobile/getPhoneBookFriend.json").size() > before;
    })
                                     : server.requestsTo("/mobile/getPhoneBookFriend.json").size() > before;
    EXPECT_EQ(asked, row.bookAsked);
    // The book's loading view leaves with the reply, which a busy machine
    // may bring after the request's arrival by a while.
    EXPECT_TRUE(settleUntil([] { return KXLoadingViewManager::shareManager()->keyLoadingView() == nullptr; }));
    EXPECT_EQ(weiboTab(*screen)->isBindPromptShown(), row.bindPrompt);
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(FriendInviting, ReturningFromAPushedScreenKeepsTheTabsAndTheAddressBookLoadsOnce) {
  auto screen = open({{"tag", 0}});
  const auto children = screen->viewControllers();
  nav->pushViewController(std::make_shared<BaseViewController>(), false);
  settle();
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(screen->viewControllers(), children);
  screen->didPageChange(1);
  settle();
  screen->didPageChange(0);
  settle();
  // The book's request may reach the server, and its reply take the
  // loading view away, a while after the tab loaded on a busy machine.
  EXPECT_TRUE(settleUntil([&] { return !server.requestsTo("/mobile/getPhoneBookFriend.json").empty(); }));
  EXPECT_TRUE(settleUntil([] { return KXLoadingViewManager::shareManager()->keyLoadingView() == nullptr; }));
  EXPECT_EQ(server.requestsTo("/mobile/getPhoneBookFriend.json").size(), 1u);
}

TEST_F(FriendInviting, TheBookIsMatchedOnceAndSplitIntoSections) {
  me->contactsMsg = Contacts::contactsWithName("我", "13800000009");
  matches.push_back({{"phoneNumber", 13800000009LL}, {"userId", "me"}, {"picUrl", ""}, {"userName", "我"}, {"following", 0}});
  me->userId = "me";
  server.route("POST", "/mobile/getPhoneBookFriend.json", Reply::json(envelope(0, {{"phoneBookFriend", matches}})));
  auto tab = bookTab(*open({{"tag", 0}}));
  ASSERT_TRUE(settleUntil([&] { return !tab->arrayContactsAlreadyUser().empty(); }));

  const auto sent = server.requestsTo("/mobile/getPhoneBookFriend.json");
  ASSERT_EQ(sent.size(), 1u);
  const std::string phones = sent[0].formField("phoneNumbers").value_or("");
  // Three numbers of one contact give three entries; the one shared with a
  // later contact once; the user's own number is not sent; the nameless
  // contact is left out.
  EXPECT_EQ(phones.find("13800000009"), std::string::npos) << phones;
  EXPECT_EQ(std::count(phones.begin(), phones.end(), ','), 4) << phones;
  ASSERT_EQ(tab->arrayContactsAlreadyUser().size(), 1u);
  EXPECT_EQ(tab->arrayContactsAlreadyUser()[0]->username(), "五哥");
  EXPECT_EQ(names(tab->arraySelectContacts()),
            (std::vector<std::string>{"李四 13800000005", "张三 13800000001", "张三 13800000003", "张三 13800000004"}));
  auto table = tab->tableViewAddressBook;
  EXPECT_EQ(tab->tableViewNumberOfRowsInSection(*table, 1), 5);
  EXPECT_EQ(tab->tableViewHeightForHeaderInSection(*table, 0), 30);
}

TEST_F(FriendInviting, WithoutMatchesSectionZeroGoesAndWithoutOthersOnlyTheHintRowStays) {
  matches = Value::array();
  server.route("POST", "/mobile/getPhoneBookFriend.json", Reply::json(envelope(0, {{"phoneBookFriend", matches}})));
  auto tab = bookTab(*open({{"tag", 0}}));
  ASSERT_TRUE(settleUntil([&] { return !tab->arraySelectContacts().empty(); }));
  auto table = tab->tableViewAddressBook;
  EXPECT_EQ(tab->tableViewNumberOfRowsInSection(*table, 0), 0);
  EXPECT_EQ(tab->tableViewHeightForHeaderInSection(*table, 0), 0);
  EXPECT_EQ(tab->tableViewViewForHeaderInSection(*table, 0), nullptr);
  EXPECT_EQ(tab->tableViewHeightForHeaderInSection(*table, 1), 30);

  AddressBookStore::sharedStore()->removeAllPeople();
  nav->popToRootViewControllerAnimated(false);
  settle();
  auto empty = bookTab(*open({{"tag", 0}}));
  EXPECT_EQ(empty->tableViewNumberOfRowsInSection(*empty->tableViewAddressBook, 1), 1);
  EXPECT_EQ(empty->tableViewHeightForHeaderInSection(*empty->tableViewAddressBook, 1), 0);
  EXPECT_NE(std::find(toasts().begin(), toasts().end(), std::string("通讯录为空")), toasts().end());
}

TEST_F(FriendInviting, TicksSlideTheBarOnceAndTheSmsThenTheRecordGoInListOrder) {
  auto screen = open({{"tag", 0}});
  auto tab = bookTab(*screen);
  ASSERT_TRUE(settleUntil([&] { return !tab->arraySelectContacts().empty(); }));
  const double barTop = tab->inviteView->frame().origin.y;
  tick(*tab, 4);
  EXPECT_TRUE(tab->isInviteViewShowed());
  settle(AddressBookInviteViewController::kInviteBarSeconds + 0.1);
  const double shownTop = tab->inviteView->frame().origin.y;
  EXPECT_LT(shownTop, barTop);
  tick(*tab, 1);
  tick(*tab, 2);
  settle(1);
  EXPECT_EQ(tab->inviteView->frame().origin.y, shownTop);

  tab->onButtonInvite(*tab->buttonBindPhone);
  settle(1);
  auto composer = MFMessageComposeViewController::pendingComposer();
  ASSERT_NE(composer, nullptr);
  // Rows 1 to 5: 李四, 我, then 张三's three numbers (the book is sorted by
  // name); ticked 张三's second, 李四, 我, they go in list order.
  const std::vector<std::string> recipients = {"13800000005", "13800000009", "13800000003"};
  EXPECT_EQ(composer->recipients(), recipients);
  EXPECT_EQ(composer->body(), std::string(AddressBookInviteViewController::kSmsBody) +
                                  AddressBookInviteViewController::smsLink());
  EXPECT_EQ(AddressBookInviteViewController::smsLink().find("://"), std::string::npos);

  // Cancelled: nothing reaches the server and the ticks stay.
  ASSERT_TRUE(MFMessageComposeViewController::answerPendingComposer(MessageComposeResult::Cancelled));
  settle(1);
  EXPECT_TRUE(server.requestsTo("/mobile/invitePhoneBoolFriend.json").empty());

  tab->onButtonInvite(*tab->buttonBindPhone);
  settle(1);
  ASSERT_TRUE(MFMessageComposeViewController::answerPendingComposer(MessageComposeResult::Sent));
  ASSERT_TRUE(settleUntil([&] { return !server.requestsTo("/mobile/invitePhoneBoolFriend.json").empty(); }));
  const auto record = server.requestsTo("/mobile/invitePhoneBoolFriend.json")[0];
  EXPECT_EQ(record.formField("phoneNumbers"), "13800000005,13800000009,13800000003");
  EXPECT_EQ(record.formField("remarkses"), "李四,我,张三");
  ASSERT_TRUE(settleUntil([] {
    const auto shown = toasts();
    return std::find(shown.begin(), shown.end(), std::string("您已成功发送了邀请信息")) != shown.end();
  }));

  // Unticking all three slides the bar out again.
  for (std::int64_t row : {1, 2, 4}) tick(*tab, row);
  settle(1);
  EXPECT_FALSE(tab->isInviteViewShowed());
  EXPECT_EQ(tab->inviteView->frame().origin.y, barTop);
}

// An SMS the composer could not send, or one sent whose record the server
// refused, leaves the ticks and the bar as they were.
TEST_F(FriendInviting, AFailedSmsOrARefusedRecordKeepsTheTicksAndTheBar) {
  struct Row {
    const char* name;
    MessageComposeResult answer;
    long long recordCode;
    std::size_t records;
  };
  const Row rows[] = {
      {"the SMS failed", MessageComposeResult::Failed, 0, 0},
      {"the record refused", MessageComposeResult::Sent, 7, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    server.route("POST", "/mobile/invitePhoneBoolFriend.json", Reply::json(envelope(row.recordCode)));
    auto tab = bookTab(*open({{"tag", 0}}));
    ASSERT_TRUE(settleUntil([&] { return !tab->arraySelectContacts().empty(); }));
    tick(*tab, 1);
    tick(*tab, 3);
    settle(1);
    const double barTop = tab->inviteView->frame().origin.y;

    tab->onButtonInvite(*tab->buttonBindPhone);
    settle(1);
    ASSERT_TRUE(MFMessageComposeViewController::answerPendingComposer(row.answer));
    if (row.records > 0) {
      ASSERT_TRUE(settleUntil([&] { return !server.requestsTo("/mobile/invitePhoneBoolFriend.json").empty(); }));
      ASSERT_TRUE(settleUntil([] { return KXLoadingViewManager::shareManager()->keyLoadingView() == nullptr; }));
    }
    settle(1);
    EXPECT_EQ(server.requestsTo("/mobile/invitePhoneBoolFriend.json").size(), row.records);
    std::vector<bool> ticks;
    for (const auto& entry : tab->arraySelectContacts()) ticks.push_back(entry->isSelected);
    std::vector<bool> ticked(ticks.size(), false);
    ticked.at(0) = true;
    ticked.at(2) = true;
    EXPECT_EQ(ticks, ticked);
    EXPECT_EQ(tab->selectedNum(), 2);
    EXPECT_TRUE(tab->isInviteViewShowed());
    EXPECT_EQ(tab->inviteView->frame().origin.y, barTop);
    // A failed SMS leaves the composer open for another try: the user
    // cancels it here.
    EXPECT_EQ(MFMessageComposeViewController::pendingComposer() != nullptr, row.records == 0);
    for (const auto& alert : UIAlertView::visibleAlertViews()) alert->dismissWithClickedButtonIndex(0, false);
    if (row.records == 0) {
      ASSERT_TRUE(MFMessageComposeViewController::answerPendingComposer(MessageComposeResult::Cancelled));
    }
    settle(1);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(FriendInviting, ARefusedBookShowsTheNotAllowedView) {
  // A bound phone: no bind alert over the permission one.
  me->contactsMsg = Contacts::contactsWithName("我", "13800000009");
  AddressBookStore::sharedStore()->setAuthorizationStatus(ABAuthorizationStatus::Denied);
  auto tab = bookTab(*open({{"tag", 0}}));
  EXPECT_FALSE(tab->inviteFriendsViewNotAllow->isHidden());
  auto alerts = UIAlertView::visibleAlertViews();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), KXAddressBookManager::kPermissionAlertTitle);
  alerts[0]->dismissWithClickedButtonIndex(0, false);
  EXPECT_TRUE(server.requestsTo("/mobile/getPhoneBookFriend.json").empty());
}

TEST_F(FriendInviting, InviteCodePayloadsByTarget) {
  me->talletId = "90012";
  const auto qzone = InviteCodeShareDataSource::payload(6);
  EXPECT_EQ(qzone->shareTitle, InviteCodeShareDataSource::kQZoneTitle);
  EXPECT_EQ(qzone->shareText, "注册后填写邀请码90012,保证有惊喜!");
  const auto timeline = InviteCodeShareDataSource::payload(4);
  EXPECT_EQ(timeline->shareTitle, "下载Kelvo，注册后填写邀请码90012，秒杀作业！");
  EXPECT_EQ(timeline->shareText, InviteCodeShareDataSource::kSlogan);
  const auto weibo = InviteCodeShareDataSource::payload(1);
  EXPECT_EQ(weibo->shareId, "5_1_0");
  EXPECT_NE(weibo->shareText.find("下载请戳：" + server.baseUrl() + "/apps/qk/fenxiang?s=5_1_0&k=kelvo"),
            std::string::npos)
      << weibo->shareText;
  EXPECT_EQ(weibo->shareUrl, server.baseUrl() + "/appdownload/app_weixin_share?s=5_1_0&k=kelvo");
  EXPECT_FALSE(weibo->imageData.empty());
}

// The share and code rewards in teal inside grey text and the daily maximum
// in grey, each number as the settings give it.
TEST_F(FriendInviting, TheInviteCodeTabShowsTheSettingsRewardsInTheirColours) {
  auto bundled = Files::readText(Bundle::mainBundle()->pathForResource("UnifyConfig", "json"));
  ASSERT_TRUE(bundled.ok());
  const Value original = Value::parse(*bundled);
  Value settings = original;
  auto& numbers = settings["result"]["value"]["numericalConfig"];
  numbers["everyDayShareGetPibbetNum"] = 5;
  numbers["shareInviteCode"] = 10;
  numbers["shareInviteCodeMax"] = 50;
  ASSERT_TRUE(fetchSettings(settings));
  me->talletId = "90012";
  auto screen = open(nullptr);
  auto tab = std::dynamic_pointer_cast<InviteCodeViewController>(screen->viewControllers().at(0));
  ASSERT_NE(tab, nullptr);

  const UIColor grey = UIColor::colorWithRed(102 / 255.0, 102 / 255.0, 102 / 255.0, 1);
  const UIColor teal = UIColor::colorWithRed(82 / 255.0, 204 / 255.0, 182 / 255.0, 1);
  struct Row {
    std::shared_ptr<UILabel> label;
    std::string lead;  // the text just before
    std::string part;
    UIColor color;
  };
  const Row rows[] = {
      {tab->labelMyInviteCode, "", "你的邀请码:", grey},
      {tab->labelMyInviteCode, "你的邀请码:", "90012", teal},
      {tab->labelInviteReward, "", "每天首次分享即得", grey},
      {tab->labelInviteReward, "即得", "5Pibbet", teal},
      {tab->labelInviteReward, "Pibbet\n", "好友下载Kelvo", grey},
      {tab->labelInviteReward, "再得", "10Pibbet", teal},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.part);
    ASSERT_TRUE(row.label->attributedText().has_value());
    const NSAttributedString& text = *row.label->attributedText();
    const auto at = text.string().find(row.lead + row.part);
    ASSERT_NE(at, std::string::npos) << text.string();
    const std::size_t first = Text::utf16Length(text.string().substr(0, at + row.lead.size()));
    const std::size_t last = first + Text::utf16Length(row.part) - 1;
    EXPECT_EQ(text.attributesAtIndex(first).foregroundColor, row.color);
    EXPECT_EQ(text.attributesAtIndex(last).foregroundColor, row.color);
  }
  EXPECT_EQ(tab->labelMaxReward->text(), "每日通过邀请码邀请好友最多可获得50Pibbet哦");
  EXPECT_EQ(tab->labelMaxReward->textColor(), grey);
  EXPECT_TRUE(fetchSettings(original));
}

TEST_F(FriendInviting, TheContainersShareCarriesTheLongTextOnlyToMoments) {
  auto screen = open(nullptr);
  screen->onButtonShare(*screen->buttonShare);
  settle();
  ASSERT_NE(nav->presentedViewController(), nullptr);
  const auto moments = AddressBookViewController::sharePayload(4);
  EXPECT_EQ(moments.shareTitle, moments.shareText);
  const auto chat = AddressBookViewController::sharePayload(0);
  EXPECT_EQ(chat.shareTitle, "Kelvo作业");
  // The invitation has no picture of its own.
  EXPECT_TRUE(chat.imageData.empty());
  EXPECT_TRUE(moments.imageData.empty());
  nav->dismissViewControllerAnimated(false);
  settle();
}

TEST_F(FriendInviting, ARefusedBindingLeavesNoAccountAndALaterBindingShowsTheFriends) {
  server.route("GET", "/mobile/binding.json", Reply::json(envelope(7)));
  auto screen = open({{"tag", 1}});
  auto tab = weiboTab(*screen);
  ASSERT_TRUE(tab->isBindPromptShown());
  // The reward under "绑定新浪微博立即送" is the number alone.
  const std::string reward = tab->labelPibbetNum->text();
  EXPECT_FALSE(reward.empty());
  EXPECT_EQ(reward.find_first_not_of("0123456789"), std::string::npos) << reward;
  tab->bindWeibo(*tab->bindButton);
  const auto url = SocialShareStandIn::answerPendingRequest(SocialShareOutcome::kSuccess);
  ASSERT_TRUE(url.has_value());
  WeiboSDK::handleOpenURL(*url, SdkManager::sharedManager());
  ASSERT_TRUE(settleUntil([&] { return !server.requestsTo("/mobile/binding.json").empty(); }));
  // The refusal has come back once the binding's waiting view is gone.
  ASSERT_TRUE(settleUntil([] { return KXLoadingViewManager::shareManager()->keyLoadingView() == nullptr; }));
  EXPECT_EQ(WeiboManager::sharedManager()->sinaAccount(), nullptr);
  EXPECT_TRUE(tab->isBindPromptShown());

  // Bound elsewhere meanwhile: the next showing reads the account anew.
  auto account = WeiboAccount::weiboAccountWithType(WeiboAccount::kSinaWeibo, "1900000001");
  WeiboManager::sharedManager()->setSinaAccount(account);
  screen->didPageChange(1);
  settle(1);
  EXPECT_FALSE(tab->isBindPromptShown());
  // The friends are asked for (the token of the authorization is valid).
  EXPECT_TRUE(settleUntil([] { return KXLoadingViewManager::shareManager()->keyLoadingView() == nullptr; }));
}

TEST_F(FriendInviting, FortyFiveFriendsArePagedFromOneToFiveAndASixthSelectionIsRefused) {
  routeWeiboFriends(20, 45);
  routeRelations(Value::array());
  bindSina();

  auto tab = weiboTab(*open({{"tag", 1}}));
  ASSERT_TRUE(settleUntil([&] { return tab->weiboArray().size() == 20; }));
  while (!tab->isAllLoaded()) {
    const auto had = tab->weiboArray().size();
    tab->loadMoreTabelDataSource(*tab->loadMoreView);
    ASSERT_TRUE(settleUntil([&] { return tab->weiboArray().size() > had; }));
  }
  EXPECT_EQ(server.requestsTo("/2/friendships/friends/bilateral.json").size(), 5u);
  EXPECT_EQ(tab->dataOffset(), 5);

  for (std::int64_t row = 1; row <= 6; ++row) {
    auto cell = weiboRow(*tab, row);
    ASSERT_NE(cell, nullptr);
    cell->buttonInvite->sendActionsForControlEvents(UIControlEventTouchUpInside);
  }
  settle(0.1);
  EXPECT_EQ(tab->selectNumber(), 5);
  EXPECT_FALSE(tab->weiboArray()[5]->isSelected);
  EXPECT_TRUE(tab->isInviteViewShow());
  const auto shown = toasts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), std::string(SinaCell::kMaxSelectionToast)), shown.end());
  // The stored tokens are written out before the test ends.
  settle(1);
}

TEST_F(FriendInviting, ARegisteredWeiboFriendShowsHisKelvoNameAndTheFollowButtonInsteadOfTheTick) {
  routeWeiboFriends(3, 3);
  routeRelations(Value::array({Value{{"account", "191"}, {"userName", "五哥"}, {"userId", "31"}, {"following", 1}}}));
  bindSina();
  auto tab = weiboTab(*open({{"tag", 1}}));
  ASSERT_TRUE(settleUntil([&] { return tab->weiboArray().size() == 3; }));
  struct Row {
    std::int64_t row;
    const char* kelvoName;
    bool registered;
  };
  const Row rows[] = {{1, "", false}, {2, "Kelvo昵称：五哥", true}, {3, "", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.row);
    auto cell = weiboRow(*tab, row.row);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->labelSinaName->text(), "友" + std::to_string(row.row - 1));
    EXPECT_EQ(cell->localName->text(), row.kelvoName);
    EXPECT_EQ(cell->buttonFollow->isHidden(), !row.registered);
    EXPECT_EQ(cell->buttonInvite->isHidden(), row.registered);
  }
  EXPECT_EQ(weiboRow(*tab, 2)->buttonFollow->currentTitle(), "取消关注");
  settle(1);
}

// The status has gone out before the server records the invitation: a
// refused record leaves the friends selected and the bar up, to try again.
TEST_F(FriendInviting, ARefusedWeiboInvitationKeepsTheFriendsSelected) {
  routeWeiboFriends(4, 4);
  routeRelations(Value::array());
  server.route("POST", "/2/statuses/update.json", Reply::json({{"id", 1}}));
  server.route("POST", "/mobile/inviteFriendsBinding.json", Reply::json(envelope(7)));
  bindSina();
  auto tab = weiboTab(*open({{"tag", 1}}));
  ASSERT_TRUE(settleUntil([&] { return tab->weiboArray().size() == 4; }));
  for (std::int64_t row : {2, 4}) weiboRow(*tab, row)->buttonInvite->sendActionsForControlEvents(UIControlEventTouchUpInside);
  settle(1);
  ASSERT_TRUE(tab->isInviteViewShow());
  const double barTop = tab->inviteView->frame().origin.y;

  tab->onButtonInvite(*tab->bindButton);
  ASSERT_TRUE(settleUntil([&] { return !server.requestsTo("/mobile/inviteFriendsBinding.json").empty(); }));
  ASSERT_TRUE(settleUntil([] { return KXLoadingViewManager::shareManager()->keyLoadingView() == nullptr; }));
  EXPECT_TRUE(settleUntil([] { return WBHttpRequest::runningCountForTesting() == 0; }));
  const auto statuses = server.requestsTo("/2/statuses/update.json");
  ASSERT_EQ(statuses.size(), 1u);
  const std::string status = statuses[0].formField("status").value_or("");
  EXPECT_NE(status.find("@友1 @友3 "), std::string::npos) << status;
  const auto shown = toasts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), std::string("d")), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), std::string(WeiboInvitingViewController::kInvitedToast)), shown.end());
  EXPECT_EQ(tab->selectNumber(), 2);
  std::vector<bool> selected;
  for (const auto& entry : tab->weiboArray()) selected.push_back(entry->isSelected);
  EXPECT_EQ(selected, (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(tab->isInviteViewShow());
  settle(1);
  EXPECT_EQ(tab->inviteView->frame().origin.y, barTop);
}

TEST_F(FriendInviting, UnbindingAsksFirstAndGoesToTheServerEvenWithAnExpiredToken) {
  server.route("GET", "/mobile/disBinding.json", Reply::json(envelope(0)));
  WeiboManager::sharedManager()->setSinaAccount(
      WeiboAccount::weiboAccountWithType(WeiboAccount::kSinaWeibo, "1900000001"));
  // No valid token on the device (an earlier sign-on in this process gone).
  SdkManager::sharedManager()->logoutOauth(SdkManager::kSinaWeibo);
  ASSERT_FALSE(SdkManager::sharedManager()->isValid(SdkManager::kSinaWeibo));
  auto screen = push<BindingSinaViewController>(BindingSinaViewController::kName);
  ASSERT_NE(screen, nullptr);

  screen->onButtonDisBind(*screen->buttonDisBind);
  settle();
  EXPECT_EQ(alertTitle(), BindingSinaViewController::kQuestion);
  KXAlertViewManager::shareManager()->keyAlertView()->dismissWithButtonIndex(0);
  settle();
  EXPECT_TRUE(server.requestsTo("/mobile/disBinding.json").empty());
  EXPECT_NE(WeiboManager::sharedManager()->sinaAccount(), nullptr);

  screen->onButtonDisBind(*screen->buttonDisBind);
  settle();
  KXAlertViewManager::shareManager()->keyAlertView()->dismissWithButtonIndex(1);
  ASSERT_TRUE(settleUntil([&] { return nav->topViewController() != screen; }));
  EXPECT_EQ(server.requestsTo("/mobile/disBinding.json").size(), 1u);
  EXPECT_EQ(WeiboManager::sharedManager()->sinaAccount(), nullptr);
}

// The device keeps its token until the server has let the binding go: a
// refused unbinding leaves both sides bound and the token usable.
TEST_F(FriendInviting, TheTokenIsRevokedOnlyAfterTheServerAgreesToUnbind) {
  server.route("GET", "/mobile/disBinding.json", std::vector<Reply>{Reply::json(envelope(7)), Reply::json(envelope(0))});
  bindSina();
  ASSERT_TRUE(SdkManager::sharedManager()->isValid(SdkManager::kSinaWeibo));
  auto screen = push<BindingSinaViewController>(BindingSinaViewController::kName);
  ASSERT_NE(screen, nullptr);

  screen->onButtonDisBind(*screen->buttonDisBind);
  settle();
  KXAlertViewManager::shareManager()->keyAlertView()->dismissWithButtonIndex(1);
  ASSERT_TRUE(settleUntil([&] { return !server.requestsTo("/mobile/disBinding.json").empty(); }));
  ASSERT_TRUE(settleUntil([] { return KXLoadingViewManager::shareManager()->keyLoadingView() == nullptr; }));
  EXPECT_TRUE(SdkManager::sharedManager()->isValid(SdkManager::kSinaWeibo));
  EXPECT_NE(WeiboManager::sharedManager()->sinaAccount(), nullptr);
  EXPECT_EQ(nav->topViewController(), screen);

  screen->onButtonDisBind(*screen->buttonDisBind);
  settle();
  KXAlertViewManager::shareManager()->keyAlertView()->dismissWithButtonIndex(1);
  ASSERT_TRUE(settleUntil([&] { return nav->topViewController() != screen; }));
  EXPECT_FALSE(SdkManager::sharedManager()->isValid(SdkManager::kSinaWeibo));
  EXPECT_EQ(WeiboManager::sharedManager()->sinaAccount(), nullptr);
}

}  // namespace
}  // namespace kelvo
