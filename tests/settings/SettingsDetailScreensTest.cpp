// The settings detail screens against the loopback site: the notification
// switches and their requests, the image mode, the help list's folding, the
// feedback form and the about screen's traffic readout.
#include <gtest/gtest.h>

#include "account/manager/UserDefaultHandler.h"
#include "account/manager/UserDefaultKeys.h"
#include "foundation/net/KXDataMeter.h"
#include "foundation/util/CommonUtil.h"
#include "kit/control/CustomSwitchButton.h"
#include "messages/MessageSwitchManager.h"
#include "messages/model/NotifySettingInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITextView.h"
#include "analytics/store/EventService.h"
#include "settings/ProfileFixture.h"
#include "support/SettleEventStore.h"
#include "settings/screen/about/AboutViewController.h"
#include "settings/screen/feedback/FeedbackVertify.h"
#include "settings/screen/feedback/FeedbackViewController.h"
#include "settings/screen/help/HelpViewController.h"
#include "settings/screen/imagemode/ImageModeSetViewController.h"
#include "settings/screen/notification/NotificationSettingCell.h"
#include "settings/screen/notification/NotificationSettingDataSource.h"
#include "settings/screen/notification/NotificationSettingViewController.h"

namespace kelvo {
namespace {

using testing::ProfileFixture;
using testing::Reply;

class SettingsDetailScreensTest : public ProfileFixture {
 protected:
  SettingsDetailScreensTest() {
    server.route("*", "/mobile/iostoken.json", Reply::json(envelope(0)));
    server.route("*", "/mobile/setIosDevices.json", Reply::json(envelope(0)));
  }
  // The screens still in the stack go, with the saves they leave.
  void TearDown() override {
    nav->popToRootViewControllerAnimated(false);
    settle();
    ProfileFixture::TearDown();
  }
  static void giveToken() { UserDefaults::standardUserDefaults()->setString("tok-1", UserDefaultKeys::kUserToken); }

  std::shared_ptr<NotificationSettingViewController> openSwitches() {
    return push<NotificationSettingViewController>(NotificationSettingViewController::kName);
  }
  // The cell of the row driving `key`.
  static std::shared_ptr<NotificationSettingCell> switchCell(NotificationSettingViewController& screen,
                                                             const std::string& key) {
    const auto& data = screen.dataSource()->settingData();
    for (std::size_t s = 0; s < data.size(); ++s) {
      for (std::size_t r = 0; r < data[s]->notifySwitchInfos.size(); ++r) {
        if (data[s]->notifySwitchInfos[r]->switchKey != key) continue;
        return std::dynamic_pointer_cast<NotificationSettingCell>(screen.tableView()->cellForRowAtIndexPath(
            NSIndexPath::indexPathForRow(static_cast<std::int64_t>(r), static_cast<std::int64_t>(s))));
      }
    }
    return nullptr;
  }
  void flip(NotificationSettingViewController& screen, const std::string& key, bool on) {
    auto cell = switchCell(screen, key);
    ASSERT_NE(cell, nullptr) << key;
    cell->switchButton(*cell->switchButtonView(), on);
    settle();
  }
  // The ids (and durations) of the events stored so far, in order.
  static std::vector<std::pair<std::string, std::int64_t>> events() {
    testing::settleEventStore();
    std::vector<std::pair<std::string, std::int64_t>> ids;
    for (const auto& record : EventService::getInstance()->storedRecords()) {
      ids.emplace_back(record.value("evid", std::string()), record.value("evd", std::int64_t{0}));
    }
    return ids;
  }
  std::string lastSettingValues() {
    auto sent = server.requestsTo("/mobile/iostoken.json");
    return sent.empty() ? "<none>" : sent.back().formField("settingValues").value_or("<none>");
  }
};

TEST_F(SettingsDetailScreensTest, EveryRowOfTheListDrivesOneOfTheElevenSwitches) {
  auto screen = openSwitches();
  const auto& data = screen->dataSource()->settingData();
  ASSERT_FALSE(data.empty());
  std::size_t rows = 0;
  for (const auto& section : data) {
    for (const auto& row : section->notifySwitchInfos) {
      ++rows;
      EXPECT_FALSE(row->title.empty());
      // Every key names a switch: setting it by key reads back.
      screen->dataSource()->setSwitchValue(row->switchKey, false);
      EXPECT_FALSE(screen->dataSource()->switchValue(row->switchKey)) << row->switchKey;
    }
  }
  EXPECT_EQ(rows, 11u);
}

TEST_F(SettingsDetailScreensTest, RowsTakeTheirBackgroundByPlaceInTheSection) {
  auto screen = openSwitches();
  // The first section holds one row, the second two.
  auto background = [&](std::int64_t row, std::int64_t section) {
    auto cell = std::dynamic_pointer_cast<NotificationSettingCell>(
        screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section)));
    auto image = cell ? cell->imageViewBg()->image() : nullptr;
    return image ? image->name() : std::string("<none>");
  };
  EXPECT_EQ(background(0, 0), "button_setting");
  EXPECT_EQ(background(0, 1), "image_setting_cell_top");
  EXPECT_EQ(background(1, 1), "image_setting_cell_down");
  EXPECT_EQ(background(1, 2), "image_setting_cell_normal");
  EXPECT_EQ(NotificationSettingCell::backgroundName(4), "");
}

TEST_F(SettingsDetailScreensTest, AFlipSendsTheWholeSetInItsOrderAndIsStoredOnSuccess) {
  giveToken();
  auto screen = openSwitches();
  flip(*screen, "answerMeRemind", false);
  ASSERT_TRUE(settleUntil([&] { return !server.requestsTo("/mobile/iostoken.json").empty(); }));
  settle();
  // Sound on (0), answer off, question (replies to me) off, system on, best
  // answer off (never pushed), discussions on, ask-help off, adopted on,
  // main on, photo results on.
  EXPECT_EQ(lastSettingValues(), "0,0,0,1,0,1,0,1,1,1");
  EXPECT_EQ(server.requestsTo("/mobile/iostoken.json").back().formField("token"), "tok-1");
  // The success stores the values.
  EXPECT_TRUE(settleUntil([] { return !MessageSwitchManager::sharedManager()->answerMeNotify(); }));
}

TEST_F(SettingsDetailScreensTest, TheMainSwitchOffLeavesTheOthersAsTheyAre) {
  giveToken();
  auto screen = openSwitches();
  flip(*screen, "allAble", false);
  ASSERT_TRUE(settleUntil([&] { return !server.requestsTo("/mobile/iostoken.json").empty(); }));
  EXPECT_EQ(lastSettingValues(), "0,0,1,1,0,1,0,1,0,1");
}

TEST_F(SettingsDetailScreensTest, AFailedRegistrationWarnsAndPutsEverySwitchBack) {
  giveToken();
  server.route("*", "/mobile/iostoken.json", Reply::json(envelope(500)));
  auto screen = openSwitches();
  flip(*screen, "systemRemind", false);
  ASSERT_TRUE(settleUntil([&] { return alertTitle() == NotificationSettingDataSource::kRegisterFailTitle; }));
  EXPECT_TRUE(screen->dataSource()->systemRemind);
  EXPECT_TRUE(switchCell(*screen, "systemRemind")->switchButtonView()->isOn());
  EXPECT_TRUE(MessageSwitchManager::sharedManager()->systemNotify());
}

TEST_F(SettingsDetailScreensTest, TheDailySwitchGoesToTheDailyServiceAndAFailureTurnsItBack) {
  giveToken();
  server.route("*", "/mobile/setIosDevices.json", Reply::json(envelope(500)));
  auto screen = openSwitches();
  flip(*screen, "dailyRemind", false);
  ASSERT_TRUE(settleUntil([&] { return alertTitle() == NotificationSettingDataSource::kDailyFailTitle; }));
  const auto sent = server.requestsTo("/mobile/setIosDevices.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE((sent[0].body + "&" + sent[0].query).find("dailyPaper=0"), std::string::npos) << sent[0].body;
  EXPECT_TRUE(server.requestsTo("/mobile/iostoken.json").empty());
  EXPECT_TRUE(screen->dataSource()->dailyRemind);
  EXPECT_TRUE(UserDefaultHandler::dailySwitchState());
}

TEST_F(SettingsDetailScreensTest, WithoutATokenNothingIsSentButLeavingStoresTheValues) {
  auto screen = openSwitches();
  flip(*screen, "discussRemind", false);
  flip(*screen, "dailyRemind", false);
  EXPECT_FALSE(UserDefaultHandler::dailySwitchState());  // stored at once
  EXPECT_TRUE(MessageSwitchManager::sharedManager()->discussNotify());
  nav->popViewControllerAnimated(false);
  screen.reset();
  settle();
  EXPECT_TRUE(server.requestsTo("/mobile/iostoken.json").empty());
  EXPECT_TRUE(server.requestsTo("/mobile/setIosDevices.json").empty());
  EXPECT_FALSE(MessageSwitchManager::sharedManager()->discussNotify());
}

TEST_F(SettingsDetailScreensTest, LeavingWhileARegistrationRunsStoresTheNewValues) {
  giveToken();
  Reply slow = Reply::json(envelope(500));
  slow.delaySeconds = 2;
  server.route("*", "/mobile/iostoken.json", slow);
  auto screen = openSwitches();
  flip(*screen, "cameraRemind", false);
  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));
  nav->popViewControllerAnimated(false);
  screen.reset();
  settle(3);
  // The failure never reached a screen: no alert, and the new value stays.
  EXPECT_EQ(alertTitle(), "");
  EXPECT_FALSE(MessageSwitchManager::sharedManager()->cameraNotify());
}

TEST_F(SettingsDetailScreensTest, BackTurnsSwipeBackOnAgain) {
  auto screen = openSwitches();
  nav->setViewcontrollerScrollPreventTrigger(true);
  screen->popViewcontroller(*screen->buttonBack());
  settle();
  EXPECT_FALSE(nav->viewcontrollerScrollPreventTrigger());
  EXPECT_NE(top<NotificationSettingViewController>(), screen);
}

TEST_F(SettingsDetailScreensTest, OnlyARowWithBothEventIdsLogsItsFlip) {
  auto screen = openSwitches();
  flip(*screen, "discussRemind", false);  // a row without ids
  EXPECT_TRUE(events().empty());
  flip(*screen, "soundRemind", false);
  flip(*screen, "soundRemind", true);
  const auto logged = events();
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0].first, "1517");
  EXPECT_EQ(logged[1].first, "1516");
}

TEST_F(SettingsDetailScreensTest, ImageModeMarksTheStoredRowAndStoresTheChosenOne) {
  UserDefaultHandler::setShowImageMode(0);
  auto screen = push<ImageModeSetViewController>(ImageModeSetViewController::kName);
  auto marked = [&] {
    std::vector<bool> marks;
    for (std::int64_t row = 0; row < 3; ++row) {
      auto check = std::dynamic_pointer_cast<UIControl>(
          cell(*screen->localTableView(), row)->viewWithTag(ImageModeSetViewController::kCheckTag));
      marks.push_back(check && check->isSelected());
    }
    return marks;
  };
  EXPECT_EQ(marked(), (std::vector<bool>{false, false, false}));
  ASSERT_TRUE(tapRow(*screen->localTableView(), 1));
  EXPECT_EQ(UserDefaultHandler::getShowImageMode(), 2);
  EXPECT_EQ(marked(), (std::vector<bool>{false, true, false}));
  ASSERT_TRUE(tapRow(*screen->localTableView(), 1));
  EXPECT_EQ(UserDefaultHandler::getShowImageMode(), 2);
  EXPECT_EQ(marked(), (std::vector<bool>{false, true, false}));
}

TEST_F(SettingsDetailScreensTest, OpeningAnAnswerFoldsTheOneOpenBefore) {
  auto help = push<HelpViewController>(HelpViewController::kName);
  auto& table = *help->myTableView();
  EXPECT_EQ(table.numberOfSections(), 10);
  UIEventSimulator::tapView(help->header(1));
  settle();
  ASSERT_TRUE(help->isOpen(1));
  EXPECT_EQ(table.numberOfRowsInSection(1), 1);
  UIEventSimulator::tapView(help->header(3));
  settle();
  EXPECT_FALSE(help->isOpen(1));
  EXPECT_TRUE(help->isOpen(3));
  EXPECT_EQ(table.numberOfRowsInSection(1), 0);
  EXPECT_EQ(table.numberOfRowsInSection(3), 1);
  EXPECT_TRUE(CGAffineTransformIsIdentity(help->header(1)->imageArrow()->transform()));
  // Closing by its own header leaves the last opened section as it was.
  UIEventSimulator::tapView(help->header(3));
  settle();
  EXPECT_FALSE(help->isOpen(3));
  EXPECT_EQ(help->lastOpenedSection(), 3);
}

TEST_F(SettingsDetailScreensTest, TheLastAnswerIsScrolledIntoViewAndATapMidTurnTogglesAgain) {
  auto help = push<HelpViewController>(HelpViewController::kName);
  auto& table = *help->myTableView();
  help->header(9)->handleTapGes(*UITapGestureRecognizer::create());
  settle();
  ASSERT_TRUE(help->isOpen(9));
  const CGRect answer = table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 9));
  EXPECT_LE(CGRectGetMaxY(answer), table.contentOffset().y + table.bounds().size.height + 0.5);
  // A tap while the arrow still turns closes at once.
  help->header(2)->handleTapGes(*UITapGestureRecognizer::create());
  RunLoop::main().advance(TableHeaderView::kTurnSeconds / 2);
  help->header(2)->handleTapGes(*UITapGestureRecognizer::create());
  settle();
  EXPECT_FALSE(help->isOpen(2));
  EXPECT_EQ(help->labelPibbet()->text().rfind("Pibbet可以用于提问悬赏", 0), 0u);
}

TEST_F(SettingsDetailScreensTest, FeedbackChecksTheAccountBeforeThePhone) {
  struct Case {
    const char* tallet;
    const char* phone;
    int result;
  };
  const Case cases[] = {{"", "", FeedbackVertify::kLegal},
                        {"", "13800138000", FeedbackVertify::kLegal},
                        {"1234", "", FeedbackVertify::kBadTallet},
                        {"12345678901", "", FeedbackVertify::kLegal},
                        {"1234", "123", FeedbackVertify::kBadTallet},
                        {"", "1380013800", FeedbackVertify::kBadPhone},
                        {"", "138001380001", FeedbackVertify::kBadPhone}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tallet) + "/" + c.phone);
    EXPECT_EQ(FeedbackVertify::isLegalInput(c.tallet, c.phone), c.result);
  }
}

TEST_F(SettingsDetailScreensTest, FeedbackTakesAThousandCharactersAndRefusesTheNext) {
  auto screen = push<FeedbackViewController>(FeedbackViewController::kName);
  auto& text = *screen->feedbackTextView();
  screen->textViewDidBeginEditing(text);
  EXPECT_EQ(text.tag(), FeedbackViewController::kTextTag);
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += "字";
  EXPECT_TRUE(screen->textView(text, NSMakeRange(0, 0), thousand));
  text.setText(thousand);
  EXPECT_FALSE(screen->textView(text, NSMakeRange(1000, 0), "a"));
  EXPECT_EQ(alertTitle(), "警告");
  closeAlerts();
  // A replacement of the same length passes.
  EXPECT_TRUE(screen->textView(text, NSMakeRange(0, 1), "b"));
  EXPECT_FALSE(screen->textField(*screen->phoneTextField(), NSMakeRange(0, 0), " "));
  EXPECT_TRUE(screen->textField(*screen->phoneTextField(), NSMakeRange(0, 0), "1 3"));
}

TEST_F(SettingsDetailScreensTest, ThePlaceholderSendsNothing) {
  auto screen = push<FeedbackViewController>(FeedbackViewController::kName);
  EXPECT_EQ(screen->feedbackTextView()->text(), FeedbackViewController::kPlaceholder);
  screen->toCommit(*screen->commitBtn());
  settle();
  EXPECT_EQ(alertTitle(), "警告");
  EXPECT_TRUE(server.requestsTo("/mobile/feedback.json").empty());
}

TEST_F(SettingsDetailScreensTest, AFailedFeedbackToastsAndKeepsTheText) {
  server.route("POST", "/mobile/feedback.json", Reply::json(envelope(3)));
  auto screen = push<FeedbackViewController>(FeedbackViewController::kName);
  screen->textViewDidBeginEditing(*screen->feedbackTextView());
  screen->feedbackTextView()->setText("答案页打不开");
  screen->toCommit(*screen->commitBtn());
  ASSERT_TRUE(waitForReply());
  settle();
  ASSERT_EQ(server.requestsTo("/mobile/feedback.json").size(), 1u);
  EXPECT_EQ(server.requestsTo("/mobile/feedback.json")[0].formField("msg"), "答案页打不开");
  EXPECT_EQ(screen->feedbackTextView()->text(), "答案页打不开");
  EXPECT_EQ(toasts(), std::vector<std::string>{"d"});
  EXPECT_TRUE(screen->commitSuccessWindow()->isHidden());
}

TEST_F(SettingsDetailScreensTest, ASentFeedbackShowsTheConfirmationAndItsCloseLeaves) {
  server.route("POST", "/mobile/feedback.json", Reply::json(envelope(0)));
  auto screen = push<FeedbackViewController>(FeedbackViewController::kName);
  screen->textViewDidBeginEditing(*screen->feedbackTextView());
  screen->feedbackTextView()->setText("很好用");
  screen->toCommit(*screen->commitBtn());
  ASSERT_TRUE(waitForReply());
  settle();
  EXPECT_FALSE(screen->commitSuccessWindow()->isHidden());
  const auto logged = events();
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.back().first, "1701");
  EXPECT_EQ(screen->feedbackTextView()->tag(), FeedbackViewController::kPlaceholderTag);
  screen->successCallback(*screen->successButton());
  settle();
  EXPECT_NE(top<FeedbackViewController>(), screen);
}

TEST_F(SettingsDetailScreensTest, TheFeedbackDurationIsMeasuredInServerTime) {
  Reply slow = Reply::json(envelope(0));
  slow.delaySeconds = 0.5;
  server.route("POST", "/mobile/feedback.json", slow);
  auto screen = push<FeedbackViewController>(FeedbackViewController::kName);
  screen->textViewDidBeginEditing(*screen->feedbackTextView());
  screen->feedbackTextView()->setText("很好用");
  screen->toCommit(*screen->commitBtn());
  // A clock correction arrives while the request runs: the server is a
  // minute ahead of the phone.
  CommonUtil::updateServerTimeDelta((CommonUtil::getCurrentServerTime() - CommonUtil::getServerTimeDelta() + 60) *
                                    1000);
  ASSERT_TRUE(waitForReply());
  const auto logged = events();
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.back().first, "1701");
  EXPECT_GE(logged.back().second, 60);
  EXPECT_LT(logged.back().second, 70);
}

TEST_F(SettingsDetailScreensTest, AboutShowsTheVersionAndStacksTrafficPanels) {
  EXPECT_EQ(AboutViewController::megabytes(0), "0.000");
  EXPECT_EQ(AboutViewController::megabytes(1572864), "1.500");
  auto about = push<AboutViewController>(AboutViewController::kName);
  EXPECT_EQ(about->versionLabel()->text().rfind("版本： v", 0), 0u);
  EXPECT_EQ(about->labelKXVersion()->text(), "");
  const auto before = about->view()->subviews().size();
  about->tap(*UITapGestureRecognizer::create());
  about->tap(*UITapGestureRecognizer::create());
  EXPECT_EQ(about->view()->subviews().size(), before + 2);
  EXPECT_TRUE(KXDataMeter::shareMeter()->needDisplayLog());
}

}  // namespace
}  // namespace kelvo
