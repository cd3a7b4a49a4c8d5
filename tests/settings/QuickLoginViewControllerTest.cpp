// The quick account's screen: setting its first password and logging in.
#include "settings/screen/login/QuickLoginViewController.h"

#include <gtest/gtest.h>

#include <string>

#include "account/manager/UserDefaultHandler.h"
#include "account/session/UserCenter.h"
#include "foundation/data/DataDigest.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "settings/LoginFlowFixture.h"
#include "settings/screen/login/LoginViewController.h"

namespace kelvo {
namespace {

namespace keys = UserDefaultKeys;
using testing::Reply;

// The quick account's id, and the digest stored as its password. The digest is sent back as the
// old password when the first real password is set.
constexpr const char* kQuick = "90000000002";
constexpr const char* kQuickDigest = "0123456789abcdef0123456789abcdef";

class QuickLogin : public testing::LoginFlowFixture {
 protected:
  // Each test starts with the quick account stored and auto-login on, so presenting the login flow
  // lands on the quick account's screen.
  void SetUp() override {
    storeQuick(kQuick, kQuickDigest);
    UserDefaultHandler::setAutoLoginFlag(true);
  }
  std::shared_ptr<QuickLoginViewController> open() {
    present();
    auto screen = top<QuickLoginViewController>();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // An ASSERT inside a void helper ends only this helper. The test continues and fails on its
  // later checks.
  static void setPassword(QuickLoginViewController& screen, const char* first, const char* second) {
    replaceText(*screen.textFieldSetPassword(), first);
    replaceText(*screen.textFieldConfirmPassword(), second);
    ASSERT_TRUE(UIEventSimulator::tapView(screen.buttonSetPassword()));
  }
};

// The new password is checked in order: empty, then equal, then the 6 to 16 letters-and-digits
// format. "abc12" (5 characters), "abc12!" and the 17-character text fail the format. "ab!"
// against "ab!x" gets the mismatch message, which shows that equality is checked first.
TEST_F(QuickLogin, TheNewPasswordIsCheckedEmptyThenEqualThenFormat) {
  struct Row {
    const char* name;
    const char* first;
    const char* second;
    const char* alert;
  };
  const Row rows[] = {
      {"empty", "", "abc123", "请输入密码哦！"},
      {"different", "abc123", "abc124", "两次输入的密码不一样哦！"},
      // The comparison comes before the format.
      {"different and malformed", "ab!", "ab!x", "两次输入的密码不一样哦！"},
      {"too short", "abc12", "abc12", "密码只能包含6-16位数字和字母哦~"},
      {"a symbol", "abc12!", "abc12!", "密码只能包含6-16位数字和字母哦~"},
      {"too long", "abcdefghij1234567", "abcdefghij1234567", "密码只能包含6-16位数字和字母哦~"},
  };
  auto screen = open();
  EXPECT_EQ(screen->shownPanel(), screen->viewSetPassword());
  EXPECT_EQ(screen->labelTalletID()->text(), kQuick);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    setPassword(*screen, row.first, row.second);
    EXPECT_EQ(alertTitle(), row.alert);
    closeAlerts();
  }
  // No rejected password may reach the server.
  EXPECT_TRUE(server.requestsTo("/modifyPassWord").empty());
}

// After the password change succeeds, the stored auto password becomes the new digest, the reset
// flag turns on, auto-login turns off, and the login panel shows a masked password. Leaving and
// coming back reopens that panel. A login then moves the account into the ordinary record and
// drops the quick one.
TEST_F(QuickLogin, SettingThePasswordSendsTheStoredDigestAsTheOldOneThenTheLoginMovesTheAccount) {
  server.route("POST", "/modifyPassWord", Reply::json({{"resultCode", {{"code", 0}}}}));
  routeLogin();
  routeMyInfo();
  auto screen = open();
  setPassword(*screen, "newpass1", "newpass1");
  ASSERT_TRUE(waitForReply());
  settle();

  // The new password travels and is stored as its MD5 digest, never as the typed text.
  const std::string digest = DataDigest::md5(std::string_view("newpass1"));
  auto sent = server.requestsTo("/modifyPassWord");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("talletId"), kQuick);
  EXPECT_EQ(sent[0].formField("oldPsd"), kQuickDigest);
  EXPECT_EQ(sent[0].formField("newPsd"), digest);
  EXPECT_EQ(stored(keys::kLoginUserAutoPwKey), digest);
  EXPECT_TRUE(UserDefaultHandler::getDidResetedPw());
  EXPECT_FALSE(UserDefaultHandler::getAutoLoginFlag());
  EXPECT_EQ(screen->shownPanel(), screen->viewLogin());
  EXPECT_EQ(screen->textFieldPassword()->text(), "********");

  // Leaving without logging in: the next flow opens here, on the login panel.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("返回"));
  settle();
  ASSERT_FALSE(flowIsOpen());
  screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->shownPanel(), screen->viewLogin());
  EXPECT_EQ(screen->textFieldTalletID()->text(), kQuick);

  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonLogin()));
  ASSERT_TRUE(waitForReply());
  settle();
  auto login = server.requestsTo("/mobile/login.json");
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].formField("account"), kQuick);
  EXPECT_EQ(login[0].formField("pwd"), digest);
  EXPECT_FALSE(flowIsOpen());
  // From now on the account is the ordinary record.
  EXPECT_EQ(stored(keys::kLoginUserID), kQuick);
  EXPECT_EQ(stored(keys::kLoginUserPwKey), digest);
  EXPECT_EQ(stored(keys::kLoginUserAutoID), "<absent>");
  UserCenter::myUserCenter()->cleanUserInfo();
  // The comma operator presents the login flow first, then reads the screen on top.
  auto ordinary = (present(), top<LoginViewController>());
  ASSERT_NE(ordinary, nullptr);
  EXPECT_EQ(ordinary->textFieldUserID()->text(), kQuick);
}

// A refused change shows the reply's detail as an alert. The stored digest, the reset flag,
// auto-login and the shown panel all stay as before.
TEST_F(QuickLogin, ARefusedSettingAlertsAndChangesNothing) {
  // The password change answers with its result code at the top.
  server.route("POST", "/modifyPassWord", Reply::json({{"resultCode", {{"code", 3}, {"detail", "旧密码错误"}}}}));
  auto screen = open();
  setPassword(*screen, "newpass1", "newpass1");
  ASSERT_TRUE(waitForReply());
  settle();
  EXPECT_EQ(alertTitle(), "旧密码错误");
  EXPECT_EQ(stored(keys::kLoginUserAutoPwKey), kQuickDigest);
  EXPECT_FALSE(UserDefaultHandler::getDidResetedPw());
  EXPECT_TRUE(UserDefaultHandler::getAutoLoginFlag());
  EXPECT_EQ(screen->shownPanel(), screen->viewSetPassword());
}

}  // namespace
}  // namespace kelvo
