// The share hub from what the client stand-ins received: the message kinds,
// cut texts, pictures and scenes per target; the refusals and alerts; the
// clients' answers handed in through the URL hand-off, with toasts, the
// reward request and the page's result; and the daily asking gate.
#include "social/ShareCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "analytics/store/UMSDataService.h"
#include "foundation/util/KXDateUtil.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/QQApiInterface.h"
#include "platform/sdk/SocialShareStandIn.h"
#include "platform/sdk/WXApi.h"
#include "platform/sdk/WeiboSDK.h"
#include "platform/uikit/MFMessageComposeViewController.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIWindow.h"
#include "social/SdkManager.h"
#include "social/ShareHelper.h"
#include "social/UserShareObject.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

using testing::Reply;

std::string repeated(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

Bytes photoBytes() {
  auto read = Files::read(std::string(KELVO_TEST_FIXTURES_DIR) + "/quality/photo-1920x1080.jpg");
  EXPECT_TRUE(read.ok());
  return read.ok() ? *read : Bytes();
}

bool fitsPreview(const Bytes& encoded, CGFloat side) {
  auto image = UIImage::imageWithData(encoded);
  if (!image) return false;
  const CGSize size = image->size();
  return size.width * image->scale() <= side && size.height * image->scale() <= side && size.width > 0;
}

bool isPng(const Bytes& bytes) { return bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N'; }

class ShareCenterTest : public testing::SiteOverLoopback {
 protected:
  ShareCenterTest() {
    SocialShareStandIn::reset();
    WXApi::setWXAppInstalled(true);
    WeiboSDK::setWeiboAppInstalled(true);
    QQApiInterface::setQQInstalled(true);
    ShareCenter::Presenter presenter;
    presenter.makeToast = [this](const std::string& text) { shown.push_back("toast " + text); };
    presenter.showAlert = [this](const std::string& title, const std::string& message, const std::string& button) {
      shown.push_back("alert " + title + "/" + message + "/" + button);
    };
    presenter.showLoading = [this](const std::string& title) -> std::function<void()> {
      shown.push_back("loading " + title);
      return [this] { shown.push_back("dismissed"); };
    };
    presenter.downloadPhoto = [this](const std::string& url, const std::shared_ptr<void>&,
                                     std::function<void(std::optional<Bytes>)> done) {
      downloads.push_back(url);
      done(downloadAnswer);
    };
    ShareCenter::setPresenter(std::move(presenter));
    center->initNotification();
    pageToken = NotificationCenter::defaultCenter()->addObserver(
        ShareCenter::kShareNotification, nullptr, [this](const Notification& n) { pageAnswers.push_back(n.userInfo()); });
    rewardToken = NotificationCenter::defaultCenter()->addObserver(ShareCenter::kRewardGrantedNotification, nullptr,
                                                                   [this](const Notification&) { ++rewards; });
  }
  ~ShareCenterTest() override {
    NotificationCenter::defaultCenter()->removeObserver(pageToken);
    NotificationCenter::defaultCenter()->removeObserver(rewardToken);
    ShareCenter::setPresenter({});
    WXApi::setWXAppInstalled(false);
    WeiboSDK::setWeiboAppInstalled(false);
    QQApiInterface::setQQInstalled(false);
    SocialShareStandIn::reset();
    UMSDataService::flushForTesting();
    UserDefaults::standardUserDefaults()->removeObjectForKey(ShareCenter::kOtherShareDateKey);
    UserDefaults::standardUserDefaults()->removeObjectForKey("share");
    RunLoop::main().drain();
  }

  // The shares the analytics store holds.
  static Value loggedShares() {
    UMSDataService::flushForTesting();
    return UserDefaults::standardUserDefaults()->arrayForKey("share");
  }

  static UserShareObject payload(std::int32_t type) {
    UserShareObject object(3, 1, type, "q-77");
    object.shareTitle = "标题";
    object.shareText = "一起来做题";
    object.shareUrl = "http://example.test/page?x=1";
    return object;
  }

  // The client answers the share it holds; the answer is handed in as the
  // phone hands it in, through the application's URL.
  static void answer(SocialShareOutcome outcome) {
    const auto url = SocialShareStandIn::answerPendingRequest(outcome);
    ASSERT_TRUE(url.has_value());
    auto sdk = SdkManager::sharedManager();
    if (!QQApiInterface::handleOpenURL(*url, sdk) && !WXApi::handleOpenURL(*url, sdk)) {
      WeiboSDK::handleOpenURL(*url, sdk);
    }
  }

  std::shared_ptr<ShareCenter> center = ShareCenter::getInstance();
  std::vector<std::string> shown;
  std::vector<std::string> downloads;
  std::optional<Bytes> downloadAnswer;
  std::vector<Value> pageAnswers;
  int rewards = 0;
  ObserverToken pageToken = 0;
  ObserverToken rewardToken = 0;
};

TEST_F(ShareCenterTest, QQTitlesAreCutBySixtyFourCharactersAndPreviewsFitAHundredPoints) {
  struct Row {
    const char* name;
    std::string title;
    std::string sentTitle;
  };
  const std::vector<Row> rows = {
      {"64 characters, 128 bytes: whole", repeated("题", 64), repeated("题", 64)},
      {"65 characters: the first 63", repeated("题", 65), repeated("题", 63)},
      // The unit cut would fall inside the emoji: it goes one unit earlier.
      {"emoji at the cut", repeated("题", 62) + "😀" + repeated("题", 5), repeated("题", 62)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SocialShareStandIn::reset();
    UserShareObject object = payload(3);
    object.shareTitle = row.title;
    object.imageData = photoBytes();
    center->shareWithShareObject(object);
    ASSERT_EQ(QQApiInterface::sentRequests().size(), 1u);
    const auto& sent = *QQApiInterface::sentRequests()[0];
    EXPECT_FALSE(sent.toQZone);
    const auto* news = std::get_if<QQApiNewsObject>(&sent.content);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->title, row.sentTitle);
    EXPECT_EQ(news->url, object.shareUrl);
    EXPECT_TRUE(fitsPreview(news->previewImageData, 100));
  }
}

TEST_F(ShareCenterTest, QQWithoutAnAddressLinksTheLandingPageAndUsesTheIcon) {
  UserShareObject object = payload(6);
  object.shareUrl.clear();
  center->shareWithShareObject(object);
  // A picture without a text: the app's own description goes with it.
  object.shareText.clear();
  object.imageData = photoBytes();
  center->shareWithShareObject(object);
  ASSERT_EQ(QQApiInterface::sentRequests().size(), 2u);
  const auto& sent = *QQApiInterface::sentRequests()[0];
  EXPECT_TRUE(sent.toQZone);
  const auto* news = std::get_if<QQApiNewsObject>(&sent.content);
  ASSERT_NE(news, nullptr);
  EXPECT_EQ(news->url, server.baseUrl() + "/apps/qk/fenxiang?s=0_6_0&k=kelvo");
  EXPECT_EQ(news->description, "一起来做题");
  // The bundle icon as the preview.
  EXPECT_TRUE(UIImage::imageWithData(news->previewImageData) != nullptr);
  const auto* described = std::get_if<QQApiNewsObject>(&QQApiInterface::sentRequests()[1]->content);
  ASSERT_NE(described, nullptr);
  EXPECT_EQ(described->description.rfind("我发现了一款叫#Kelvo#的应用", 0), 0u);
}

TEST_F(ShareCenterTest, WeChatMessagesByWhatThePayloadHolds) {
  const Bytes photo = photoBytes();
  // With an address: a web page with a small thumbnail, scene by type.
  for (const auto& [type, scene] : {std::pair{0, 0}, std::pair{4, 1}}) {
    SocialShareStandIn::reset();
    UserShareObject object = payload(type);
    object.imageData = photo;
    center->shareWithShareObject(object);
    ASSERT_EQ(WXApi::sentRequests().size(), 1u);
    const auto& sent = *WXApi::sentRequests()[0];
    EXPECT_EQ(sent.scene, scene);
    EXPECT_FALSE(sent.bText);
    const auto* page = std::get_if<WXWebpageObject>(&sent.message.mediaObject);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->webpageUrl, object.shareUrl);
    EXPECT_EQ(sent.message.title, "标题");
    EXPECT_TRUE(fitsPreview(sent.message.thumbData, 100));
  }
  // A picture alone: the picture as PNG, a half-size thumbnail, no texts.
  SocialShareStandIn::reset();
  UserShareObject picture = payload(0);
  picture.shareUrl.clear();
  picture.imageData = photo;
  center->shareWithShareObject(picture);
  ASSERT_EQ(WXApi::sentRequests().size(), 1u);
  const auto& sent = *WXApi::sentRequests()[0];
  const auto* image = std::get_if<WXImageObject>(&sent.message.mediaObject);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(isPng(image->imageData));
  EXPECT_TRUE(sent.message.title.empty());
  EXPECT_TRUE(fitsPreview(sent.message.thumbData, 960));
  EXPECT_FALSE(fitsPreview(sent.message.thumbData, 959));
  // Text alone: the download page, titled with the text.
  SocialShareStandIn::reset();
  UserShareObject text = payload(0);
  text.shareUrl.clear();
  center->shareWithShareObject(text);
  ASSERT_EQ(WXApi::sentRequests().size(), 1u);
  const auto& plain = *WXApi::sentRequests()[0];
  const auto* download = std::get_if<WXWebpageObject>(&plain.message.mediaObject);
  ASSERT_NE(download, nullptr);
  EXPECT_EQ(download->webpageUrl, server.baseUrl() + "/appdownload/app_weixin_share");
  EXPECT_EQ(plain.message.title, "一起来做题");
}

TEST_F(ShareCenterTest, WeiboTakesTheTextUncutAndThePicture) {
  UserShareObject object = payload(1);
  object.shareText = repeated("长", 300);
  object.imageData = photoBytes();
  center->shareWithShareObject(object);
  ASSERT_EQ(WeiboSDK::sentRequests().size(), 1u);
  const auto sent = std::dynamic_pointer_cast<WBSendMessageToWeiboRequest>(WeiboSDK::sentRequests()[0]);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->message.text, object.shareText);
  ASSERT_TRUE(sent->message.imageObject.has_value());
  EXPECT_EQ(sent->message.imageObject->imageData, object.imageData);
}

TEST_F(ShareCenterTest, RefusedAndMissingTargetsAlertAndSendNothing) {
  struct Row {
    const char* name;
    std::int32_t type;
    std::function<void()> uninstall;
    std::optional<std::string> alert;
  };
  const std::vector<Row> rows = {
      {"no WeChat", 4, [] { WXApi::setWXAppInstalled(false); }, "alert 未安装微信/请先安装微信再分享哦/确定"},
      {"no Weibo", 1, [] { WeiboSDK::setWeiboAppInstalled(false); }, "alert 未安装手机微博/请先安装手机微博再分享哦/确定"},
      {"no QQ", 3, [] { QQApiInterface::setQQInstalled(false); }, "alert 未安装手机QQ/请先安装手机QQ再分享哦/确定"},
      {"Tencent Weibo", 2, [] {}, "alert 分享失败/不支持腾讯微博分享/确定"},
      {"SMS", 5, [] {}, "alert 不支持短信分享//确定"},
      {"type 7", 7, [] {}, std::nullopt},
      {"no type", -1, [] {}, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    shown.clear();
    row.uninstall();
    const std::size_t logged = loggedShares().size();
    const UserShareObject object = payload(row.type);
    center->shareWithShareObject(object);
    EXPECT_EQ(shown, row.alert ? std::vector<std::string>{*row.alert} : std::vector<std::string>{});
    // Logged for every type, the refused ones too.
    const Value shares = loggedShares();
    ASSERT_EQ(shares.size(), logged + 1);
    EXPECT_EQ(shares.back(), (Value{{"shareId", object.shareId}, {"shareKey", "q-77"}}));
    EXPECT_FALSE(SocialShareStandIn::hasPendingRequest());
    WXApi::setWXAppInstalled(true);
    WeiboSDK::setWeiboAppInstalled(true);
    QQApiInterface::setQQInstalled(true);
  }
  EXPECT_TRUE(WXApi::sentRequests().empty());
  EXPECT_TRUE(WeiboSDK::sentRequests().empty());
  EXPECT_TRUE(QQApiInterface::sentRequests().empty());
}

TEST_F(ShareCenterTest, QQSendCodesAlert) {
  struct Row {
    int code;
    std::vector<std::string> shown;
  };
  const std::vector<Row> rows = {
      {EQQAPIQQNOTINSTALLED, {"alert 未安装手机QQ/请先安装手机QQ再分享哦/确定"}},
      {EQQAPIAPPNOTREGISTED, {"alert 分享失败/App未注册/确定"}},
      {EQQAPISENDFAILD, {"alert 分享失败/发送失败/确定"}},
      {3, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    shown.clear();
    QQApiInterface::setSendResultCode(row.code);
    center->shareWithShareObject(payload(3));
    EXPECT_EQ(shown, row.shown);
  }
}

TEST_F(ShareCenterTest, ASuccessToastsRewardsAndOpensTheGateAFailureOnlyToasts) {
  server.route("GET", "/mobile/share.json", Reply::json(envelope(0)));
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setObject(Value{{"Days", center->getDaysFromFirst()}, {"TodayTimes", 4}}, ShareCenter::kShareQuestionsKey);
  EXPECT_FALSE(center->getIsQuestionOpen());

  center->shareWithShareObject(payload(3));
  answer(SocialShareOutcome::kFailure);
  EXPECT_EQ(shown, std::vector<std::string>{"toast QQ分享失败"});
  EXPECT_FALSE(center->getIsQuestionOpen());

  shown.clear();
  center->shareWithShareObject(payload(0));
  answer(SocialShareOutcome::kSuccess);
  ASSERT_TRUE(waitFor([&] { return rewards > 0; }));
  EXPECT_EQ(shown, (std::vector<std::string>{"toast 微信分享成功", "loading 获取分享奖励中...", "dismissed"}));
  EXPECT_EQ(server.requestsTo("/mobile/share.json").size(), 1u);
  EXPECT_TRUE(center->getIsQuestionOpen());
  EXPECT_TRUE(pageAnswers.empty()) << "no page asked";

  // A refused reward shows the server's word and posts nothing.
  shown.clear();
  server.route("GET", "/mobile/share.json", Reply::json(envelope(-3)));
  center->shareWithShareObject(payload(1));
  answer(SocialShareOutcome::kSuccess);
  ASSERT_TRUE(waitFor([&] { return shown.size() >= 4; }));
  EXPECT_EQ(shown.back(), "toast d");
  EXPECT_EQ(rewards, 1);
  defaults->removeObjectForKey(ShareCenter::kShareQuestionsKey);
}

TEST_F(ShareCenterTest, AQQAnswerOfAnotherTypeIsIgnored) {
  auto response = std::make_shared<SendMessageToQQResp>();
  response->type = 1;
  response->result = "0";
  SdkManager::sharedManager()->onResp(std::shared_ptr<QQBaseResp>(response));
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(server.requestsTo("/mobile/share.json").empty());
}

TEST_F(ShareCenterTest, APageHearsOnlyItsOwnShare) {
  server.route("GET", "/mobile/share.json", Reply::json(envelope(0)));
  // The page's share ends at the missing client: the page hears nothing,
  // and forgets its share.
  WXApi::setWXAppInstalled(false);
  center->shareWithParam(1, "op-1", "answer", payload(0));
  WXApi::setWXAppInstalled(true);
  center->shareWithShareObject(payload(4));
  answer(SocialShareOutcome::kSuccess);
  ASSERT_TRUE(waitFor([&] { return rewards > 0; }));
  EXPECT_TRUE(pageAnswers.empty());

  // A page's own share hears its outcome once.
  center->shareWithParam(16, "op-2", "answer", payload(4));
  answer(SocialShareOutcome::kCancel);
  ASSERT_EQ(pageAnswers.size(), 1u);
  EXPECT_EQ(pageAnswers[0], (Value{{ShareCenter::kShareParamKey, 16},
                                   {ShareCenter::kOperatorIdKey, "op-2"},
                                   {ShareCenter::kCallbackFuncKey, "answer"},
                                   {ShareCenter::kShareStatusKey, 1}}));
}

TEST_F(ShareCenterTest, APictureIsFetchedFirstAndAFailedFetchSendsNothing) {
  UserShareObject object = payload(3);
  object.imageUrl = server.baseUrl() + "/p.jpg";
  center->shareWithShareObject(object);
  EXPECT_EQ(downloads, std::vector<std::string>{object.imageUrl});
  EXPECT_EQ(shown, (std::vector<std::string>{"loading 正在分享...", "dismissed", "toast 加载分享图片失败"}));
  EXPECT_TRUE(QQApiInterface::sentRequests().empty());

  downloadAnswer = photoBytes();
  center->shareWithShareObject(object);
  ASSERT_EQ(QQApiInterface::sentRequests().size(), 1u);
  const auto* news = std::get_if<QQApiNewsObject>(&QQApiInterface::sentRequests()[0]->content);
  ASSERT_NE(news, nullptr);
  EXPECT_TRUE(fitsPreview(news->previewImageData, 100));
}

TEST_F(ShareCenterTest, APayloadWithNothingToShowIsDroppedSilently) {
  UserShareObject object = payload(0);
  object.shareText.clear();
  center->shareWithShareObject(object);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(WXApi::sentRequests().empty());
  EXPECT_TRUE(loggedShares().empty());
}

TEST_F(ShareCenterTest, APageLearnsWhichInstalledTargetsItMayUse) {
  WXApi::setWXAppInstalled(false);
  WeiboSDK::setWeiboAppInstalled(false);
  std::vector<Value> answers;
  auto token = NotificationCenter::defaultCenter()->addObserver(
      ShareCenter::kPreshareNotification, nullptr, [&](const Notification& n) { answers.push_back(n.userInfo()); });
  center->preshareWithParam(127, "op", "cb");
  NotificationCenter::defaultCenter()->removeObserver(token);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0][ShareCenter::kShareParamKey], 72);
}

TEST_F(ShareCenterTest, CountsTodaysQuestionsAndStartsAgainOnANewDay) {
  auto defaults = UserDefaults::standardUserDefaults();
  // The day numbers count from the first day the hub ran.
  ASSERT_TRUE(defaults->hasObjectForKey(ShareCenter::kFirstShareDateKey));
  const std::int64_t today = KXDateUtil::getDaysFromDate(defaults->doubleForKey(ShareCenter::kFirstShareDateKey));
  EXPECT_EQ(center->getDaysFromFirst(), today);

  defaults->setObject(Value{{"Days", today + 3}, {"TodayTimes", 4}}, ShareCenter::kShareQuestionsKey);
  EXPECT_EQ(center->getTodayAskTimes(), 0);
  center->askSuccess();
  EXPECT_EQ(defaults->objectForKey(ShareCenter::kShareQuestionsKey), (Value{{"Days", today}, {"TodayTimes", 1}}));
  center->askSuccess();
  center->askSuccess();
  EXPECT_EQ(center->getTodayAskTimes(), 3);
  center->askSuccess();
  EXPECT_FALSE(center->getIsQuestionOpen());
  center->askSuccess();
  EXPECT_TRUE(center->getIsQuestionOpen());
}

TEST_F(ShareCenterTest, AskingClosesAtTheFourthQuestionOfADayUnlessSharedToday) {
  auto defaults = UserDefaults::standardUserDefaults();
  const std::int64_t today = center->getDaysFromFirst();
  struct Row {
    const char* name;
    std::int64_t asked;
    Value sharedDay;  // null: nothing stored
    bool shared;
    bool open;
  };
  const std::vector<Row> rows = {
      {"three asked", 3, nullptr, false, true},
      {"four asked", 4, nullptr, false, false},
      {"five asked", 5, nullptr, false, true},
      {"four asked, shared today", 4, today, true, true},
      {"four asked, shared yesterday", 4, today - 1, false, false},
      {"four asked, a day that is no number", 4, "today", false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    defaults->setObject(Value{{"Days", today}, {"TodayTimes", row.asked}}, ShareCenter::kShareQuestionsKey);
    if (row.sharedDay.is_null()) {
      defaults->removeObjectForKey(ShareCenter::kOtherShareDateKey);
    } else {
      defaults->setObject(row.sharedDay, ShareCenter::kOtherShareDateKey);
    }
    EXPECT_EQ(center->getIsTodayShared(), row.shared);
    EXPECT_EQ(center->getIsQuestionOpen(), row.open);
  }
  // The settings' save, due at the end of the turn, runs with the test.
  testing::settleMainQueue(0);
}

// The screen that asked for an SMS sending, as the address-book tab is.
struct SmsAsker : ShareCenterSendSMSDelegate {
  void shareCenterSendSMSSuccess(ShareCenter&) override { heard.push_back("sent"); }
  void shareCenterSendSMSFailed(ShareCenter&) override { heard.push_back("failed"); }
  void shareCenterSendSMSCanceled(ShareCenter&) override { heard.push_back("cancelled"); }
  std::vector<std::string> heard;
};

class ShareCenterSms : public ShareCenterTest {
 protected:
  ShareCenterSms() {
    MFMessageComposeViewController::resetForTesting();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    center->setSendSMSDelegate(asker);
  }
  ~ShareCenterSms() override {
    if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
    window->setHidden(true);
    MFMessageComposeViewController::resetForTesting();
  }

  void send() {
    center->sendSMS("来做作业", {"13800000001", "13800000002"}, root);
    RunLoop::main().runFor(UIViewController::kPresentationDuration + 0.1);
  }
  void answerComposer(MessageComposeResult result) {
    ASSERT_TRUE(MFMessageComposeViewController::answerPendingComposer(result));
    RunLoop::main().runFor(UIViewController::kPresentationDuration + 0.1);
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
  std::shared_ptr<SmsAsker> asker = std::make_shared<SmsAsker>();
};

TEST_F(ShareCenterSms, APhoneThatCannotSendTextAlertsAndShowsNoComposer) {
  MFMessageComposeViewController::setCanSendText(false);
  send();
  EXPECT_EQ(shown, std::vector<std::string>{"alert 设备不支持短信发送。//好的"});
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_TRUE(asker->heard.empty());
}

TEST_F(ShareCenterSms, SentAndCancelledTellTheAskerAndCloseTheComposer) {
  for (const auto result : {MessageComposeResult::Sent, MessageComposeResult::Cancelled}) {
    SCOPED_TRACE(static_cast<int>(result));
    asker->heard.clear();
    send();
    auto composer = std::dynamic_pointer_cast<MFMessageComposeViewController>(root->presentedViewController());
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->body(), "来做作业");
    EXPECT_EQ(composer->recipients(), (std::vector<std::string>{"13800000001", "13800000002"}));
    answerComposer(result);
    EXPECT_EQ(asker->heard, std::vector<std::string>{result == MessageComposeResult::Sent ? "sent" : "cancelled"});
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(MFMessageComposeViewController::pendingComposer(), nullptr);
  }
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(MFMessageComposeViewController::composed().size(), 2u);
}

TEST_F(ShareCenterSms, AFailureAlertsAndLeavesTheComposerOpenForAnotherTry) {
  send();
  answerComposer(MessageComposeResult::Failed);
  EXPECT_EQ(shown, std::vector<std::string>{"alert 短信发送失败，请重试~//好的"});
  EXPECT_TRUE(asker->heard.empty());
  ASSERT_NE(root->presentedViewController(), nullptr);
  // The user tries again, and this time it goes.
  answerComposer(MessageComposeResult::Sent);
  EXPECT_EQ(asker->heard, std::vector<std::string>{"sent"});
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(ShareCenterSms, AnAskerThatWentAwayHearsNothingAndTheComposerStillCloses) {
  send();
  asker.reset();
  answerComposer(MessageComposeResult::Sent);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST(ShareCenterText, CutsByGb18030BytesToHalfTheLimitLessOne) {
  struct Row {
    const char* name;
    std::string text;
    std::int64_t limit;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"within", "abc", 128, "abc"},
      {"ASCII over", std::string(130, 'a'), 128, std::string(63, 'a')},
      {"512 keeps 255", repeated("字", 300), 512, repeated("字", 255)},
      {"empty", "", 128, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ShareCenter::getRightText(row.text, row.limit), row.expected);
  }
}

}  // namespace
}  // namespace kelvo
