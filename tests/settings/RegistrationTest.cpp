// Registration: the input rules of the two pages, the phone page's SMS wait
// on the manual clock, the account page's captcha picture, the container's
// tabs and its login of a registered account, the agreement notice and
// page, all against the loopback server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/model/UserStatus.h"
#include "account/register/RegisterUserObject.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/data/DataDigest.h"
#include "foundation/style/ColorStyle.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreenProbe.h"
#include "web/WebViewManager.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXToast.h"
#include "settings/LoginFlowFixture.h"
#include "settings/screen/agreement/UserAgreementSetting.h"
#include "settings/screen/agreement/UserAgreementViewController.h"
#include "settings/screen/login/LoginViewController.h"
#include "settings/screen/register/NormalRegisterViewController.h"
#include "settings/screen/register/PhoneRegisterVertify.h"
#include "settings/screen/register/PhoneRegisterViewController.h"
#include "settings/screen/register/TalletRegisterVertify.h"
#include "settings/screen/register/TalletRegisterViewController.h"
#include "support/FixtureFileReply.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::Reply;

constexpr const char* kPhone = "13800000000";
constexpr const char* kNewAccount = "90012345679";
constexpr const char* kCodePath = "/mobile/phoneCaptcha.json";
constexpr const char* kPhoneRegPath = "/mobile/phoneNumberReg.json";
// The account page registers at this path and fetches its picture from kPicturePath; the phone
// page uses the two paths above.
constexpr const char* kTalletRegPath = "/mobile/zhuce.json";
constexpr const char* kPicturePath = "/captcha4m.json";

// A standalone field with preset text that belongs to no screen, so the verifiers can be tested
// apart from the UI.
std::shared_ptr<UITextField> fieldWith(const std::string& text) {
  auto field = UITextField::create(CGRectMake(0, 0, 100, 30));
  field->setText(text);
  return field;
}

TEST(RegisterRules, PhonePageChecksPhoneCodePasswordNicknameInOrder) {
  struct Row {
    const char* name;
    const char* phone;
    const char* code;
    const char* password;
    const char* nickname;
    // 0 when every rule passes, otherwise the first failing rule in check order: 1 for phone, 2
    // for code, 3 for password, 4 for nickname.
    int expected;
  };
  // Nicknames are counted in bytes, two per Chinese character: seven characters (14) pass, while
  // eight (16) and three letters (3) fail, which gives a window of 4 to 14; when all fields are
  // empty the phone fails first.
  const Row rows[] = {
      {"two Chinese characters (4 bytes)", kPhone, "123456", "abc123", "小明", 0},
      {"seven Chinese characters (14 bytes)", kPhone, "123456", "abc123", "一二三四五六七", 0},
      {"eight Chinese characters (16 bytes)", kPhone, "123456", "abc123", "一二三四五六七八", 4},
      {"three letters", kPhone, "123456", "abc123", "abc", 4},
      {"ten-digit number", "1380000000", "123456", "abc123", "小明", 1},
      {"a 5-digit code before a bad password", kPhone, "12345", "abc", "x", 2},
      {"a bad password before a bad nickname", kPhone, "123456", "abc12", "x", 3},
      {"all empty", "", "", "", "", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto phone = fieldWith(row.phone), code = fieldWith(row.code), password = fieldWith(row.password),
         nickname = fieldWith(row.nickname);
    // Each row gets a fresh verifier, so no state carries over from one row to the next.
    PhoneRegisterVertify vertify;
    vertify.phoneNumberTextField = phone;
    vertify.captchaTextField = code;
    vertify.passwordTextField = password;
    vertify.usernameTextField = nickname;
    EXPECT_EQ(vertify.isLegalInput(), row.expected);
  }
}

class RegisterScreens : public testing::LoginFlowFixture {
 protected:
  // Toasts and the animations they start run out before the fixture checks
  // what is left.
  ~RegisterScreens() override {
    // The fixture drops its own reference first, so the pages can be freed once the flow is
    // dismissed.
    container.reset();
    closeAlerts();
    if (flowIsOpen()) root->dismissViewControllerAnimated(false);
    HeartBeatTimer::getInstance()->stopTimer();
    EXPECT_TRUE(testing::settleNetwork());
    settle(KXToast::kLongVisibleSeconds + 1);
  }
  static Reply pngReply() { return testing::fixtureFileReply("quality/tiny.png", "image/png"); }

  // The login screen, then the registration screen through "注册账号".
  std::shared_ptr<NormalRegisterViewController> open() {
    // The registration screen is reached through the login screen's link, as a user would reach
    // it; top() then picks up the screen pushed on top.
    present();
    EXPECT_TRUE(UIScreenProbe::tapViewWithText("注册账号"));
    settle();
    container = top<NormalRegisterViewController>();
    EXPECT_NE(container, nullptr);
    return container;
  }
  // Pages are read through the container each time, so these helpers work only after open() has
  // set it.
  std::shared_ptr<PhoneRegisterViewController> phonePage() const { return container->phoneRegisterViewController(); }
  std::shared_ptr<TalletRegisterViewController> talletPage() const {
    return container->talletRegisterViewController();
  }
  static Reply codeReply(long long code) {
    return Reply::json({{"result", {{"resultCode", {{"code", code}, {"detail", "发送太频繁"}}}}}});
  }
  // std::stoll turns the account string into the integer talletId, so kNewAccount is sent as
  // 90012345679.
  static Reply registered(const char* account) {
    return Reply::json(envelope(0, {{"talletId", std::stoll(account)}}));
  }
  // A refusal with code 7; the tests read the detail text back from a toast.
  static Reply refused(const char* detail) {
    return Reply::json({{"result", {{"resultCode", {{"code", 7}, {"detail", detail}}}}}});
  }
  // Reads the disabled-state title, because the countdown runs while the button is disabled.
  std::string waitTitle() const {
    return phonePage()->getCaptchaButton()->titleForState(UIControlStateDisabled).value_or("");
  }
  bool codeButtonReady() const { return phonePage()->getCaptchaButton()->isEnabled(); }
  // An ASSERT failing inside this void helper returns only from the helper, and the calling test
  // carries on.
  void askForCode(const char* phone = kPhone) {
    replaceText(*phonePage()->phoneNumberTextField(), phone);
    ASSERT_TRUE(UIEventSimulator::tapView(phonePage()->getCaptchaButton()));
  }
  bool waitForRequests(const char* path, std::size_t count) {
    return waitFor([&] { return server.requestsTo(path).size() >= count; });
  }
  // The reply of the latest code request handled.
  bool waitForCodeReply(std::size_t count) {
    // After the request is seen, a short settle lets the reply be delivered and handled on the
    // main loop.
    if (!waitForRequests(kCodePath, count)) return false;
    settle(0.05);
    return true;
  }
  void fillPhoneForm(const char* code, const char* password, const char* nickname) {
    auto page = phonePage();
    replaceText(*page->phoneNumberTextField(), kPhone);
    replaceText(*page->captchaTextField(), code);
    replaceText(*page->passwordTextField(), password);
    replaceText(*page->usernameTextField(), nickname);
  }
  void fillTalletForm(const char* password, const char* repeat, const char* nickname, const char* captcha) {
    auto page = talletPage();
    replaceText(*page->passwordTextField(), password);
    replaceText(*page->repasswordTextField(), repeat);
    replaceText(*page->usernameTextField(), nickname);
    replaceText(*page->captchaTextField(), captcha);
  }
  // Tag 100 selects the phone page (page 0) and tag 101 the account page (page 1); settling past
  // kBarSeconds lets the bar animation finish.
  void showTab(std::int64_t tag) {
    ASSERT_TRUE(UIEventSimulator::tapView(container->tabButton(tag)));
    settle(NormalRegisterViewController::kBarSeconds + 0.05);
  }
  // True only when a visible view shows the text; a view that is hidden or absent counts as not
  // shown.
  static bool toastShows(const std::string& text) {
    auto view = UIScreenProbe::findViewWithText(text);
    return view && UIScreenProbe::isVisible(view);
  }

  // Set by open() and released first in the destructor.
  std::shared_ptr<NormalRegisterViewController> container;
};

TEST_F(RegisterScreens, TheContainerOpensOnThePhonePageAndLogsItsEvent) {
  open();
  EXPECT_EQ(container->currentPage(), 0u);
  EXPECT_FALSE(phonePage()->view()->isHidden());
  EXPECT_TRUE(talletPage()->view()->isHidden());
  // The selected tab's title is drawn in the highlight colour and the other tab in the normal
  // colour.
  EXPECT_EQ(container->tabButton(100)->titleColorForState(UIControlStateNormal), ColorStyle::inviteTabHighlightColor());
  EXPECT_EQ(container->tabButton(101)->titleColorForState(UIControlStateNormal), ColorStyle::inviteTabNormalColor());
  EXPECT_TRUE(container->swipingView()->isUserInteractionEnabled());
  // The account page fetches no picture while only the phone page has been shown.
  EXPECT_TRUE(server.requestsTo(kPicturePath).empty());
  int logged = 0;
  // Opening must log the event with id and label 1806 exactly once.
  for (const auto& e : KXUMSAgent::getInstance()->events()) logged += e.eventId == "1806" && e.label == "1806";
  EXPECT_EQ(logged, 1);
}

TEST_F(RegisterScreens, TheCodeWaitStartsAtOnceAndCountsDownOnTheClock) {
  server.route("GET", kCodePath, codeReply(0));
  open();
  askForCode();
  // The wait begins at the tap, before any reply arrives.
  EXPECT_FALSE(codeButtonReady());
  EXPECT_EQ(waitTitle(), "(60) 请稍候");
  ASSERT_TRUE(waitForCodeReply(1));
  auto sent = server.requestsTo(kCodePath);
  EXPECT_EQ(sent[0].queryParam("phoneNumber"), kPhone);
  // The phone page's first request carries forRegiest=1 and no captcha.
  EXPECT_EQ(sent[0].queryParam("forRegiest"), "1");
  EXPECT_EQ(sent[0].queryParam("captcha"), std::nullopt);
  RunLoop::main().advance(1);
  EXPECT_EQ(waitTitle(), "(59) 请稍候");
  // After 59 seconds the title reads (1) and the button is still disabled; the 60th second
  // re-enables it and ends the waiting state.
  RunLoop::main().advance(58);
  EXPECT_EQ(waitTitle(), "(1) 请稍候");
  EXPECT_FALSE(codeButtonReady());
  RunLoop::main().advance(1);
  EXPECT_TRUE(codeButtonReady());
  EXPECT_FALSE(phonePage()->isWaiting());
}

TEST_F(RegisterScreens, ATenDigitNumberAlertsAndStartsNoWait) {
  open();
  // The number's format is checked before any request is made, so this tap starts neither a wait
  // nor a request.
  askForCode("1380000000");
  EXPECT_EQ(alertTitle(), "请输入正确格式的手机号码哦~");
  EXPECT_TRUE(codeButtonReady());
  EXPECT_FALSE(phonePage()->isWaiting());
  settle(0.2);
  EXPECT_TRUE(server.requestsTo(kCodePath).empty());
}

TEST_F(RegisterScreens, AnImageCaptchaRequestEndsTheWaitAndTheTypedTextGoesWithTheNextRequest) {
  server.route("GET", kCodePath, std::vector<Reply>{codeReply(-11), codeReply(0)});
  server.route("GET", "/mobile/captcha4SMSMsg.json", pngReply());
  open();
  askForCode();
  auto popup = phonePage()->captchaView();
  // The popup is added only once the first reply has been handled, so the test waits for it to
  // appear.
  ASSERT_TRUE(waitFor([&] { return popup->superview() != nullptr; }));
  // That reply also ended the wait, so the button is ready again behind the popup.
  EXPECT_TRUE(codeButtonReady());
  // Shown over the container, with the page taking no touches meanwhile.
  EXPECT_EQ(popup->superview(), container->view());
  EXPECT_FALSE(phonePage()->view()->isUserInteractionEnabled());
  settle(CaptchaView::kAnimationSeconds);
  ASSERT_TRUE(waitFor([&] { return popup->captchaImageView()->image() != nullptr; }));
  popup->captchaTextField()->insertText("7k2x");
  ASSERT_TRUE(UIEventSimulator::tapView(popup->buttonSure()));
  // Confirming the popup restarts the wait at once, before the second reply arrives.
  EXPECT_EQ(waitTitle(), "(60) 请稍候");
  ASSERT_TRUE(waitForCodeReply(2));
  settle(CaptchaView::kAnimationSeconds);
  // After the second reply and the popup's hide animation, the page takes touches again.
  EXPECT_TRUE(phonePage()->view()->isUserInteractionEnabled());
  auto sent = server.requestsTo(kCodePath);
  EXPECT_EQ(sent[1].queryParam("captcha"), "7k2x");
  EXPECT_EQ(sent[1].queryParam("forRegiest"), "1");
  // A successful reply keeps the image captcha and the wait.
  EXPECT_EQ(phonePage()->imageCaptcha(), "7k2x");
  EXPECT_FALSE(codeButtonReady());
  // The popup's picture came and went with it.
  ASSERT_TRUE(waitForRequests("/mobile/captcha4SMSMsg.json", 1));
}

TEST_F(RegisterScreens, ARegisteredNumberShowsTheNoticeUntilTheNextTap) {
  server.route("GET", kCodePath, std::vector<Reply>{codeReply(-72), codeReply(5)});
  open();
  EXPECT_TRUE(phonePage()->viewPhoneRepeat()->isHidden());
  askForCode();
  // The notice appears once the first reply is handled, and at that point the wait has already
  // ended.
  ASSERT_TRUE(waitFor([&] { return !phonePage()->viewPhoneRepeat()->isHidden(); }));
  EXPECT_TRUE(codeButtonReady());
  ASSERT_TRUE(UIEventSimulator::tapView(phonePage()->getCaptchaButton()));
  // The next tap hides the notice at once, before its own reply arrives.
  EXPECT_TRUE(phonePage()->viewPhoneRepeat()->isHidden());
  // Another refusal is a short toast of the detail.
  ASSERT_TRUE(waitFor([&] { return toastShows("发送太频繁"); }));
  EXPECT_TRUE(phonePage()->viewPhoneRepeat()->isHidden());
}

TEST_F(RegisterScreens, FieldsRefuseALoneSpaceOrNewlineButTakePastedSpaces) {
  open();
  // Two fields from each page are checked, including the account page's fields while that page is
  // hidden.
  for (const auto& field : {phonePage()->phoneNumberTextField(), phonePage()->usernameTextField(),
                            talletPage()->passwordTextField(), talletPage()->captchaTextField()}) {
    // A single typed space or newline is refused, while a longer insertion that contains a space
    // is kept.
    type(*field, " ");
    type(*field, "\n");
    EXPECT_EQ(field->text(), "");
    type(*field, "a b");
    EXPECT_EQ(field->text(), "a b");
  }
}

TEST_F(RegisterScreens, ThePhonePageAlertsTheFirstBrokenRule) {
  open();
  // The 5-digit code is reported before the 3-character password.
  fillPhoneForm("12345", "abc", "小明");
  ASSERT_TRUE(UIEventSimulator::tapView(phonePage()->registerButton()));
  EXPECT_EQ(alertTitle(), "请输入您收到的6位数字验证码");
  closeAlerts();
  // "abc" is 3 bytes, one below the nickname minimum of 4.
  fillPhoneForm("123456", "abc123", "abc");
  ASSERT_TRUE(UIEventSimulator::tapView(phonePage()->registerButton()));
  EXPECT_EQ(alertTitle(), "昵称长度要在4到14个字符之间哦~");
  // Neither failed check sent a registration request.
  settle(0.2);
  EXPECT_TRUE(server.requestsTo(kPhoneRegPath).empty());
}

TEST_F(RegisterScreens, APhoneRegistrationLogsInOnceAndClosesTheWholeFlow) {
  server.route("POST", kPhoneRegPath, registered(kNewAccount));
  routeLogin();
  routeMyInfo();
  open();
  fillPhoneForm("123456", "abc123", "小明同学");
  ASSERT_TRUE(UIEventSimulator::tapView(phonePage()->registerButton()));
  // The login request follows registration with no further input from the user.
  ASSERT_TRUE(waitForRequests("/mobile/login.json", 1));
  ASSERT_TRUE(waitForReply());
  settle();
  // The whole presented flow closes, not only the registration screen.
  EXPECT_FALSE(flowIsOpen());

  // Both registration and login send the MD5 digest, and login uses the account number from the
  // reply rather than the phone number.
  const std::string digest = DataDigest::md5(std::string_view("abc123"));
  auto sent = server.requestsTo(kPhoneRegPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("phoneNumber"), kPhone);
  EXPECT_EQ(sent[0].formField("captcha"), "123456");
  EXPECT_EQ(sent[0].formField("pwd"), digest);
  EXPECT_EQ(sent[0].formField("nickName"), "小明同学");
  auto login = server.requestsTo("/mobile/login.json");
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].formField("account"), kNewAccount);
  EXPECT_EQ(login[0].formField("pwd"), digest);
  ASSERT_TRUE(UserCenter::myUserCenter()->myUser());
  // The logged-in user's status is marked as entering the user centre for the first time.
  EXPECT_TRUE(UserCenter::myUserCenter()->myUser()->status->isFirstEnterUserCenter);
  EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr);
}

TEST_F(RegisterScreens, AFailedPhoneRegistrationToastsAndFreesTheCodeButton) {
  server.route("GET", kCodePath, codeReply(0));
  server.route("POST", kPhoneRegPath, refused("验证码错误"));
  open();
  askForCode();
  ASSERT_TRUE(waitForCodeReply(1));
  // The wait is still running when the registration is submitted.
  EXPECT_FALSE(codeButtonReady());
  fillPhoneForm("123456", "abc123", "小明同学");
  ASSERT_TRUE(UIEventSimulator::tapView(phonePage()->registerButton()));
  ASSERT_TRUE(waitForReply());
  EXPECT_TRUE(toastShows("验证码错误"));
  // A refused registration ends the wait, clears the page's registerUserObject and keeps the typed
  // password.
  EXPECT_TRUE(codeButtonReady());
  EXPECT_EQ(phonePage()->registerUserObject(), nullptr);
  EXPECT_TRUE(server.requestsTo("/mobile/login.json").empty());
  EXPECT_EQ(phonePage()->passwordTextField()->text(), "abc123");
}

TEST_F(RegisterScreens, AFailedLoginAfterRegisteringToastsAndShowsTheNewAccountOnTheLoginScreen) {
  server.route("POST", kTalletRegPath, registered(kNewAccount));
  // A text body served as a PNG gives the account page's picture load a reply but no image.
  server.route("GET", kPicturePath, Reply::text("no", "image/png"));
  routeLogin(3);
  open();
  showTab(101);
  // An empty captcha is not checked on the page and is sent with the registration.
  fillTalletForm("abc123", "abc123", "kelvo", "");
  ASSERT_TRUE(UIEventSimulator::tapView(talletPage()->registerButton()));
  ASSERT_TRUE(waitForRequests("/mobile/login.json", 1));
  ASSERT_TRUE(waitForReply());
  // The login failure is shown as a toast rather than an alert.
  EXPECT_TRUE(toastShows("d"));
  settle();
  EXPECT_TRUE(flowIsOpen());
  auto login = top<LoginViewController>();
  ASSERT_NE(login, nullptr);
  // The login screen is back on top, holding the new account number and the masked password text.
  EXPECT_EQ(login->textFieldUserID()->text(), kNewAccount);
  EXPECT_EQ(login->textFieldPassword()->text(), "********");
  // The empty captcha text went to the server as typed.
  auto sent = server.requestsTo(kTalletRegPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("captcha"), "");
  EXPECT_EQ(sent[0].formField("nickName"), "kelvo");
  EXPECT_EQ(sent[0].formField("pwd"), DataDigest::md5(std::string_view("abc123")));
}

TEST_F(RegisterScreens, TheAccountPageChecksPasswordsThenNicknameThenEquality) {
  struct Row {
    const char* name;
    const char* password;
    const char* repeat;
    const char* nickname;
    // Code 3 marks the password or its repetition and 4 the nickname; two different but valid
    // passwords pass the verifier with 0 and still raise an alert on tap, so equality is checked
    // after isLegalInput.
    int code;
    const char* alert;
  };
  // A 5-character password is reported before a 1-byte nickname, and a 3-character repetition
  // fails as a password with code 3.
  const Row rows[] = {
      {"a 5-character password before a bad nickname", "abc12", "abc12", "x", 3, "密码只能是6-16位的数字和字母哦~"},
      {"a bad repetition", "abc123", "abc", "kelvo", 3, "密码只能是6-16位的数字和字母哦~"},
      {"a 2-byte nickname", "abc123", "abc123", "ab", 4, "昵称长度要在4到14个字符之间哦~"},
      {"two different valid passwords", "abc123", "abc124", "kelvo", 0, "两次输入的密码不一样哦~"},
  };
  open();
  showTab(101);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fillTalletForm(row.password, row.repeat, row.nickname, "7k2x");
    // registerVertify reads the page's current fields, so it sees each row just after it is
    // filled.
    EXPECT_EQ(talletPage()->registerVertify().isLegalInput(), row.code);
    ASSERT_TRUE(UIEventSimulator::tapView(talletPage()->registerButton()));
    EXPECT_EQ(alertTitle(), row.alert);
    closeAlerts();
  }
  settle(0.2);
  EXPECT_TRUE(server.requestsTo(kTalletRegPath).empty());
}

TEST_F(RegisterScreens, TheAccountPageLoadsItsPictureOncePerShowingAndCancelsItOnThePhonePage) {
  Reply slow = Reply::text("no", "image/png");
  // The picture reply is held back 5 seconds, so the load is still running during the taps and tab
  // switches that follow.
  slow.delaySeconds = 5;
  server.route("GET", kPicturePath, slow);
  open();
  showTab(101);
  EXPECT_EQ(container->currentPage(), 1u);
  // The swiping view stops taking touches while the account page is shown.
  EXPECT_FALSE(container->swipingView()->isUserInteractionEnabled());
  EXPECT_TRUE(talletPage()->captchaLoadingView()->isAnimating());
  ASSERT_TRUE(waitForRequests(kPicturePath, 1));
  // Two quick taps on the picture while it loads, and the shown tab again:
  // nothing new.
  for (int i = 0; i < 2; ++i) talletPage()->showCaptchaViewOnTouched(*talletPage()->showCaptchaImageView()->gestureRecognizers().front());
  // Showing the current tab again starts nothing; switching to the phone tab cancels the load,
  // stops the spinner and hides the page.
  showTab(101);
  showTab(0 + 100);
  EXPECT_FALSE(talletPage()->captchaLoadingView()->isAnimating());
  EXPECT_TRUE(talletPage()->view()->isHidden());
  showTab(101);
  // Showing the account page again fetches once more, making exactly 2 requests in all.
  ASSERT_TRUE(waitForRequests(kPicturePath, 2));
  settle(0.2);
  EXPECT_EQ(server.requestsTo(kPicturePath).size(), 2u);
}

TEST_F(RegisterScreens, AFailedPictureToastsAQuarterSecondLaterAndShowsTheHint) {
  server.route("GET", kPicturePath, Reply::text("no picture", "image/png"));
  open();
  showTab(101);
  auto page = talletPage();
  // When the load ends, neither the toast nor the reload hint has appeared yet.
  ASSERT_TRUE(waitFor([&] { return !page->captchaLoadingView()->isAnimating(); }));
  EXPECT_FALSE(toastShows(TalletRegisterViewController::kCaptchaFailed));
  EXPECT_TRUE(page->reloadCaptchaMessageLabel()->isHidden());
  RunLoop::main().advance(TalletRegisterViewController::kFailureDelaySeconds);
  // Advancing the manual clock by kFailureDelaySeconds and draining the queued work brings up the
  // toast and the hint, with no image set.
  RunLoop::main().drain();
  EXPECT_TRUE(toastShows(TalletRegisterViewController::kCaptchaFailed));
  EXPECT_FALSE(page->reloadCaptchaMessageLabel()->isHidden());
  EXPECT_EQ(page->showCaptchaImageView()->image(), nullptr);
}

TEST_F(RegisterScreens, AFailedAccountRegistrationToastsAndFetchesANewPicture) {
  server.route("GET", kPicturePath, Reply::text("no", "image/png"));
  server.route("POST", kTalletRegPath, refused("验证码不对"));
  open();
  showTab(101);
  ASSERT_TRUE(waitFor([&] { return !talletPage()->captchaLoadingView()->isAnimating(); }));
  fillTalletForm("abc123", "abc123", "kelvo", "7k2x");
  ASSERT_TRUE(UIEventSimulator::tapView(talletPage()->registerButton()));
  ASSERT_TRUE(waitForRequests(kTalletRegPath, 1));
  ASSERT_TRUE(waitForReply());
  EXPECT_TRUE(toastShows("验证码不对"));
  // A refused registration fetches a new picture and tries no login.
  ASSERT_TRUE(waitForRequests(kPicturePath, 2));
  EXPECT_TRUE(server.requestsTo("/mobile/login.json").empty());
}

TEST_F(RegisterScreens, ThePagesSwitchButtonsAndTheWayBackToLogin) {
  open();
  // These text links switch pages just as the tabs do, and the last one leads back to the login
  // screen.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("没有手机？注册Tallet号"));
  settle();
  EXPECT_EQ(container->currentPage(), 1u);
  EXPECT_FALSE(talletPage()->view()->isHidden());
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("有手机？用手机号注册"));
  settle();
  EXPECT_EQ(container->currentPage(), 0u);
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("已有帐号，去登录"));
  settle();
  EXPECT_NE(top<LoginViewController>(), nullptr);
}

TEST_F(RegisterScreens, TheBarFollowsTheScrollAndTheRestingOffsetChoosesThePage) {
  open();
  auto scroll = container->scrollView();
  const CGFloat width = scroll->frame().size.width;
  // The content is two widths wide, so each offset maps onto the two pages.
  scroll->setContentSize(CGSizeMake(2 * width, scroll->frame().size.height));
  scroll->setContentOffset(CGPointMake(width / 2, 0));
  // The bar moves at half the scroll offset: an offset of width/2 puts it at width/4.
  EXPECT_EQ(container->viewGreenBar()->frame().origin.x, width / 4);
  scroll->setContentOffset(CGPointMake(width * 0.6, 0));
  // Coming to rest at 0.6 of the width selects page 1, moves the bar to width/2 and starts the
  // picture load.
  container->scrollViewDidEndDecelerating(*scroll);
  settle(NormalRegisterViewController::kBarSeconds + 0.05);
  EXPECT_EQ(container->currentPage(), 1u);
  EXPECT_FALSE(talletPage()->view()->isHidden());
  EXPECT_EQ(container->viewGreenBar()->frame().origin.x, width / 2);
  EXPECT_TRUE(waitForRequests(kPicturePath, 1));
}

TEST_F(RegisterScreens, TheReturnKeyWalksEachFormAndRegistersFromItsLastField) {
  open();
  auto phone = phonePage();
  auto editing = phone->phoneNumberTextField();
  ASSERT_TRUE(editing->becomeFirstResponder());
  // On the phone page the return key moves focus from phone to password to code to nickname.
  for (const auto& next : {phone->passwordTextField(), phone->captchaTextField(), phone->usernameTextField()}) {
    editing->insertText("\n");
    EXPECT_TRUE(next->isFirstResponder());
    editing = next;
  }
  // Return on the last field presses register, and the empty phone number fails first.
  phone->usernameTextField()->insertText("\n");
  EXPECT_EQ(alertTitle(), "请输入正确格式的手机号码哦~") << "the register button was pressed";
  closeAlerts();

  showTab(101);
  auto tallet = talletPage();
  editing = tallet->passwordTextField();
  ASSERT_TRUE(editing->becomeFirstResponder());
  // On the account page the order is password, repeat, nickname, captcha.
  for (const auto& next : {tallet->repasswordTextField(), tallet->usernameTextField(), tallet->captchaTextField()}) {
    editing->insertText("\n");
    EXPECT_TRUE(next->isFirstResponder());
    editing = next;
  }
  tallet->captchaTextField()->insertText("\n");
  // Return on the captcha presses register, and the empty password fails first.
  EXPECT_EQ(alertTitle(), "密码只能是6-16位的数字和字母哦~");
}

TEST_F(RegisterScreens, TheContainerStopsObservingBeforeItsPagesGo) {
  open();
  // A weak_ptr watches the page without keeping it alive.
  std::weak_ptr<PhoneRegisterViewController> phone = phonePage();
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("返回"));
  settle();
  // Once the fixture's reference is gone after going back, nothing may still hold the phone page.
  container.reset();
  settle();
  EXPECT_TRUE(phone.expired());
}

TEST(UserAgreementNotice, GreyFirstLineAndGreenTitleInTwelvePointCentred) {
  const UIColor green = UserAgreementSetting::titleGreen();
  // The two colours must differ, or the checks below could not tell the grey run from the green
  // one.
  ASSERT_NE(green, UserAgreementSetting::noticeGrey());
  const NSAttributedString notice = UserAgreementSetting::notice(green);
  EXPECT_EQ(notice.string(), "注册Kelvo即表示你同意\n《Kelvo用户服务及Kelvo软件使用协议》");
  // The UTF-16 length of the first line is the index of the newline; the grey run from index 0
  // ends exactly there, and the newline is already green.
  const std::size_t lineBreak = Text::utf16Length("注册Kelvo即表示你同意");
  NSRange grey{};
  auto first = notice.attributesAtIndex(0, grey);
  EXPECT_EQ(first.foregroundColor, UserAgreementSetting::noticeGrey());
  EXPECT_EQ(grey.location + grey.length, lineBreak);
  EXPECT_EQ(notice.attributesAtIndex(lineBreak).foregroundColor, green);
  EXPECT_EQ(notice.attributesAtIndex(notice.length() - 1).foregroundColor, green);
  // Font size, centring and character wrapping are checked at the start, at the newline and at the
  // last character.
  for (std::size_t i : {std::size_t{0}, lineBreak, notice.length() - 1}) {
    auto attributes = notice.attributesAtIndex(i);
    ASSERT_TRUE(attributes.font && attributes.paragraphStyle);
    EXPECT_EQ(attributes.font->pointSize(), 12);
    EXPECT_EQ(attributes.paragraphStyle->alignment, NSTextAlignment::Center);
    EXPECT_EQ(attributes.paragraphStyle->lineBreakMode, NSLineBreakMode::ByCharWrapping);
  }
}

TEST_F(RegisterScreens, EachTapOnTheNoticePushesAFreshAgreementThatRetriesAfterAFailure) {
  // Every agreement load in this test ends in the failure view, as the waits below expect.
  server.route("GET", "/jst/KelvoAgreement_wap.html", Reply::closed());
  open();
  auto label = phonePage()->agreementLabel();
  ASSERT_TRUE(label->attributedText());
  ASSERT_TRUE(UIEventSimulator::tapView(label));
  settle();
  auto first = top<UserAgreementViewController>();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(waitFor([&] { return !first->loadFaildView()->isHidden(); }));
  EXPECT_EQ(server.requestsTo("/jst/KelvoAgreement_wap.html").size(), 1u);
  // A tap hides the failure view at once and asks again; the next failure
  // shows it again.
  ASSERT_TRUE(UIEventSimulator::tapView(first->loadFaildView()));
  // The tap hides the failure view at once and makes a second request.
  EXPECT_TRUE(first->loadFaildView()->isHidden());
  ASSERT_TRUE(waitFor([&] { return !first->loadFaildView()->isHidden(); }));
  EXPECT_EQ(server.requestsTo("/jst/KelvoAgreement_wap.html").size(), 2u);

  ASSERT_TRUE(UIScreenProbe::tapViewWithText("返回"));
  settle();
  // Going back and tapping the notice again pushes a new controller, which makes the third
  // request.
  ASSERT_TRUE(UIEventSimulator::tapView(label));
  settle();
  auto second = top<UserAgreementViewController>();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  ASSERT_TRUE(waitForRequests("/jst/KelvoAgreement_wap.html", 3));
  ASSERT_TRUE(waitFor([&] { return !second->loadFaildView()->isHidden(); }));
  // The loads' time limits run out on the clock.
  settle(WebViewManager::getCustomURLRequestWithURLString("http://x/").timeoutInterval + 1);
}

}  // namespace
}  // namespace kelvo
