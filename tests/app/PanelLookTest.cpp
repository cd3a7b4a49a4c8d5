// Two panels that roll over a screen, as a person sees them: the board
// picker over the new-topic composer lies on its plate (the plate is as high
// as the list on it, so the composer does not show through the board names),
// and the reward panel over the asking screen reads: its balance and its
// amounts stand out from the slate behind them by 3:1 or better.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FeaturePages.h"
#include "HostDemo.h"
#include "HostScript.h"
#include "HostStartup.h"
#include "HostWalk.h"
#include "ScreenContrast.h"
#include "ServedHosts.h"
#include "community/screen/CommunityPostGradeViewController.h"
#include "photosearch/ask/PibbetSelectingView.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIView.h"

namespace kelvo::host {
namespace {

constexpr double kMinimumContrast = 3;

// Picture views inside `root` that show a picture but are laid out 0 high
// or 0 wide while a visible view after them in the same superview covers
// their place: a plate meant to lie under that view, which shows nothing.
std::vector<std::string> flatPlatesUnderContent(const std::shared_ptr<UIView>& root) {
  std::vector<std::string> found;
  for (const auto& plate : UIScreenProbe::findViews<UIImageView>(root)) {
    const CGRect f = plate->frame();
    if (!plate->image() || (f.size.width > 0 && f.size.height > 0)) continue;
    auto parent = plate->superview();
    if (!parent) continue;
    bool after = false;
    for (const auto& sibling : parent->subviews()) {
      if (sibling == plate) {
        after = true;
        continue;
      }
      const CGRect s = sibling->frame();
      if (!after || !UIScreenProbe::isVisible(sibling) || s.size.width <= 0 || s.size.height <= 0) continue;
      if (CGRectContainsPoint(s, f.origin)) {
        std::ostringstream line;
        line << "the picture \"" << plate->image()->name() << "\" at " << f.origin.x << "," << f.origin.y << " "
             << f.size.width << "x" << f.size.height << " under a " << UIScreenProbe::classNameOf(*sibling) << " "
             << s.size.width << "x" << s.size.height;
        found.push_back(line.str());
        break;
      }
    }
  }
  return found;
}

// Labels inside `root` under the minimum contrast, one line each.
std::vector<std::string> faintLabels(const std::shared_ptr<UIView>& root) {
  std::vector<std::string> found;
  for (const auto& measured : testing::measureLabelContrast()) {
    if (measured.ratio >= kMinimumContrast || !measured.label->isDescendantOfView(root)) continue;
    std::ostringstream line;
    line << "\"" << measured.label->text() << "\" " << testing::hexColour(measured.text) << " on "
         << testing::hexColour(measured.background) << ", " << measured.ratio << ":1";
    found.push_back(line.str());
  }
  return found;
}

std::string lines(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += "\n  " + item;
  return text;
}

TEST(PanelLook, TheBoardPickerLiesOnItsPlateAndTheRewardPanelReads) {
  auto started = startDemoServer(0, KELVO_DEMO_MANIFEST);
  ASSERT_TRUE(started.ok()) << started.error().description;
  std::optional<ServedHosts> hosts((*started)->baseUrl());
  storeLoginRecordIfNone({kDemoAccount, kDemoPassword});

  std::optional<std::vector<std::string>> pickerPlates, pickerLabels, rewardLabels;
  std::size_t rewardLabelsMeasured = 0;
  std::ostringstream out, err;
  const int code = runApplication(out, err, {}, [&](const std::string& step) {
    if (step != "started") return;
    ASSERT_TRUE(leaveFeaturePages());
    if (walk("tap 发现\ntap 社区\nwait 2\ntap 发帖\nwait 1\ntap 选择版块\nwait 1")) {
      std::shared_ptr<UIView> pickerView;
      for (const auto& view : UIScreenProbe::findViews<UIView>()) {
        if (std::dynamic_pointer_cast<CommunityPostGradeViewController>(view->owningViewController())) {
          pickerView = view;
          break;
        }
      }
      EXPECT_NE(pickerView, nullptr) << "the board picker is not on show\n" << UIScreenProbe::dump(true);
      if (pickerView) {
        pickerPlates = flatPlatesUnderContent(pickerView);
        pickerLabels = faintLabels(pickerView);
      }
      walk("tap 萌图吧");
      returnHome();
    }
    if (walk("tap 搜索题目、知识点\ntype 鸡兔同笼\ntap 搜索\nwait-for 找不到答案？直接提问吧\ntap-at 160 149\ntap 悬赏\nwait 1")) {
      auto panels = UIScreenProbe::findViews<PibbetSelectingView>();
      EXPECT_FALSE(panels.empty()) << "the reward panel is not on show\n" << UIScreenProbe::dump(true);
      if (!panels.empty()) {
        rewardLabels = faintLabels(panels.front());
        for (const auto& measured : testing::measureLabelContrast()) {
          if (measured.label->isDescendantOfView(panels.front())) ++rewardLabelsMeasured;
        }
      }
      walk("tap 取消");
      returnHome();
    }
  });
  hosts.reset();
  EXPECT_EQ(code, 0) << err.str();

  ASSERT_TRUE(pickerPlates && pickerLabels);
  EXPECT_TRUE(pickerPlates->empty()) << "plates 0 high under the board list:" << lines(*pickerPlates);
  EXPECT_TRUE(pickerLabels->empty()) << "board picker labels under 3:1:" << lines(*pickerLabels);
  ASSERT_TRUE(rewardLabels);
  // The balance, cancel, confirm and the demo's four amounts.
  EXPECT_GE(rewardLabelsMeasured, 7u);
  EXPECT_TRUE(rewardLabels->empty()) << "reward panel labels under 3:1:" << lines(*rewardLabels);
}

}  // namespace
}  // namespace kelvo::host
