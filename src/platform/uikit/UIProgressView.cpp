#include "platform/uikit/UIProgressView.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

std::shared_ptr<UIProgressView> UIProgressView::create(UIProgressViewStyle style) {
  auto view = make<UIProgressView>(CGRectMake(0, 0, 0, 2));
  view->style_ = style;
  return view;
}

void UIProgressView::setProgress(double progress, bool) {
  progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
  setNeedsDisplay();
}

}  // namespace kelvo
