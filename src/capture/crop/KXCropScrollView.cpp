/*
 * Sets the zoom limits and hides the indicators once at init. After the scroll view's own handling
 * of ended or cancelled touches, it tells its delegate, but only a delegate that is a crop scroll
 * delegate.
 */
#include "capture/crop/KXCropScrollView.h"

namespace kelvo {

void KXCropScrollView::initWithFrame(CGRect frame) {
  UIScrollView::initWithFrame(frame);
  setMultipleTouchEnabled(true);
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  setBounces(false);
  setMinimumZoomScale(kMinimumZoom);
  setMaximumZoomScale(kMaximumZoom);
}

void KXCropScrollView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  UIScrollView::touchesEnded(touches, event);
  endTouch();
}

void KXCropScrollView::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
  UIScrollView::touchesCancelled(touches, event);
  endTouch();
}

void KXCropScrollView::endTouch() {
  if (auto d = std::dynamic_pointer_cast<KXCropScrollViewDelegate>(delegate())) d->cropScrollViewEndTouch(*this);
}

}  // namespace kelvo
