#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIGraphics.h"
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


void UIProgressView::drawRect(CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context) return;
  const UIColor track = trackTint_.value_or(UIColor::colorWithWhite(0.72, 1));
  const UIColor done = progressTint_.value_or(tintColor());
  context->setFillColor({track.red(), track.green(), track.blue(), track.alpha()});
  context->fillRect(rect);
  context->setFillColor({done.red(), done.green(), done.blue(), done.alpha()});
  context->fillRect(CGRectMake(rect.origin.x, rect.origin.y, rect.size.width * progress_, rect.size.height));
}

}  // namespace kelvo
