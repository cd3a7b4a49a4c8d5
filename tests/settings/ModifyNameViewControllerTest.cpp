// The nickname editor: the name rule on the client, the server's word on
// the name it stored.
#include <gtest/gtest.h>

#include <string>

#include "account/manager/UserDefaultHandler.h"
#include "analytics/KXUMSAgent.h"
#include "platform/uikit/UIButton.h"
#include "settings/ProfileFixture.h"
#include "settings/screen/profile/ModifyNameViewController.h"

namespace kelvo {
namespace {

using testing::Reply;

class NicknameEditor : public testing::ProfileFixture {
 protected:
  std::shared_ptr<ModifyNameViewController> open() {
    return push<ModifyNameViewController>(ModifyNameViewController::kName);
  }
  void routeRename(long long code, const std::string& stored) {
    server.route("POST", "/mobile/updateNickName",
                 Reply::json({{"resultCode", {{"code", code}, {"detail", "昵称已被占用"}}},
                              {"value", {{"newNickName", stored}}}}));
  }
  static std::string repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
  }
};

TEST_F(NicknameEditor, NameRuleTakesTheFirstBrokenCaseInGb18030Bytes) {
  struct Row {
    std::string name;
    std::optional<std::string> error;
  };
  const Row rows[] = {
      {"", "用户昵称不能为空哦!"},
      {"小明", "您还没有修改昵称呢"},
      {"学", "用户昵称过短，合法昵称为4到14个字符!"},
      {"小红", std::nullopt},
      {repeat("学", 7), std::nullopt},
      {repeat("学", 8), "用户昵称过长，合法昵称为4到14个字符!"},
      {"abc", "用户昵称过短，合法昵称为4到14个字符!"},
      {repeat("a", 14), std::nullopt},
      {repeat("a", 15), "用户昵称过长，合法昵称为4到14个字符!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ModifyNameViewController::nameError(row.name, "小明"), row.error);
  }
}

TEST_F(NicknameEditor, OpensOnTheCurrentNameAndRefusesItUnchangedWithoutAsking) {
  auto screen = open();
  EXPECT_EQ(screen->textFieldName()->text(), "小明");
  EXPECT_TRUE(screen->textFieldName()->isFirstResponder());
  EXPECT_TRUE(screen->labelError()->isHidden());
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSave()));
  settle();
  EXPECT_FALSE(screen->labelError()->isHidden());
  EXPECT_EQ(screen->labelError()->text(), "您还没有修改昵称呢");
  EXPECT_FALSE(screen->loadingView()->isShowing());
  EXPECT_TRUE(server.requestsTo("/mobile/updateNickName").empty());
  EXPECT_FALSE(screen->textField(*screen->textFieldName(), NSRange{0, 0}, " ")) << "a lone space is refused";
}

// The error under the field speaks of the name it was shown for: typing a
// new one takes it away; a refused keystroke changes nothing and leaves it.
TEST_F(NicknameEditor, TheErrorGoesOnceANewNameIsTyped) {
  auto screen = open();
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSave()));
  settle();
  ASSERT_FALSE(screen->labelError()->isHidden());
  ASSERT_TRUE(screen->textFieldName()->becomeFirstResponder());
  type(*screen->textFieldName(), " ");
  EXPECT_FALSE(screen->labelError()->isHidden()) << "a refused space leaves the name as it was";
  type(*screen->textFieldName(), "同学");
  EXPECT_EQ(screen->textFieldName()->text(), "小明同学");
  EXPECT_TRUE(screen->labelError()->isHidden());
}

TEST_F(NicknameEditor, ServerRefusalShowsItsDetailUnderTheFieldAndKeepsTheTypedName) {
  routeRename(4, "");
  auto screen = open();
  type(*screen->textFieldName(), "同学");
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSave()));
  EXPECT_TRUE(screen->loadingView()->isShowing());
  ASSERT_TRUE(settleUntil([&] { return !screen->loadingView()->isShowing(); }));
  EXPECT_EQ(screen->labelError()->text(), "昵称已被占用");
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(alertTitle(), "") << "errors show under the field only";
  EXPECT_FALSE(screen->labelError()->isHidden());
  EXPECT_EQ(screen->textFieldName()->text(), "小明同学");
  EXPECT_EQ(me->username(), "小明");
  EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(NicknameEditor, SuccessTakesTheNameTheServerStoredAndGoesBack) {
  routeRename(0, "小明同学1");
  UserDefaultHandler::getInstance()->userViewController_first_create = false;
  auto screen = open();
  type(*screen->textFieldName(), "同学");
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonSave()));
  ASSERT_TRUE(settleUntil([&] { return nav->topViewController() != screen; }));
  EXPECT_EQ(server.lastRequest()->formField("newNickName"), "小明同学");
  EXPECT_EQ(me->username(), "小明同学1");
  EXPECT_TRUE(UserDefaultHandler::getInstance()->userViewController_first_create);
  EXPECT_FALSE(screen->loadingView()->isShowing());
  bool logged = false;
  for (const auto& e : KXUMSAgent::getInstance()->events())
    logged = logged || (e.eventId == "1506" && e.label == "1506");
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace kelvo
