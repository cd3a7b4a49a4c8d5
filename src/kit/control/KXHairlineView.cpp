/*
 * Both ways of making the view pass the frame through thin, which turns an exact 1 into 1 / scale
 * and leaves every other size alone. The interface-file path also rewrites the view's own matching
 * width or height constraints, then forces a constraint pass so the new constants take effect at
 * once.
 */
#include "kit/control/KXHairlineView.h"

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

// A scale 2 screen gives 0.5 points, a scale 3 screen about 0.333.
CGFloat onePixel() { return 1 / UIScreen::mainScreen()->scale(); }

CGRect thin(CGRect frame) {
  if (frame.size.width == 1) frame.size.width = onePixel();
  if (frame.size.height == 1) frame.size.height = onePixel();
  return frame;
}

}  // namespace

std::shared_ptr<KXHairlineView> KXHairlineView::create(CGRect frame, const UIColor& backgroundColor) {
  auto view = make<KXHairlineView>(frame);
  view->setBackgroundColor(backgroundColor);
  return view;
}

void KXHairlineView::initWithFrame(CGRect frame) { UIView::initWithFrame(thin(frame)); }

void KXHairlineView::awakeFromNib() {
  setFrame(thin(frame()));
  for (const auto& constraint : constraints()) {
    const auto attribute = constraint->firstAttribute();
    if (constraint->firstItem().get() != this || constraint->secondItem()) continue;
    if ((attribute == NSLayoutAttribute::Width || attribute == NSLayoutAttribute::Height) &&
        constraint->constant() == 1) {
      constraint->setConstant(onePixel());
    }
  }
  setNeedsUpdateConstraints();
  updateConstraintsIfNeeded();
}

}  // namespace kelvo
