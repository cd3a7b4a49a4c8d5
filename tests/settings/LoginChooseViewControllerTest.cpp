// The choice between the two stored accounts.
#include "settings/screen/login/LoginChooseViewController.h"

#include <gtest/gtest.h>

#include <string>

#include "account/manager/UserDefaultHandler.h"
#include "account/user/UserService.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "settings/LoginFlowFixture.h"
#include "settings/screen/form/LoginForm.h"
#include "settings/screen/login/LoginViewController.h"
#include "settings/screen/login/QuickLoginViewController.h"

namespace kelvo {
namespace {

namespace keys = UserDefaultKeys;
using testing::Reply;

constexpr const char* kLookUp = "/mobile/getPicUrlFromTalletId.json";

class AccountChoice : public testing::LoginFlowFixture {
 protected:
  std::shared_ptr<LoginChooseViewController> open(const char* ordinary = "90000000001",
                                                   const char* quick = "90000000002") {
    storeOrdinary(ordinary, "digest-1");
    storeQuick(quick, "digest-2");
    present();
    auto screen = top<LoginChooseViewController>();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // Answers each look-up with a name made of the number asked for.
  void routeLookUps() {
    server.route("GET", kLookUp, [](const testing::RecordedRequest& request) {
      const std::string number = request.queryParam("talletId").value_or("");
      return Reply::json({{"result",
                           {{"resultCode", {{"code", 0}}},
                            {"value", {{"picUrl", "http://127.0.0.1:1/head.png"}, {"name", "名" + number}}}}}});
    });
  }
  // Until `count` look-ups were sent and the last reply was handled (the
  // screen stops being the look-up delegate either way).
  bool waitForLookUps(std::size_t count) {
    return waitFor([&] {
      return server.requestsTo(kLookUp).size() >= count &&
             UserService::getInstance()->getInfoByTalletIDDelegate.expired();
    });
  }
  static void choose(const std::shared_ptr<LoginChooseViewController>& screen, bool ordinary, std::int64_t button) {
    ASSERT_TRUE(UIEventSimulator::tapView(ordinary ? screen->buttonLogin1() : screen->buttonLogin2()));
    auto alert = KXAlertViewManager::shareManager()->keyAlertView();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleLabel()->text(), LoginChooseViewController::kChooseAlertTitle);
    ASSERT_EQ(alert->buttonsAry().size(), 2u);
    EXPECT_EQ(alert->buttonsAry()[0]->titleForState(UIControlStateNormal), "取消");
    EXPECT_EQ(alert->buttonsAry()[1]->titleForState(UIControlStateNormal), "确定");
    alert->dismissWithButtonIndex(button);
  }
};

TEST_F(AccountChoice, FailedLookUpsStillShowTheNumbersAndTheChoiceRemovesTheOtherRecord) {
  server.route("GET", kLookUp, Reply::closed());
  auto screen = open();
  ASSERT_TRUE(waitForLookUps(2));
  EXPECT_EQ(screen->labelTalletID1()->text(), "Tallet号: 90000000001");
  EXPECT_EQ(screen->labelTalletID2()->text(), "Tallet号: 90000000002");
  EXPECT_EQ(screen->labelName1()->text(), "用户名: --");
  EXPECT_EQ(UIScreenProbe::shownImageName(*screen->imageViewHead1()), "image_user_choose_default");
  EXPECT_EQ(UIScreenProbe::shownImageName(*screen->imageViewHead2()), "image_user_choose_default");

  choose(screen, true, 1);
  settle();
  EXPECT_NE(top<LoginViewController>(), nullptr);
  EXPECT_EQ(stored(keys::kLoginUserAutoID), "<absent>");
  EXPECT_EQ(stored(keys::kLoginUserAutoPwKey), "<absent>");
  EXPECT_EQ(stored(keys::kLoginUserID), "90000000001");
  // Going back leaves one record, so the next flow opens on the login screen.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("返回"));
  settle();
  EXPECT_EQ(LoginNavigationController::firstScreenName(), "LoginViewController");
}

TEST_F(AccountChoice, ChoosingTheQuickAccountRemovesTheOrdinaryRecord) {
  server.route("GET", kLookUp, Reply::closed());
  auto screen = open();
  choose(screen, false, 1);
  settle();
  EXPECT_NE(top<QuickLoginViewController>(), nullptr);
  EXPECT_EQ(stored(keys::kLoginUserID), "<absent>");
  EXPECT_EQ(stored(keys::kLoginUserPwKey), "<absent>");
  EXPECT_EQ(stored(keys::kLoginUserAutoID), "90000000002");
}

TEST_F(AccountChoice, CancelChangesNothing) {
  server.route("GET", kLookUp, Reply::closed());
  auto screen = open();
  choose(screen, true, 0);
  settle();
  EXPECT_EQ(top<LoginChooseViewController>(), screen);
  EXPECT_EQ(stored(keys::kLoginUserID), "90000000001");
  EXPECT_EQ(stored(keys::kLoginUserAutoID), "90000000002");
}

TEST_F(AccountChoice, LookUpsFillTheRowsOneAfterTheOther) {
  routeLookUps();
  UserDefaultHandler::setDidResetedPw(true);
  auto screen = open();
  ASSERT_TRUE(waitForLookUps(2));
  auto sent = server.requestsTo(kLookUp);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].queryParam("talletId"), "90000000001");
  EXPECT_EQ(sent[1].queryParam("talletId"), "90000000002");
  EXPECT_EQ(screen->labelName1()->text(), "用户名: 名90000000001");
  EXPECT_EQ(screen->labelName2()->text(), "用户名: 名90000000002");
  EXPECT_FALSE(screen->labelPassword2()->isHidden());
}

TEST_F(AccountChoice, EqualNumbersFillRowOneAndStartNoFurtherLookUp) {
  routeLookUps();
  auto screen = open("90000000001", "90000000001");
  ASSERT_TRUE(waitForLookUps(2));
  settle(5);
  EXPECT_EQ(server.requestsTo(kLookUp).size(), 2u);
  EXPECT_EQ(screen->labelName1()->text(), "用户名: 名90000000001");
  EXPECT_EQ(screen->labelName2()->text(), "用户名: --");
  // Without a set password the quick row says nothing of one.
  EXPECT_TRUE(screen->labelPassword2()->isHidden());
}

TEST_F(AccountChoice, TheTipsAreGreyWithTwoGreenPhrases) {
  server.route("GET", kLookUp, Reply::closed());
  auto screen = open();
  auto tips = screen->labelTips()->attributedText();
  ASSERT_TRUE(tips.has_value());
  const UIColor grey = LoginForm::hintGrey();
  const UIColor green = LoginForm::green();
  const std::string text = tips->string();
  auto colourAt = [&](const std::string& phrase) {
    return tips->attributesAtIndex(Text::utf16Length(text.substr(0, text.find(phrase)))).foregroundColor;
  };
  EXPECT_EQ(colourAt("您在旧版"), grey);
  EXPECT_EQ(colourAt("请选择一个常用的账号登录"), green);
  EXPECT_EQ(colourAt("为了您的账号安全"), grey);
  EXPECT_EQ(colourAt("请自行记下另一个账号的Tallet号信息"), green);
  EXPECT_EQ(tips->attributesAtIndex(0).font->pointSize(), 13);
}

}  // namespace
}  // namespace kelvo
