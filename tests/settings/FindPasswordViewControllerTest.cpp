// Finding the password by phone, on the manual clock, against the loopback
// server.
#include "settings/screen/password/FindPasswordViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/common/CommonService.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/data/DataDigest.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIScreenProbe.h"
#include "settings/LoginFlowFixture.h"
#include "settings/screen/form/KeyboardFoldTap.h"
#include "settings/screen/login/LoginViewController.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

namespace keys = UserDefaultKeys;
using testing::Reply;

// Eleven digits. The bad-number test sends only ten of them, which the screen rejects.
constexpr const char* kPhone = "13800000000";

// Login-flow fixture with helpers for this screen. SMS requests are read back from the loopback
// server.
class FindPassword : public testing::LoginFlowFixture {
 protected:
  // The login screen, then this screen through "忘记密码".
  std::shared_ptr<FindPasswordViewController> open() {
    present();
    EXPECT_TRUE(UIScreenProbe::tapViewWithText("忘记密码"));
    settle();
    auto screen = top<FindPasswordViewController>();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // An SMS reply with the given resultCode and a fixed detail text. Code 0 counts as sent, -11
  // brings up the image captcha popup, and -3 shows the detail as the alert title.
  static Reply smsReply(long long code) {
    return Reply::json({{"result", {{"resultCode", {{"code", code}, {"detail", "发送太频繁"}}}}}});
  }
  // The button's normal-state title, empty when it has none.
  std::string codeTitle(const std::shared_ptr<FindPasswordViewController>& screen) const {
    return screen->buttonSMSCaptcha()->titleForState(UIControlStateNormal).value_or("");
  }
  // Free means touchable and showing the idle title; a countdown title or locked interaction makes
  // it false.
  bool codeButtonFree(const std::shared_ptr<FindPasswordViewController>& screen) const {
    return screen->buttonSMSCaptcha()->isUserInteractionEnabled() && codeTitle(screen) == "获取验证码";
  }
  // The image captcha of each SMS request, "-" for none.
  std::vector<std::string> sentCaptchas() const {
    std::vector<std::string> captchas;
    for (const auto& request : server.requestsTo("/mobile/phoneCaptcha.json")) {
      captchas.push_back(request.queryParam("captcha").value_or("-"));
    }
    return captchas;
  }
  // Puts kPhone in the phone field and taps the code button; the tap must land for the test to go
  // on.
  void askForCode(const std::shared_ptr<FindPasswordViewController>& screen) {
    replaceText(*screen->textFieldPhoneNum(), kPhone);
    ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSMSCaptcha()));
  }
  // Until `count` requests were sent and the last reply was handled (the
  // screen stops being the SMS delegate either way).
  bool waitForSmsRequests(std::size_t count) {
    return waitFor([&] {
      return server.requestsTo("/mobile/phoneCaptcha.json").size() >= count &&
             CommonService::getInstance()->sendSMSCaptchaDelegate() == nullptr;
    });
  }
};

// Opening logs event 1802 with label 1802. A tap starts the countdown at 60 at once, before the
// reply. Each second of clock takes one off and a tap during the lock sends nothing: after 1 + 58
// seconds the title reads 1, and one more second frees the button.
TEST_F(FindPassword, TheCodeButtonCountsDownFromSixtyAndIsFreeAtZero) {
  server.route("GET", "/mobile/phoneCaptcha.json", smsReply(0));
  auto screen = open();
  std::vector<std::string> events;
  // Events are flattened to "id/label" so they can be searched as strings.
  for (const auto& e : KXUMSAgent::getInstance()->events()) events.push_back(e.eventId + "/" + e.label);
  EXPECT_NE(std::find(events.begin(), events.end(), "1802/1802"), events.end());

  askForCode(screen);
  EXPECT_EQ(codeTitle(screen), "60秒");
  EXPECT_FALSE(screen->buttonSMSCaptcha()->isUserInteractionEnabled());
  ASSERT_TRUE(waitForSmsRequests(1));
  // The request carries the phone that was typed.
  EXPECT_EQ(server.requestsTo("/mobile/phoneCaptcha.json")[0].queryParam("phoneNumber"), kPhone);
  RunLoop::main().advance(1);
  EXPECT_EQ(codeTitle(screen), "59秒");
  // Locked, it takes no taps.
  UIEventSimulator::tapView(screen->buttonSMSCaptcha());
  RunLoop::main().advance(58);
  EXPECT_EQ(codeTitle(screen), "1秒");
  // Still one request: the tap during the countdown was ignored.
  EXPECT_EQ(server.requestsTo("/mobile/phoneCaptcha.json").size(), 1u);
  RunLoop::main().advance(1);
  EXPECT_TRUE(codeButtonFree(screen));
}

// Ten digits fail the phone check, which alerts, leaves the button free and sends nothing.
TEST_F(FindPassword, ABadPhoneNumberAlertsAndSendsNothing) {
  auto screen = open();
  replaceText(*screen->textFieldPhoneNum(), "1380000000");
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSMSCaptcha()));
  EXPECT_EQ(alertTitle(), "请输入正确格式的手机号码哦~");
  EXPECT_TRUE(codeButtonFree(screen));
  EXPECT_TRUE(server.requestsTo("/mobile/phoneCaptcha.json").empty());
}

// Replies in order: -11, then 0, then 0. The answer typed in the popup goes only with the second
// request, so the captchas read -, 7k2x, -.
TEST_F(FindPassword, AnImageCaptchaGoesWithTheNextRequestOnly) {
  server.route("GET", "/mobile/phoneCaptcha.json", std::vector<Reply>{smsReply(-11), smsReply(0), smsReply(0)});
  // The picture route answers with text under an image type; nothing below depends on the picture.
  server.route("GET", "/mobile/captcha4SMSMsg.json", Reply::text("not a picture", "image/png"));
  auto screen = open();
  askForCode(screen);
  ASSERT_TRUE(waitForSmsRequests(1));
  // Refused with -11: the button is free at once and the popup comes up.
  EXPECT_TRUE(codeButtonFree(screen));
  // The popup is attached to the screen's own view, and no alert comes with -11.
  auto popup = screen->captchaView();
  EXPECT_EQ(popup->superview(), screen->view());
  EXPECT_EQ(alertTitle(), "");
  // After the slide-in the popup's field has the keyboard.
  settle(CaptchaView::kAnimationSeconds);
  EXPECT_TRUE(popup->captchaTextField()->isFirstResponder());
  // The popup has the keyboard: the screen's tap stays off.
  EXPECT_FALSE(screen->keyboardTap()->isEnabled());

  popup->captchaTextField()->insertText("7k2x");
  ASSERT_TRUE(UIEventSimulator::tapView(popup->buttonSure()));
  // Confirming the popup restarts the countdown at once, before the second reply.
  EXPECT_EQ(codeTitle(screen), "60秒");
  ASSERT_TRUE(waitForSmsRequests(2));
  // Sixty seconds run the countdown out, so the button takes the third tap.
  settle(60);
  ASSERT_TRUE(codeButtonFree(screen));
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSMSCaptcha()));
  ASSERT_TRUE(waitForSmsRequests(3));
  EXPECT_EQ(sentCaptchas(), (std::vector<std::string>{"-", "7k2x", "-"}));
}

// Replies in order: -11, then -3. Cancelling the popup frees the button and detaches the popup,
// and the screen's keyboard tap comes back on once one of its fields has the keyboard.
TEST_F(FindPassword, CancellingTheImageCaptchaFreesTheButtonAndOtherRefusalsAlert) {
  server.route("GET", "/mobile/phoneCaptcha.json", std::vector<Reply>{smsReply(-11), smsReply(-3)});
  auto screen = open();
  askForCode(screen);
  ASSERT_TRUE(waitForSmsRequests(1));
  settle(CaptchaView::kAnimationSeconds);
  ASSERT_TRUE(UIEventSimulator::tapView(screen->captchaView()->buttonCancel()));
  settle();
  EXPECT_TRUE(codeButtonFree(screen));
  EXPECT_EQ(screen->captchaView()->superview(), nullptr);
  // The screen's keyboard handling is back.
  ASSERT_TRUE(screen->textFieldPhoneNum()->becomeFirstResponder());
  EXPECT_TRUE(screen->keyboardTap()->isEnabled());

  // The second request gets -3, which alerts with the reply's detail and leaves the button free.
  // Neither request carried a captcha.
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSMSCaptcha()));
  ASSERT_TRUE(waitForSmsRequests(2));
  EXPECT_EQ(alertTitle(), "发送太频繁");
  EXPECT_TRUE(codeButtonFree(screen));
  EXPECT_EQ(sentCaptchas(), (std::vector<std::string>{"-", "-"}));
}

// The first failing check decides the alert. Row 1 fails all three and gets the phone alert. Row 2
// has a good phone and gets the code alert although its password also fails. Rows 3 and 4 reach
// the password check, with "abc12" too short and "abc12!" holding a symbol.
TEST_F(FindPassword, CommitChecksPhoneThenCodeThenPassword) {
  struct Row {
    const char* name;
    const char* phone;
    const char* code;
    const char* password;
    const char* alert;
  };
  const Row rows[] = {
      {"all three wrong", "123", "12", "a b", "请输入正确格式的手机号码哦~"},
      {"code and password wrong", kPhone, "12345a", "abc", "请输入您收到的6位数字验证码"},
      {"password too short", kPhone, "123456", "abc12", "密码只能包含字母和数字，长度6至16位哦~"},
      {"password with a symbol", kPhone, "123456", "abc12!", "密码只能包含字母和数字，长度6至16位哦~"},
  };
  auto screen = open();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    replaceText(*screen->textFieldPhoneNum(), row.phone);
    replaceText(*screen->textFieldSMSCaptcha(), row.code);
    replaceText(*screen->textFieldPassword(), row.password);
    ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonCommit()));
    EXPECT_EQ(alertTitle(), row.alert);
    // Exactly one alert per tap, so the checks after the first failure raise none; closing it
    // keeps the next row's count at one.
    EXPECT_EQ(KXAlertViewManager::shareManager()->alertViewsStack().size(), 1u);
    closeAlerts();
  }
  EXPECT_TRUE(server.requestsTo("/mobile/phoneNumberFindPwd.json").empty());
}

TEST_F(FindPassword, SuccessRecordsThePhoneAndTheCompletionLoginClosesTheFlow) {
  storeOrdinary(kAccount, kDigest);
  storeQuick("90000000002", "quick-digest");
  // Both records make the flow open on the account choice; this test starts
  // on the login screen instead.
  UserDefaults::standardUserDefaults()->removeObjectForKey(keys::kLoginUserAutoID);
  server.route("POST", "/mobile/phoneNumberFindPwd.json", Reply::json(envelope(0)));
  routeLogin();
  routeMyInfo();
  auto screen = open();
  // The quick record is stored again after opening, so the test sees the success remove it.
  storeQuick("90000000002", "quick-digest");
  replaceText(*screen->textFieldPhoneNum(), kPhone);
  replaceText(*screen->textFieldSMSCaptcha(), "123456");
  replaceText(*screen->textFieldPassword(), "newpass1");
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonCommit()));
  // The loading view is up while the reset request is in flight.
  EXPECT_NE(KXLoadingViewManager::shareManager()->keyLoadingView(), nullptr);
  ASSERT_TRUE(waitForReply());
  settle();

  // The screen sends and stores the MD5 of the new password, never its text.
  const std::string digest = DataDigest::md5(std::string_view("newpass1"));
  auto sent = server.requestsTo("/mobile/phoneNumberFindPwd.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("phoneNumber"), kPhone);
  EXPECT_EQ(sent[0].formField("newPwd"), digest);
  EXPECT_EQ(sent[0].formField("captcha"), "123456");
  EXPECT_EQ(stored(keys::kLoginUserID), kPhone);
  EXPECT_EQ(stored(keys::kLoginUserPwKey), digest);
  // Both quick-login keys are gone after success, whatever was stored before.
  EXPECT_EQ(stored(keys::kLoginUserAutoID), "<absent>");
  EXPECT_EQ(stored(keys::kLoginUserAutoPwKey), "<absent>");
  // The binding-phone reminder key is also removed.
  EXPECT_FALSE(UserDefaults::standardUserDefaults()->hasObjectForKey(keys::kUserRemindedBindingPhone));
  EXPECT_TRUE(UIScreenProbe::isVisible(screen->viewCompleted()));

  // The completion button logs in with the same phone and digest. One login request must go out,
  // and the whole flow must close.
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonCompleted()));
  ASSERT_TRUE(waitForReply());
  settle();
  auto login = server.requestsTo("/mobile/login.json");
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].formField("account"), kPhone);
  EXPECT_EQ(login[0].formField("pwd"), digest);
  EXPECT_FALSE(flowIsOpen());
}

// Going back from the completion view leads to the login screen with the phone filled in.
TEST_F(FindPassword, BackAfterSuccessShowsThePhoneAndTheMarker) {
  server.route("POST", "/mobile/phoneNumberFindPwd.json", Reply::json(envelope(0)));
  auto screen = open();
  replaceText(*screen->textFieldPhoneNum(), kPhone);
  replaceText(*screen->textFieldSMSCaptcha(), "123456");
  replaceText(*screen->textFieldPassword(), "newpass1");
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonCommit()));
  ASSERT_TRUE(waitForReply());
  settle();
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("返回"));
  settle();
  auto login = top<LoginViewController>();
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->textFieldUserID()->text(), kPhone);
  // The password field holds the eight-star marker, not the password.
  EXPECT_EQ(login->textFieldPassword()->text(), "********");
}

// Code 5 with a detail text: the detail becomes the alert and the completion view stays hidden.
TEST_F(FindPassword, ARefusedResetAlertsAndStoresNothing) {
  storeOrdinary(kAccount, kDigest);
  server.route("POST", "/mobile/phoneNumberFindPwd.json",
               Reply::json({{"result", {{"resultCode", {{"code", 5}, {"detail", "验证码错误"}}}}}}));
  auto screen = open();
  replaceText(*screen->textFieldPhoneNum(), kPhone);
  replaceText(*screen->textFieldSMSCaptcha(), "123456");
  replaceText(*screen->textFieldPassword(), "newpass1");
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonCommit()));
  ASSERT_TRUE(waitForReply());
  settle();
  EXPECT_EQ(alertTitle(), "验证码错误");
  // The account stored before the refusal is left as it was.
  EXPECT_EQ(stored(keys::kLoginUserID), kAccount);
  EXPECT_FALSE(UIScreenProbe::isVisible(screen->viewCompleted()));
}

}  // namespace
}  // namespace kelvo
