// A fresh installation opens on the feature pages, over the home page: a
// person swipes to the last page and taps it. Host tests that start from
// the home page do so once the launch has settled ("started"). Main thread.
#pragma once

#include <memory>

#include "HostScript.h"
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

}  // namespace kelvo::host
