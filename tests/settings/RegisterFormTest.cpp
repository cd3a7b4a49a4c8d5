// The older phone registration form, opened by its class name inside the
// login flow, on the manual clock against the loopback server.
#include "settings/screen/register/RegisterViewController.h"

#include <gtest/gtest.h>

#include <string>

#include "account/common/CommonService.h"
#include "foundation/data/DataDigest.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreenProbe.h"
#include "settings/LoginFlowFixture.h"
#include "shell/base/ScreenTable.h"
#include "support/FixtureFileReply.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

namespace keys = UserDefaultKeys;
using testing::Reply;

constexpr const char* kPhone = "13800000000";
constexpr const char* kCodePath = "/mobile/phoneCaptcha.json";
constexpr const char* kRegPath = "/mobile/phoneNumberReg.json";

class RegisterForm : public testing::LoginFlowFixture {
 protected:
  // Runs before LoginFlowFixture's destructor, so the alerts and the presented flow are gone and
  // the heartbeat timer is stopped before the base fixture cleans up; the result of settleNetwork
  // is checked, and two more seconds of settling let the remaining animations finish.
  ~RegisterForm() override {
    closeAlerts();
    if (flowIsOpen()) root->dismissViewControllerAnimated(false);
    HeartBeatTimer::getInstance()->stopTimer();
    EXPECT_TRUE(testing::settleNetwork());
    settle(2);
  }
  // The login flow, then the form pushed by its registered name.
  std::shared_ptr<RegisterViewController> open() {
    present();
    // ScreenTable::create builds the screen from its registered name; if that name yields some
    // other type, the cast gives null, the EXPECT reports it and the push is skipped.
    auto screen = std::dynamic_pointer_cast<RegisterViewController>(ScreenTable::create(RegisterViewController::kName));
    EXPECT_NE(screen, nullptr);
    if (screen) flow->pushViewController(screen, false);
    // Lets the push complete, so the tests can read the screen's subviews right away.
    settle();
    return screen;
  }
  // value_or turns an unset normal-state title into an empty string, so callers compare strings
  // rather than an empty optional.
  static std::string codeTitle(const std::shared_ptr<RegisterViewController>& screen) {
    return screen->buttonSMSCaptcha()->titleForState(UIControlStateNormal).value_or("");
  }
  // Builds the envelope that the code endpoint answers with; tests change only the result code,
  // and the detail text stays fixed.
  static Reply codeReply(long long code) {
    return Reply::json({{"result", {{"resultCode", {{"code", code}, {"detail", "发送太频繁"}}}}}});
  }
  // Waits until the server has seen count requests and CommonService has cleared its SMS delegate,
  // which this helper takes as the sign that the reply was handled and not only that the request
  // was sent.
  bool waitForCodeRequests(std::size_t count) {
    return waitFor([&] {
      return server.requestsTo(kCodePath).size() >= count &&
             CommonService::getInstance()->sendSMSCaptchaDelegate() == nullptr;
    });
  }
  // Fills all three fields, so each commit tap is judged on a complete form.
  static void fill(const std::shared_ptr<RegisterViewController>& screen, const char* code, const char* password) {
    replaceText(*screen->textFieldPhoneNum(), kPhone);
    replaceText(*screen->textFieldSMSCaptcha(), code);
    replaceText(*screen->textFieldPassword(), password);
  }
};

TEST_F(RegisterForm, TheCodeButtonCountsSixtySecondsThenOffersAnotherCode) {
  server.route("GET", kCodePath, codeReply(0));
  auto screen = open();
  replaceText(*screen->textFieldPhoneNum(), kPhone);
  // The countdown starts on the tap itself, before any reply arrives, and the button stops taking
  // touches meanwhile.
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSMSCaptcha()));
  EXPECT_EQ(codeTitle(screen), "60秒");
  EXPECT_FALSE(screen->buttonSMSCaptcha()->isUserInteractionEnabled());
  ASSERT_TRUE(waitForCodeRequests(1));
  // The older service asks without the registration flag.
  EXPECT_EQ(server.requestsTo(kCodePath)[0].queryParam("forRegiest"), std::nullopt);
  // On the manual clock, 59 seconds take the title from 60 down to 1, and the 60th second brings
  // back the idle title and re-enables the button.
  RunLoop::main().advance(59);
  EXPECT_EQ(codeTitle(screen), "1秒");
  RunLoop::main().advance(1);
  EXPECT_EQ(codeTitle(screen), "获取验证码");
  EXPECT_TRUE(screen->buttonSMSCaptcha()->isUserInteractionEnabled());
}

TEST_F(RegisterForm, AnImageCaptchaRequestOpensThePopupAndItsTextLocksTheButtonAgain) {
  // Replies are served in order: the checks below treat the first (-11) as the one that opens the
  // captcha popup, and the second (0) answers the retry.
  server.route("GET", kCodePath, std::vector<Reply>{codeReply(-11), codeReply(0)});
  // The picture endpoint returns a fixture PNG, so the popup's image view has an image to show.
  server.route("GET", "/mobile/captcha4SMSMsg.json", testing::fixtureFileReply("quality/tiny.png", "image/png"));
  auto screen = open();
  replaceText(*screen->textFieldPhoneNum(), kPhone);
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSMSCaptcha()));
  ASSERT_TRUE(waitForCodeRequests(1));
  // Handling the first reply ends the countdown.
  EXPECT_EQ(codeTitle(screen), "获取验证码");
  auto popup = screen->captchaView();
  EXPECT_EQ(popup->superview(), screen->view());
  // Lets the popup's show animation finish before the test waits for its image.
  settle(CaptchaView::kAnimationSeconds);
  ASSERT_TRUE(waitFor([&] { return popup->captchaImageView()->image() != nullptr; }));
  popup->captchaTextField()->insertText("7k2x");
  ASSERT_TRUE(UIEventSimulator::tapView(popup->buttonSure()));
  // Confirming the typed text starts a new 60-second countdown at once, and the second request
  // carries that text as its captcha.
  EXPECT_EQ(codeTitle(screen), "60秒");
  ASSERT_TRUE(waitForCodeRequests(2));
  EXPECT_EQ(server.requestsTo(kCodePath)[1].queryParam("captcha"), "7k2x");
}

TEST_F(RegisterForm, ChecksPhoneThenCodeThenPassword) {
  auto screen = open();
  // A 5-digit code is reported before the 3-character password, which shows that the code is
  // checked first.
  fill(screen, "12345", "abc");
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonCommit()));
  EXPECT_EQ(alertTitle(), "请输入您收到的6位数字验证码");
  closeAlerts();
  fill(screen, "123456", "abc12");
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonCommit()));
  EXPECT_EQ(alertTitle(), "密码只能包含字母和数字，长度6至16位哦~");
  closeAlerts();
  // A lone typed space is refused, while a longer insertion that contains a space is kept, so the
  // field ends up as "abc12a b".
  type(*screen->textFieldPassword(), " ");
  EXPECT_EQ(screen->textFieldPassword()->text(), "abc12");
  type(*screen->textFieldPassword(), "a b");
  EXPECT_EQ(screen->textFieldPassword()->text(), "abc12a b");
  // Neither failed check sent a registration request.
  EXPECT_TRUE(testing::settleNetwork());
  EXPECT_TRUE(server.requestsTo(kRegPath).empty());
}

TEST_F(RegisterForm, SuccessStoresTheAssignedNumberAndAFailedLoginKeepsTheCompletionView) {
  storeQuick("90000000002", "quick-digest");
  UserDefaults::standardUserDefaults()->removeObjectForKey(keys::kLoginUserAutoID);
  // The reply gives the account as a JSON integer; the stored user ID and the completion text use
  // its decimal string.
  server.route("POST", kRegPath, Reply::json(envelope(0, {{"talletId", 90012345679LL}})));
  routeLogin(3);
  auto screen = open();
  // Called again after open(), so the stored values are in place at the moment of the commit tap
  // and not only before the flow opened.
  storeQuick("90000000002", "quick-digest");
  fill(screen, "123456", "AbC123");
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonCommit()));
  ASSERT_TRUE(waitForReply());
  settle();

  // The form sends and stores the MD5 digest of the password, not the password itself.
  const std::string digest = DataDigest::md5(std::string_view("AbC123"));
  auto sent = server.requestsTo(kRegPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("phoneNumber"), kPhone);
  EXPECT_EQ(sent[0].formField("pwd"), digest);
  EXPECT_EQ(stored(keys::kLoginUserID), "90012345679");
  EXPECT_EQ(stored(keys::kLoginUserPwKey), digest);
  // The digest is lowercase hex, so it equals the stored and sent values only in that case.
  EXPECT_EQ(digest.find_first_of("ABCDEF"), std::string::npos);
  EXPECT_EQ(stored(keys::kLoginUserAutoID), "<absent>");
  EXPECT_EQ(stored(keys::kLoginUserAutoPwKey), "<absent>");
  // After success the controller's own view is the completion view.
  EXPECT_EQ(screen->view(), screen->viewCompleted());
  EXPECT_TRUE(UIScreenProbe::isVisible(screen->viewCompleted()));
  EXPECT_EQ(screen->labelComplete()->text(),
            "注册成功，您的Tallet号为：90012345679\n现在您可以使用Tallet号或手机号进行登录。");

  // The completion button logs in with the new account number rather than the phone number.
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonCompleted()));
  ASSERT_TRUE(waitForReply());
  settle();
  EXPECT_EQ(server.requestsTo("/mobile/login.json").at(0).formField("account"), "90012345679");
  // The failed login shows an alert and leaves both the flow and the completion view in place.
  EXPECT_EQ(alertTitle(), "d");
  EXPECT_TRUE(flowIsOpen());
  EXPECT_TRUE(UIScreenProbe::isVisible(screen->viewCompleted()));
}

}  // namespace
}  // namespace kelvo
