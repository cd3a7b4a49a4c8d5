#include "platform/uikit/UIAlertView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LoggingController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIActionSheet.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

using testing::CallLog;

class LoggingAlertDelegate : public UIAlertViewDelegate, public UIActionSheetDelegate {
 public:
  explicit LoggingAlertDelegate(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void alertViewClickedButtonAtIndex(UIAlertView&, std::int64_t i) override { add("clicked", i); }
  void alertViewWillDismissWithButtonIndex(UIAlertView&, std::int64_t i) override { add("willDismiss", i); }
  void alertViewDidDismissWithButtonIndex(UIAlertView&, std::int64_t i) override { add("didDismiss", i); }
  void actionSheetClickedButtonAtIndex(UIActionSheet&, std::int64_t i) override { add("clicked", i); }
  void actionSheetWillDismissWithButtonIndex(UIActionSheet&, std::int64_t i) override { add("willDismiss", i); }
  void actionSheetDidDismissWithButtonIndex(UIActionSheet&, std::int64_t i) override { add("didDismiss", i); }

 private:
  void add(const std::string& call, std::int64_t index) {
    log_->push_back(call + "(" + std::to_string(index) + ")");
  }
  std::shared_ptr<CallLog> log_;
};

class UIAlertViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    main->makeKeyAndVisible();
  }
  // Alerts still up are dismissed, and the dismissals end with the test.
  void TearDown() override {
    for (const auto& alert : UIAlertView::visibleAlertViews()) alert->dismissWithClickedButtonIndex(0, false);
    RunLoop::main().advance(1);
    UIEventSimulator::resetForTesting();
  }

  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<LoggingAlertDelegate> delegate = std::make_shared<LoggingAlertDelegate>(log);
  std::shared_ptr<UIWindow> main = UIWindow::create();
};

TEST_F(UIAlertViewFixture, ATappedButtonTellsTheDelegateClickedThenDismissed) {
  auto alert = UIAlertView::create("提醒", "推送已关闭", delegate, "不再提醒", {"好的"});
  alert->show();
  EXPECT_EQ(UIAlertView::visibleAlertViews(), std::vector<std::shared_ptr<UIAlertView>>{alert});
  EXPECT_TRUE(alert->window()->isKeyWindow());
  EXPECT_EQ(alert->window()->windowLevel(), UIWindowLevelAlert);

  ASSERT_TRUE(UIScreenProbe::tapViewWithText("好的"));

  EXPECT_EQ(*log, (CallLog{"clicked(1)", "willDismiss(1)"}));
  EXPECT_FALSE(alert->isVisible());
  EXPECT_TRUE(UIAlertView::visibleAlertViews().empty());
  EXPECT_TRUE(main->isKeyWindow());
  RunLoop::main().advance(UIAlertView::kDismissAnimationDuration);
  EXPECT_EQ(*log, (CallLog{"clicked(1)", "willDismiss(1)", "didDismiss(1)"}));
}

TEST_F(UIAlertViewFixture, DismissingFromCodeSkipsTheClickedCall) {
  auto alert = UIAlertView::create("提醒", "", delegate, "不再提醒", {"好的"});
  alert->show();

  alert->dismissWithClickedButtonIndex(0, false);
  alert->tapButtonAtIndex(1);

  EXPECT_EQ(*log, (CallLog{"willDismiss(0)", "didDismiss(0)"}));
}

struct Buttons {
  std::vector<std::string> titles;
  std::int64_t cancel;
  std::int64_t destructive;
  std::int64_t firstOther;
};

template <typename View>
std::vector<std::string> titlesOf(const View& view) {
  std::vector<std::string> titles;
  for (std::int64_t i = 0; i < view.numberOfButtons(); ++i) titles.push_back(view.buttonTitleAtIndex(i));
  return titles;
}

Buttons buttonsOf(const UIAlertView& alert) {
  return {titlesOf(alert), alert.cancelButtonIndex(), -1, alert.firstOtherButtonIndex()};
}

Buttons buttonsOf(const UIActionSheet& sheet) {
  return {titlesOf(sheet), sheet.cancelButtonIndex(), sheet.destructiveButtonIndex(), sheet.firstOtherButtonIndex()};
}

TEST(UIAlertView, ButtonIndexesFollowThePlatform) {
  struct Row {
    const char* name;
    Buttons actual;
    Buttons expected;
  };
  const Row rows[] = {
      {"alert with cancel", buttonsOf(*UIAlertView::create("t", "m", nullptr, "取消", {"好的", "稍后"})),
       {{"取消", "好的", "稍后"}, 0, -1, 1}},
      {"alert without cancel", buttonsOf(*UIAlertView::create("t", "m", nullptr, std::nullopt, {"好的"})),
       {{"好的"}, -1, -1, 0}},
      // Destructive first, cancel last.
      {"action sheet", buttonsOf(*UIActionSheet::create("", nullptr, "取消", "删除", {"拍照", "相册"})),
       {{"删除", "拍照", "相册", "取消"}, 3, 0, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.actual.titles, row.expected.titles);
    EXPECT_EQ(row.actual.cancel, row.expected.cancel);
    EXPECT_EQ(row.actual.destructive, row.expected.destructive);
    EXPECT_EQ(row.actual.firstOther, row.expected.firstOther);
  }
}

TEST_F(UIAlertViewFixture, TextFieldsFollowTheStyle) {
  struct Row {
    UIAlertViewStyle style;
    int fields;
    bool firstSecure;
  };
  const Row rows[] = {{UIAlertViewStyle::Default, 0, false},
                      {UIAlertViewStyle::PlainTextInput, 1, false},
                      {UIAlertViewStyle::SecureTextInput, 1, true},
                      {UIAlertViewStyle::LoginAndPasswordInput, 2, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.style));
    auto alert = UIAlertView::create("t", "m", nullptr, "OK");
    alert->setAlertViewStyle(row.style);
    for (int i = 0; i < row.fields; ++i) EXPECT_NE(alert->textFieldAtIndex(i), nullptr);
    if (row.fields > 0) {
      EXPECT_EQ(alert->textFieldAtIndex(0)->isSecureTextEntry(), row.firstSecure);
    }
    try {
      alert->textFieldAtIndex(row.fields);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), kInvalidArgumentException);
    }
  }
}

TEST_F(UIAlertViewFixture, ATextInputAlertTakesTheKeyboardWhileShown) {
  auto alert = UIAlertView::create("昵称", "", delegate, "取消", {"确定"});
  alert->setAlertViewStyle(UIAlertViewStyle::PlainTextInput);
  alert->show();
  auto field = alert->textFieldAtIndex(0);
  EXPECT_TRUE(field->isFirstResponder());

  UIEventSimulator::typeText(field, "小明");
  alert->tapButtonAtIndex(1);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(field->text(), "小明");
}

TEST_F(UIAlertViewFixture, AnActionSheetButtonTapTellsTheDelegate) {
  auto sheet = UIActionSheet::create("头像", delegate, "取消", std::nullopt, {"拍照", "相册"});
  sheet->showInView(main);
  EXPECT_EQ(UIActionSheet::visibleActionSheets().size(), 1u);

  ASSERT_TRUE(UIScreenProbe::tapViewWithText("相册"));
  RunLoop::main().advance(UIActionSheet::kDismissAnimationDuration);

  EXPECT_EQ(*log, (CallLog{"clicked(1)", "willDismiss(1)", "didDismiss(1)"}));
  EXPECT_TRUE(UIActionSheet::visibleActionSheets().empty());
}

}  // namespace
}  // namespace kelvo
