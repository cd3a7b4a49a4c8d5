// Walking the application in-process, as the host's script does: script
// lines run one by one, and a way back to the home page between walks.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "HostScript.h"
#include "platform/uikit/UIScreenProbe.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/main/QKControllerManager.h"

namespace kelvo::host {

inline constexpr double kWalkSettleSeconds = 10;

// Runs host script lines; false with the failure recorded when one fails.
inline bool walk(const std::string& script) {
  auto steps = parseScript(script);
  EXPECT_TRUE(steps.ok()) << steps.error().description;
  if (!steps.ok()) return false;
  std::ostringstream out;
  for (const auto& step : *steps) {
    auto ran = runScriptStep(step, out);
    if (!ran.ok()) {
      ADD_FAILURE() << script << ": " << ran.error().description << "\n" << UIScreenProbe::dump(true);
      return false;
    }
  }
  return true;
}

// Back to the home page: what is presented leaves, the stack pops, the
// camera tab is chosen.
inline void returnHome() {
  auto navigation = QKControllerManager::sharedManager()->mainNavigationController();
  if (!navigation) return;
  for (int i = 0; i < 4 && navigation->presentedViewController(); ++i) {
    navigation->dismissViewControllerAnimated(false);
    settle(kWalkSettleSeconds);
  }
  navigation->popToRootViewControllerAnimated(false);
  settle(kWalkSettleSeconds);
  if (!UIScreenProbe::findViewWithImage("image_maintab_camera_down")) {
    UIScreenProbe::tapViewWithImage("image_maintab_camera");
    settle(kWalkSettleSeconds);
  }
}

}  // namespace kelvo::host
