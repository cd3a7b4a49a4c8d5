// How the client looks to a person, over the shipped bundle and the demo
// replies: the launch, every tab, every screen of the screen table that
// opens with the demo data, and the screens reached by tapping (search
// input, dictation, the filter, the camera and its crop, the answer screen
// with its answer's menu and its reduced twin, an alert). Every
// picture they ask the bundle for is there, and every label's text stands
// out from what is drawn behind its letters by a contrast ratio of at least
// 3:1 (WCAG's formula).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FeaturePages.h"
#include "HostDemo.h"
#include "HostScript.h"
#include "HostStartup.h"
#include "ScreenContrast.h"
#include "ServedHosts.h"
#include "kit/modal/KXAlertView.h"
#include "platform/foundation/KVCObject.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/main/QKControllerManager.h"
#include "support/TestSandbox.h"

namespace kelvo::host {
namespace {

using testing::contrastRatio;
using testing::hexColour;
using testing::measureLabelContrast;

constexpr double kMinimumContrast = 3;
constexpr double kSettleSeconds = 10;
// The demo hall's first question and its first answer.
constexpr const char* kHallQuestion = "一个三角形的三个内角分别是40°、60°和多少度？";
constexpr const char* kHallAnswer = "三角形的内角和是180°，所以第三个角是 180° − 40° − 60° = 80°。看图：";

TEST(ScreenContrast, FollowsTheWcagFormula) {
  const CGPixel white{255, 255, 255, 255}, black{0, 0, 0, 255};
  EXPECT_DOUBLE_EQ(contrastRatio(black, white), 21);
  EXPECT_DOUBLE_EQ(contrastRatio(white, white), 1);
  EXPECT_NEAR(contrastRatio({0x77, 0x77, 0x77, 255}, white), 4.48, 0.01);
  EXPECT_NEAR(contrastRatio({0x8a, 0x8e, 0x94, 255}, {0x3c, 0xb3, 0x71, 255}), 1.24, 0.01)
      << "grey tab titles on green";
}

// The name a person would give the screen: the controller on show.
std::string screenName() {
  auto controller = std::dynamic_pointer_cast<KVCObject>(UIScreenProbe::visibleViewController());
  return controller ? UIScreenProbe::classNameOf(*controller) : "launch";
}

class ScreenLook : public ::testing::Test {
 protected:
  // Labels that do not stand out, one line each, naming the screen.
  void checkContrast(const std::string& where) {
    for (const auto& measured : measureLabelContrast()) {
      if (measured.ratio >= kMinimumContrast) continue;
      std::ostringstream line;
      line << where << ": label \"" << measured.label->text() << "\" " << hexColour(measured.text) << " on "
           << hexColour(measured.background) << ", " << measured.ratio << ":1";
      const CGRect at = measured.label->convertRectToView(measured.label->bounds(), nullptr);
      line << " at " << at.origin.x << "," << at.origin.y << " " << at.size.width << "x" << at.size.height;
      if (seen_.insert(line.str()).second) lowContrast_.push_back(line.str());
    }
  }

  // Back to the tab bar: what is presented leaves, the stack pops.
  static void returnToTabs() {
    auto navigation = QKControllerManager::sharedManager()->mainNavigationController();
    if (!navigation) return;
    for (int i = 0; i < 4 && navigation->presentedViewController(); ++i) {
      navigation->dismissViewControllerAnimated(false);
      settle(kSettleSeconds);
    }
    navigation->popToRootViewControllerAnimated(false);
    settle(kSettleSeconds);
  }

  // Runs host script lines, then looks at the screen they lead to.
  void walk(const std::string& script) {
    auto steps = parseScript(script);
    ASSERT_TRUE(steps.ok()) << steps.error().description;
    std::ostringstream out;
    for (const auto& step : *steps) {
      auto ran = runScriptStep(step, out);
      ASSERT_TRUE(ran.ok()) << script << ": " << ran.error().description << "\n" << UIScreenProbe::dump(true);
    }
    checkContrast(screenName() + " (after \"" + script + "\")");
  }

  // The centre button shows its pressed picture while its tab is chosen.
  static void goHome() {
    if (!UIScreenProbe::findViewWithImage("image_maintab_camera_down")) {
      UIScreenProbe::tapViewWithImage("image_maintab_camera");
      settle(kSettleSeconds);
    }
    EXPECT_TRUE(UIScreenProbe::findViewWithImage("image_maintab_camera_down"))
        << "the home page is not on show\n" << UIScreenProbe::dump(true);
  }

  void visitTabs() {
    for (const char* tab : {"问答", "知识", "发现", "我"}) {
      if (!UIScreenProbe::findViewWithText(tab)) continue;
      walk(std::string("tap ") + tab);
      // The user home asks once to bind a phone; its answer is looked at too.
      if (UIScreenProbe::findViewWithText("下次再说")) walk("tap 下次再说");
    }
    goHome();
    checkContrast(screenName());
  }

  // Every screen of the table the demo data can open on its own, pushed
  // over the tab bar.
  void visitTableScreens() {
    auto navigation = QKControllerManager::sharedManager()->mainNavigationController();
    ASSERT_NE(navigation, nullptr);
    for (const auto& name : ScreenTable::names()) {
      if (ScreenTable::kindOf(name) != ScreenTable::Kind::Screen) continue;
      if (ScreenTable::isKindOf(*navigation->viewControllers().front(), name)) continue;  // the tab bar
      auto screen = ScreenTable::create(name);
      if (!screen) continue;
      navigation->pushViewController(screen, false);
      settle(kSettleSeconds);
      checkContrast(name);
      returnToTabs();
    }
  }

  void visitTappedScreens() {
    walk("tap 问答\ntap 筛选");
    walk("tap 取消");  // the filter sheet covers the tab bar
    returnToTabs();
    goHome();
    walk("tap 搜索题目、知识点");
    walk("tap 语音");
    walk("tap 我知道了");  // the first dictation's help
    returnToTabs();
    goHome();
    walk("turn portrait\ntap 拍照搜题");
    walk("tap 点击观看拍照教程\nwait 6\nturn landscape-left\ntap-label 拍照\nwait 2");
    walk("turn portrait");
    returnToTabs();
  }

  // The hall's first question on its answer screen, its answer's menu and
  // the report reasons, and another user's question on the reduced screen
  // (opened by its link, as his profile does).
  void visitAnswerScreens() {
    walk(std::string("tap 问答\ntap ") + kHallQuestion + "\nwait 3");
    walk(std::string("long-press ") + kHallAnswer);
    walk("tap 举报");
    walk("tap 取消");
    returnToTabs();
    goHome();
    walk(std::string("command KXCommand://Switch?className=AnswerLessOperationViewController&type=0&args=") +
         R"({"key_question_id":"7003"})" + "\nwait 3");
    returnToTabs();
  }

  void showAlert() {
    auto alert = KXAlertView::initWithTitle("提示", "确定要放弃这次提问吗？", "取消", "确定", nullptr);
    alert->show();
    settle(kSettleSeconds);
    checkContrast("KXAlertView over " + screenName());
    alert->dismissWithButtonIndex(0);
    settle(kSettleSeconds);
  }

  std::vector<std::string> lowContrast_;
  std::set<std::string> seen_;
};

TEST_F(ScreenLook, EveryPictureIsInTheBundleAndEveryLabelStandsOut) {
  auto started = startDemoServer(0, KELVO_DEMO_MANIFEST);
  ASSERT_TRUE(started.ok()) << started.error().description;
  std::optional<ServedHosts> hosts((*started)->baseUrl());
  storeLoginRecordIfNone({kDemoAccount, kDemoPassword});
  usePhoto(testing::fixturePath("quality/page-plus7.png"));

  std::ostringstream out, err;
  const int code = runApplication(out, err, {}, [&](const std::string& step) {
    if (step != "started") return;
    checkContrast("launch");
    ASSERT_TRUE(leaveFeaturePages());
    checkContrast(screenName());
    visitTabs();
    visitTappedScreens();
    visitAnswerScreens();
    showAlert();
    visitTableScreens();
  });
  hosts.reset();
  EXPECT_EQ(code, 0) << err.str();

  std::string missing;
  for (const auto& picture : UIImage::missingImages()) {
    missing += "\n  " + picture.name + " (asked on " + (picture.screen.empty() ? "launch" : picture.screen) + ")";
  }
  EXPECT_TRUE(missing.empty()) << "pictures the bundle lacks:" << missing;
  EXPECT_EQ(out.str().find("missing pictures:"), std::string::npos) << "the host names them too";

  std::string labels;
  for (const auto& line : lowContrast_) labels += "\n  " + line;
  EXPECT_TRUE(labels.empty()) << "labels under " << kMinimumContrast << ":1:" << labels;
}

}  // namespace
}  // namespace kelvo::host
