/*
 * Tests a store dialog that is itself an alert-level window covering the screen. Its 270-wide
 * panel is as tall as the title and body heights plus 80 and is centred vertically, with a 40-high
 * button row at the bottom that is split in half when a second button exists. Pressing a button
 * reports index 0 for cancel or 1 for the other one to the delegate while the dialog is still
 * unhidden. It then starts a 0.2 second fade to zero opacity. The dialog keeps itself alive while
 * shown, so the tests hold it only weakly to see it released after the fade.
 */
#include "kit/modal/KXStoreDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/data/ColorExtension.h"
#include "kit/modal/KXStoreDialogDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"

namespace kelvo {
namespace {
namespace kx_store_dialog_test {

// Records each callback's index and whether the dialog was already hidden then, so a test can
// check the report comes before hiding.
class RecordingDelegate : public KXStoreDialogDelegate {
 public:
  void storeDialog(const std::shared_ptr<KXStoreDialog>& dialog, std::int64_t buttonIndex) override {
    indexes.push_back(buttonIndex);
    dialogHidden.push_back(dialog->isHidden());
  }
  std::vector<std::int64_t> indexes;
  std::vector<bool> dialogHidden;
};

class KXStoreDialogShown : public ::testing::Test {
 protected:
  void SetUp() override { installManualClock(); }
  void TearDown() override { UIEventSimulator::resetForTesting(); }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }

  // Used by the layout rows; the press test makes a fresh listener for each row so indexes do not
  // pile up.
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(KXStoreDialogShown, SizesItsPanelToTheTextsWithTheButtonsAtTheBottom) {
  // 16-point title line: 20 high; 12-point body line: 15; 30 ideographs of
  // 12 points wrap to two lines (29) at 230.
  const std::string longBody = "这是一条很长的说明文字用来检查对话框按字符换行的效果是否都正确";
  struct Row {
    const char* name;
    std::string title, message, cancel, another;
    std::optional<CGRect> titleFrame, bodyFrame;
    std::vector<CGRect> buttons;
  };
  const std::vector<Row> rows = {
      {"no texts, one button", "", "", "确定", "", {}, {}, {CGRectMake(0, 0, 270, 40)}},
      {"title, body and two buttons", "兑换成功", "余额不足", "取消", "去看看", CGRectMake(20, 10, 230, 20),
       CGRectMake(20, 40, 230, 15), {CGRectMake(0, 0, 135, 40), CGRectMake(135, 0, 135, 40)}},
      {"a wrapping body alone", "", longBody, "确定", "", {}, CGRectMake(20, 20, 230, 29),
       {CGRectMake(0, 0, 270, 40)}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto dialog = KXStoreDialog::initWithTitle(row.title, row.message, delegate, row.cancel, row.another);
    EXPECT_EQ(dialog->windowLevel(), UIWindowLevelAlert);
    EXPECT_EQ(dialog->frame(), CGRectMake(0, 0, 320, 568));
    // For the title-and-body row: 20 + 15 + 80 = 115, giving a panel y of (568 - 115) / 2 = 226.5
    // and a button row at 115 - 40 = 75.
    const CGFloat height = (row.titleFrame ? row.titleFrame->size.height : 0) +
                           (row.bodyFrame ? row.bodyFrame->size.height : 0) + 80;
    // x is (320 - 270) / 2 = 25.
    EXPECT_EQ(dialog->contentView()->frame(), CGRectMake(25, (568 - height) / 2, 270, height));
    EXPECT_EQ(dialog->contentBackgrondView()->frame(), CGRectMake(0, 0, 270, height));
    EXPECT_EQ(dialog->buttonGroupView()->frame(), CGRectMake(0, height - 40, 270, 40));
    // A label exists only when its text is not empty.
    ASSERT_EQ(dialog->titleLabel() != nullptr, row.titleFrame.has_value());
    if (row.titleFrame) {
      EXPECT_EQ(dialog->titleLabel()->frame(), *row.titleFrame);
    }
    ASSERT_EQ(dialog->bodyTextLabel() != nullptr, row.bodyFrame.has_value());
    if (row.bodyFrame) {
      EXPECT_EQ(dialog->bodyTextLabel()->frame(), *row.bodyFrame);
      EXPECT_EQ(dialog->bodyTextLabel()->textColor(), ColorExtension::colorWithHex(0x786C63, 1));
    }
    EXPECT_EQ(dialog->cancelButton()->frame(), row.buttons[0]);
    EXPECT_EQ(dialog->cancelButton()->currentTitle(), row.cancel);
    // The second button exists only for a non-empty second title, and the two then share the 270
    // width at 135 each.
    ASSERT_EQ(dialog->anotherButton() != nullptr, row.buttons.size() == 2);
    if (dialog->anotherButton()) {
      EXPECT_EQ(dialog->anotherButton()->frame(), row.buttons[1]);
    }
  }
}

TEST_F(KXStoreDialogShown, AButtonReportsItsIndexThenTheDialogFadesAndLetsGo) {
  struct Row {
    const char* name;
    std::string another;
    bool pressAnother;
    bool delegateThere;
    std::vector<std::int64_t> indexes;
  };
  const std::vector<Row> rows = {
      {"the only button", "", false, true, {0}},
      {"cancel of two", "去看看", false, true, {0}},
      {"the other of two", "去看看", true, true, {1}},
      {"no delegate left", "去看看", true, false, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto listener = std::make_shared<RecordingDelegate>();
    // Only a weak reference survives the block below, so its later expiry proves the dialog let
    // itself go.
    std::weak_ptr<KXStoreDialog> weak;
    std::shared_ptr<UIButton> button;
    {
      auto dialog = KXStoreDialog::initWithTitle("兑换失败", "", listener, "确定", row.another);
      dialog->show();
      weak = dialog;
      button = row.pressAnother ? dialog->anotherButton() : dialog->cancelButton();
    }
    // Dropping the listener before the tap checks that pressing still works with no live delegate.
    if (!row.delegateThere) listener.reset();
    ASSERT_FALSE(weak.expired()) << "the shown dialog holds itself";
    EXPECT_TRUE(weak.lock()->isKeyWindow());
    ASSERT_TRUE(UIScreenProbe::tapView(button));
    // Drops the test's last reference into the dialog's view tree before the release check.
    button.reset();
    if (listener) {
      EXPECT_EQ(listener->indexes, row.indexes);
      // Every report came while the dialog was still unhidden.
      EXPECT_EQ(listener->dialogHidden, std::vector<bool>(row.indexes.size(), false));
    }
    {
      auto dialog = weak.lock();
      ASSERT_NE(dialog, nullptr);
      auto fade = std::dynamic_pointer_cast<CABasicAnimation>(dialog->layer()->animationForKey("opacity"));
      ASSERT_NE(fade, nullptr);
      EXPECT_EQ(fade->toValue(), CAAnimationValue{0.0});
      EXPECT_EQ(fade->duration(), 0.2);
    }
    // 0.25 seconds covers the 0.2 second fade, after which nothing holds the dialog.
    advance(0.25);
    EXPECT_TRUE(weak.expired());
  }
}

}  // namespace kx_store_dialog_test
}  // namespace
}  // namespace kelvo
