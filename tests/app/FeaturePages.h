// A fresh installation opens on the feature pages, over the home page: a
// person swipes to the last page and taps it. Host tests that start from
// the home page do so once the launch has settled ("started"). Main thread.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HostScript.h"
#include "HostStartup.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreenProbe.h"
#include "shell/main/FeatureViewController.h"

namespace kelvo::host {

inline constexpr double kFeaturePagesSettleSeconds = 5;

// True when the feature pages were on show and a tap on the last one ended
// the tour (or none were on show).
inline bool leaveFeaturePages() {
  auto pages = std::dynamic_pointer_cast<FeatureViewController>(UIScreenProbe::visibleViewController());
  if (!pages) return true;
  for (std::size_t page = 1; page < pages->arrOfImageViews().size(); ++page) {
    const CGPoint from = UIScreenProbe::screenCenterOf(pages->imagesScrollView());
    UIScreenProbe::dragOnScreen(from, CGPointMake(from.x - 200, from.y), 0.2, 8);
    settle(kFeaturePagesSettleSeconds);
  }
  if (pages->arrOfImageViews().empty()) return false;
  const std::shared_ptr<UIView> last = pages->arrOfImageViews().back();
  if (!UIScreenProbe::tapView(last)) return false;
  settle(kFeaturePagesSettleSeconds);
  return !std::dynamic_pointer_cast<FeatureViewController>(UIScreenProbe::visibleViewController());
}

// A run's step handler that leaves the feature pages once the launch has
// settled, then hands every step to `then`.
inline StepHandler fromHomePage(StepHandler then = nullptr) {
  return [then = std::move(then)](const std::string& step) {
    if (step == "started") {
      EXPECT_TRUE(leaveFeaturePages());
    }
    if (then) then(step);
  };
}

}  // namespace kelvo::host
