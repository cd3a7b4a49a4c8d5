/*
 * Tests the update dialog as a window that keeps itself alive while it is shown. The fixture shows
 * a dialog the way a caller would and keeps only a weak pointer, so each test can check what the
 * dialog displays and also when it releases itself. That release happens once it is dismissed and
 * the main run loop drains. A recording delegate collects every button report as a pair of the
 * reporting dialog and the index passed. Table rows cover the forced and optional layouts, each
 * button's effect on the delegate, the application's opened URLs and visibility, and a delegate
 * dropped before the press.
 */
#include "kit/modal/KXUpdateAlertView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/modal/KXUpdateAlertContentViewController.h"
#include "kit/modal/KXUpdateAlertViewDelegate.h"
#include "kit/KitRegistration.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITextView.h"

namespace kelvo {
namespace {
namespace kx_update_alert_view_test {

constexpr const char* kDownloadPage = "https://download.kelvo.example/app";

// Appends on every call, so alerts[i] and indices[i] always describe the same report.
class RecordingDelegate : public KXUpdateAlertViewDelegate {
 public:
  void updateAlertView(const std::shared_ptr<KXUpdateAlertView>& alertView, std::int64_t index) override {
    alerts.push_back(alertView);
    indices.push_back(index);
  }
  std::vector<std::shared_ptr<KXUpdateAlertView>> alerts;
  std::vector<std::int64_t> indices;
};

class KXUpdateAlertViewShown : public ::testing::Test {
 protected:
  void SetUp() override { registerKit(); }

  // A dialog made, filled and shown as the version manager does, the maker
  // keeping only a weak reference.
  std::weak_ptr<KXUpdateAlertView> show(bool isForce, const std::string& targetURL, std::vector<std::string> features) {
    // Once this local shared_ptr goes out of scope, the returned weak_ptr is the caller's only
    // handle, so any survival after return must come from the dialog itself.
    auto alert = KXUpdateAlertView::create(UIScreen::mainScreen()->bounds());
    alert->setUpdateAlertViewDelegate(delegate);
    alert->setIsForce(isForce);
    alert->setFeatures(std::move(features));
    alert->setTargetURL(targetURL);
    alert->show();
    return alert;
  }

  // Handed to every dialog this fixture shows; one test resets it to check that a press still
  // closes the dialog after the fixture lets go of its delegate.
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(KXUpdateAlertViewShown, ShowsTheFeaturesAboveEverythingAndKeepsItselfAlive) {
  auto weak = show(false, kDownloadPage, {"拍照搜题更快", "新增每日一练"});
  auto alert = weak.lock();
  ASSERT_NE(alert, nullptr);
  EXPECT_FALSE(alert->isHidden());
  EXPECT_TRUE(alert->isKeyWindow());
  EXPECT_EQ(alert->windowLevel(), UIWindowLevelAlert);
  auto content = alert->contentViewController();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(alert->rootViewController(), content);
  ASSERT_NE(content->textViewContent, nullptr);
  // The features are joined by one newline each, with no trailing newline.
  EXPECT_EQ(content->textViewContent->text(), "拍照搜题更快\n新增每日一练");
  EXPECT_FALSE(content->textViewContent->isEditable());
  // With the test's strong reference dropped and the queue drained, the shown dialog is still
  // alive. Only after dismiss and a second drain does the weak pointer expire, so the release
  // waits for a turn of the run loop.
  alert.reset();
  RunLoop::main().drain();
  EXPECT_FALSE(weak.expired());
  weak.lock()->dismiss();
  RunLoop::main().drain();
  EXPECT_TRUE(weak.expired());
}

TEST_F(KXUpdateAlertViewShown, AForcedUpdateHasOnlyTheWideUpdateButton) {
  struct Row {
    bool isForce;
    bool laterHidden;
    double nowWidth;
  };
  // The optional row shows both buttons with a 130-point update button. The forced row hides the
  // later button and widens the update button to 260.
  for (const Row& row : {Row{false, false, 130}, Row{true, true, 260}}) {
    SCOPED_TRACE(row.isForce);
    auto alert = show(row.isForce, kDownloadPage, {}).lock();
    ASSERT_NE(alert, nullptr);
    auto content = alert->contentViewController();
    // Forces layout so the constraint's constant is already applied to the button's frame before
    // the frame is read.
    alert->layoutIfNeeded();
    EXPECT_EQ(content->buttonLater->isHidden(), row.laterHidden);
    EXPECT_EQ(content->widthButtonNow->constant(), row.nowWidth);
    EXPECT_EQ(content->buttonNow->frame().size.width, row.nowWidth);
    // Both layouts keep the update button inside the panel, at its right.
    auto panel = content->buttonNow->superview();
    // In both rows the right edge sits 10 points in from the panel's width.
    EXPECT_EQ(CGRectGetMaxX(content->buttonNow->frame()), panel->bounds().size.width - 10);
    // An empty list shows an empty text.
    EXPECT_EQ(content->textViewContent->text(), "");
    // Dismissed at the end of each row so the next row's dialog is the only one shown.
    alert->dismiss();
  }
}

TEST_F(KXUpdateAlertViewShown, ButtonsReportToTheDelegateOpenThePageAndClose) {
  enum Button { kLater, kNow };
  struct Row {
    const char* name;
    bool isForce;
    std::string targetURL;
    Button button;
    std::vector<std::int64_t> indices;
    std::vector<std::string> opened;
    bool closes;
  };
  // The later button reports index 0 and the update button reports index 1. An invalid address is
  // still reported and still closes the dialog, but it opens nothing.
  const std::vector<Row> rows = {
      {"later", false, kDownloadPage, kLater, {0}, {}, true},
      {"update now", false, kDownloadPage, kNow, {1}, {kDownloadPage}, true},
      // Forced: the page opens, nobody is told and the dialog stays.
      {"forced update now", true, kDownloadPage, kNow, {}, {kDownloadPage}, false},
      {"update now with an invalid address", false, "not a url", kNow, {1}, {}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    delegate->alerts.clear();
    delegate->indices.clear();
    auto app = UIApplication::sharedApplication();
    // The opened-URL list accumulates across rows, so only the entries added after this count are
    // compared.
    const std::size_t openedBefore = app->openedURLs().size();
    auto weak = show(row.isForce, row.targetURL, {"a"});
    {
      auto alert = weak.lock();
      ASSERT_NE(alert, nullptr);
      auto content = alert->contentViewController();
      (row.button == kLater ? content->buttonLater : content->buttonNow)
          ->sendActionsForControlEvents(UIControlEventTouchUpInside);
      EXPECT_EQ(delegate->indices, row.indices);
      // Every report must carry the dialog that was pressed, not some other instance.
      for (const auto& reported : delegate->alerts) EXPECT_EQ(reported, alert);
      EXPECT_EQ(std::vector<std::string>(app->openedURLs().begin() + openedBefore, app->openedURLs().end()),
                row.opened);
      EXPECT_EQ(alert->isHidden(), row.closes);
    }
    // Clears the recorded strong pointers so the recorder cannot keep the dialog alive and make
    // the expiry check below pass or fail for the wrong reason.
    delegate->alerts.clear();
    RunLoop::main().drain();
    // A closed dialog lets go of itself after the turn; a forced one stays.
    EXPECT_EQ(weak.expired(), row.closes);
    // A forced dialog is still shown here; dismissing it keeps it from lingering into the next
    // row.
    if (auto alert = weak.lock()) alert->dismiss();
  }
}

TEST_F(KXUpdateAlertViewShown, ADelegateThatIsGoneIsSkippedAndTheDialogStillCloses) {
  auto weak = show(false, kDownloadPage, {"a"});
  // The fixture drops its reference before the press, so the dialog is left with whatever delegate
  // pointer it kept.
  delegate.reset();
  auto alert = weak.lock();
  ASSERT_NE(alert, nullptr);
  alert->contentViewController()->buttonLater->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_TRUE(alert->isHidden());
  alert.reset();
  RunLoop::main().drain();
  EXPECT_TRUE(weak.expired());
}

}  // namespace kx_update_alert_view_test
}  // namespace
}  // namespace kelvo
