/*
 * Stacks the crop screen's layers: a scroll view holding a zoom view; inside it, the unturned
 * photo box (the image container), with the image view carrying the photo's turn; then four black
 * views dimming around the rectangle, and the crop rectangle on top. Zooming comes from the view's
 * own pinch. A step that leaves the rectangle sticking out of the photo goes back to the last good
 * scale, and scrolling slides the content back under the rectangle. Cropping runs in two steps:
 * prepareCrop maps the rectangle into the bitmap's frame and lets go of the photo, then cropPixels
 * cuts and turns.
 */
#include "capture/crop/KXImageCropView.h"

#include <algorithm>
#include <cmath>

#include "capture/photo/ImageRotate.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIPinchGestureRecognizer.h"

namespace kelvo {

namespace {

// How far outside the rectangle a touch still reaches its handles.
constexpr CGFloat kHandleReach = KXCropRectView::kHandleReach;
// Inset of the initial rectangle from the photo's long sides.
constexpr CGFloat kInitialInset = 15;

std::shared_ptr<UIView> makeSurroundView() {
  auto view = UIView::create();
  view->setBackgroundColor(UIColor::blackColor());
  view->setUserInteractionEnabled(false);
  view->setAlpha(KXImageCropView::kAroundHiddenAlpha);
  return view;
}

}  // namespace

void KXImageCropView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  const CGRect b = bounds();
  // This frame is provisional: setupImageView moves it to the layout area once a photo is set.
  scrollView_ = KXCropScrollView::create(UIEdgeInsetsInsetRect(b, UIEdgeInsetsMake(44, 0, 44, 0)));
  scrollView_->setDelegate(std::static_pointer_cast<KXCropScrollViewDelegate>(selfCrop()));
  // Zooming follows the crop view's own pinch, which also works over the
  // rectangle; the scroll view's built-in one would zoom a second time.
  scrollView_->pinchGestureRecognizer()->setEnabled(false);
  addSubview(scrollView_);

  // The scroll view zooms zoomView_. The crop checks use imageViewContainer_'s bounds as the
  // unturned photo, while rotation goes on imageView_'s transform.
  zoomView_ = UIView::create();
  zoomView_->setBackgroundColor(std::nullopt);
  scrollView_->addSubview(zoomView_);
  imageViewContainer_ = UIView::create();
  imageViewContainer_->setBackgroundColor(std::nullopt);
  zoomView_->addSubview(imageViewContainer_);
  imageView_ = UIImageView::create();
  imageView_->setContentMode(UIViewContentMode::ScaleToFill);
  imageView_->setBackgroundColor(std::nullopt);
  imageView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  imageViewContainer_->addSubview(imageView_);

  topView_ = makeSurroundView();
  leftView_ = makeSurroundView();
  rightView_ = makeSurroundView();
  bottomView_ = makeSurroundView();
  // Added before the rectangle, so the dimming lies over the photo and under the handles.
  addSubview(topView_);
  addSubview(leftView_);
  addSubview(rightView_);
  addSubview(bottomView_);

  cropRectView_ = KXCropRectView::create();
  cropRectView_->setDelegate(std::static_pointer_cast<KXCropRectViewDelegate>(selfCrop()));
  addSubview(cropRectView_);
  layoutCropRectViewWithRect(UIEdgeInsetsInsetRect(b, UIEdgeInsetsMake(40, 60, 40, 60)));

  std::weak_ptr<KXImageCropView> weak = selfCrop();
  pinch_ = UIPinchGestureRecognizer::create(this, [weak](UIGestureRecognizer& recognizer) {
    if (auto me = weak.lock()) me->pinched(static_cast<UIPinchGestureRecognizer&>(recognizer));
  });
  addGestureRecognizer(pinch_);
}

void KXImageCropView::setImage(std::shared_ptr<UIImage> image) {
  image_ = std::move(image);
  setupImageView();
}

CGRect KXImageCropView::fitRect() const {
  if (!image_) return CGRectZero;
  const CGRect b = bounds();
  const CGRect area = CGRectMake(b.origin.x, b.origin.y + kLayoutTop, b.size.width,
                                 b.size.height - kLayoutTop - kLayoutBottom);
  const CGSize size = image_->size();
  if (size.width <= 0 || size.height <= 0 || area.size.width <= 0 || area.size.height <= 0) return CGRectZero;
  // Aspect fit: for example, a 1280 × 720 photo in a 375 × 500 area takes a scale of 0.293, giving
  // 375 × 211 centred vertically.
  const CGFloat scale = std::min(area.size.width / size.width, area.size.height / size.height);
  const CGSize fit = {size.width * scale, size.height * scale};
  return CGRectMake(CGRectGetMidX(area) - fit.width / 2, CGRectGetMidY(area) - fit.height / 2, fit.width,
                    fit.height);
}

void KXImageCropView::setupImageView() {
  if (!image_) return;
  const CGRect b = bounds();
  const CGRect area = CGRectMake(b.origin.x, b.origin.y + kLayoutTop, b.size.width,
                                 b.size.height - kLayoutTop - kLayoutBottom);
  const CGRect fit = fitRect();

  // Zoom goes back to 1 with the flag set, so the zoom callback does not check the old rectangle
  // against a half-built layout.
  zoomStepRunning_ = true;
  scrollView_->setZoomScale(1);
  zoomStepRunning_ = false;
  scaleValid_ = 1;
  imageView_->setTransform(CGAffineTransformIdentity);
  scrollView_->setFrame(area);
  // The extra room of one layout area lets the photo be panned until its
  // edge reaches the middle of the area.
  zoomView_->setFrame(CGRectMake(0, 0, fit.size.width + area.size.width, fit.size.height + area.size.height));
  imageViewContainer_->setFrame(
      CGRectMake(area.size.width / 2, area.size.height / 2, fit.size.width, fit.size.height));
  imageView_->setFrame(imageViewContainer_->bounds());
  imageView_->setImage(image_);
  scrollView_->setContentSize(zoomView_->frame().size);

  // The rectangle may go anywhere within the layout area, not only over the photo.
  cropRectView_->setFrameLimit(scrollView_->frame());
  // A landscape fit loses 15 points at left and right and a quarter of its height at top and
  // bottom, so 375 × 211 becomes 345 × 105.5; a portrait fit works the other way round.
  const CGRect initial = fit.size.width > fit.size.height ? CGRectInset(fit, kInitialInset, fit.size.height / 4)
                                                          : CGRectInset(fit, fit.size.width / 4, kInitialInset);
  layoutCropRectViewWithRect(initial);
  // The container sits half an area in, so this offset puts the photo's centre on the area's
  // centre, where fit placed it, and the initial rectangle lies on the photo.
  scrollView_->setContentOffset(CGPointMake(fit.size.width / 2, fit.size.height / 2));
}

CGRect KXImageCropView::cropRect() const { return cropRectView_->frame(); }

CGFloat KXImageCropView::imageRotation() const {
  const CGAffineTransform t = imageView_->transform();
  return static_cast<CGFloat>(std::atan2(static_cast<float>(t.b), static_cast<float>(t.a)));
}

void KXImageCropView::rotateImage(CGFloat angle) {
  imageView_->setTransform(CGAffineTransformRotate(imageView_->transform(), angle));
  // The turned photo may no longer cover the rectangle, so the rectangle shrinks to fit, and the
  // dimming then follows its new frame.
  cropRectView_->updateToFitBounds();
  layoutCropRectViewWithRect(cropRectView_->frame());
}

void KXImageCropView::layoutCropRectViewWithRect(CGRect rect) {
  cropRectView_->setFrame(rect);
  layoutOverlayViewWithCropRect(rect);
}

void KXImageCropView::layoutOverlayViewWithCropRect(CGRect c) {
  const CGRect b = bounds();
  // The right and bottom views start one point inside the rectangle, on
  // whole points of single precision.
  const CGFloat r = std::floor(static_cast<float>(CGRectGetMaxX(c))) - 1;
  const CGFloat s = std::floor(static_cast<float>(CGRectGetMaxY(c))) - 1;
  const CGFloat minX = CGRectGetMinX(c);
  leftView_->setFrame(CGRectMake(0, 0, minX, b.size.height));
  rightView_->setFrame(CGRectMake(r, 0, b.size.width - r, b.size.height));
  topView_->setFrame(CGRectMake(minX, 0, r - minX, CGRectGetMinY(c)));
  bottomView_->setFrame(CGRectMake(minX, s, r - minX, b.size.height - s));
}

void KXImageCropView::setAroundAlpha(double alpha) {
  // The left view stands for all four, so an animation runs only on a real change.
  if (leftView_->alpha() == alpha) return;
  std::weak_ptr<KXImageCropView> weak = selfCrop();
  UIView::animateWithDuration(kAroundDuration, [weak, alpha] {
    auto me = weak.lock();
    if (!me) return;
    for (const auto& view : {me->topView_, me->leftView_, me->rightView_, me->bottomView_}) view->setAlpha(alpha);
  });
}

void KXImageCropView::showAround() { setAroundAlpha(kAroundShownAlpha); }

void KXImageCropView::hideAround() { setAroundAlpha(kAroundHiddenAlpha); }

std::shared_ptr<UIView> KXImageCropView::hitTest(CGPoint point, UIEvent* event) {
  if (isHidden() || !isUserInteractionEnabled() || alpha() <= 0.01 || !pointInside(point, event)) return nullptr;
  // Any touch inside shows the dimming. Repeated hit tests change nothing more, because an
  // unchanged alpha starts no animation.
  showAround();
  // Touches up to kHandleReach outside the rectangle go to its handles, which tile that whole
  // band.
  if (CGRectContainsPoint(CGRectInset(cropRect(), -kHandleReach, -kHandleReach), point)) {
    return cropRectView_->hitTest(convertPointToView(point, cropRectView_), event);
  }
  if (CGRectContainsPoint(scrollView_->frame(), point)) return scrollView_;
  return UIView::hitTest(point, event);
}

void KXImageCropView::cropRectViewWillBeginChanging(KXCropRectView& view) { (void)view; }

void KXImageCropView::cropRectViewDidChanged(KXCropRectView& view) { layoutCropRectViewWithRect(view.frame()); }

void KXImageCropView::cropRectViewDidEndChanging(KXCropRectView& view) {
  (void)view;
  // This flag is cleared during a pinch, so a rectangle drag that ends mid-pinch leaves the
  // dimming shown.
  if (hideAroundWhenCropRectEndChanging_) hideAround();
}

void KXImageCropView::cropScrollViewEndTouch(KXCropScrollView& scrollView) {
  (void)scrollView;
  hideAround();
}

std::shared_ptr<UIView> KXImageCropView::viewForZoomingInScrollView(UIScrollView& scrollView) {
  (void)scrollView;
  return zoomView_;
}

void KXImageCropView::scrollViewDidScroll(UIScrollView& scrollView) {
  // Zooms run their own check in zoomStepDidEnd, after the offset is set.
  if (zoomStepRunning_ || scrollView.isZooming()) return;
  updateScrollViewToValidWhenScroll();
}

void KXImageCropView::scrollViewDidZoom(UIScrollView& scrollView) {
  (void)scrollView;
  // The crop view's own zoom steps run the check once the offset is set.
  if (zoomStepRunning_) return;
  zoomStepRunning_ = true;
  zoomStepDidEnd();
  zoomStepRunning_ = false;
}

// Example: at zoom 1, a visible area of 300 × 400 with offset (100, 50) puts the centre at (250,
// 250); at zoom 2 the offset becomes (350, 300), clamped to the content. The ratio comes from the
// scale actually set, so the 1 to 5 limits keep the centre right.
void KXImageCropView::zoomKeepingCentre(CGFloat scale) {
  const CGFloat old = scrollView_->zoomScale();
  const CGSize visible = scrollView_->bounds().size;
  const CGPoint offset = scrollView_->contentOffset();
  const CGPoint centre = {offset.x + visible.width / 2, offset.y + visible.height / 2};
  scrollView_->setZoomScale(scale);
  const CGFloat ratio = scrollView_->zoomScale() / old;
  const CGSize content = scrollView_->contentSize();
  scrollView_->setContentOffset(
      {std::clamp(centre.x * ratio - visible.width / 2, 0.0, std::max(0.0, content.width - visible.width)),
       std::clamp(centre.y * ratio - visible.height / 2, 0.0, std::max(0.0, content.height - visible.height))});
}

void KXImageCropView::zoomStepDidEnd() {
  // A scale that leaves the rectangle sticking out of the photo is undone back to the last scale
  // that fit; a scale that fits becomes the new last one.
  if (cropRectView_->isTouchImageBounds()) {
    zoomKeepingCentre(scaleValid_);
  } else {
    scaleValid_ = scrollView_->zoomScale();
  }
  updateScrollViewToValidWhenScroll();
}

void KXImageCropView::scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) {
  (void)scrollView;
  (void)decelerate;
  hideAround();
}

void KXImageCropView::scrollViewDidEndZooming(UIScrollView& scrollView, const std::shared_ptr<UIView>& view,
                                              CGFloat scale) {
  (void)scrollView;
  (void)view;
  (void)scale;
  hideAround();
}

void KXImageCropView::updateScrollViewToValidWhenScroll() {
  // Moving the offset by the rectangle's needed slide moves the photo the other way under it. For
  // example, a rectangle 20 points past the photo's right edge gives d.x = -20, so the offset
  // falls by 20 and the photo shifts right.
  const CGPoint d = cropRectView_->translateScrollToFitBounds();
  if (d.x == 0 && d.y == 0) return;
  const CGPoint offset = scrollView_->contentOffset();
  const CGSize content = scrollView_->contentSize();
  const CGSize visible = scrollView_->bounds().size;
  const CGPoint next = {std::clamp(offset.x + d.x, 0.0, std::max(0.0, content.width - visible.width)),
                        std::clamp(offset.y + d.y, 0.0, std::max(0.0, content.height - visible.height))};
  scrollView_->setContentOffset(next, false);
}

void KXImageCropView::pinched(UIPinchGestureRecognizer& pinch) {
  switch (pinch.state()) {
    case UIGestureRecognizerState::Began:
      hideAroundWhenCropRectEndChanging_ = false;
      break;
    case UIGestureRecognizerState::Changed: {
      // Like the phone's own zoom setter, the step keeps the middle of the
      // visible area in place.
      zoomStepRunning_ = true;
      zoomKeepingCentre(scrollView_->zoomScale() * pinch.scale());
      zoomStepDidEnd();
      zoomStepRunning_ = false;
      // Resetting the recogniser's scale makes each change a ratio on the current zoom: zoom 2 and
      // a pinch step of 1.1 give 2.2.
      pinch.setScale(1);
      break;
    }
    case UIGestureRecognizerState::Ended:
    case UIGestureRecognizerState::Cancelled:
      hideAroundWhenCropRectEndChanging_ = true;
      hideAround();
      break;
    default:
      break;
  }
}

std::optional<KXImageCropView::CropWork> KXImageCropView::prepareCrop() {
  if (!image_) return std::nullopt;
  const CGRect fit = fitRect();
  if (fit.size.height <= 0) return std::nullopt;
  // The container's coordinates are in the unzoomed fit size, so k turns them into photo points,
  // e.g. 720 / 211 ≈ 3.41.
  CGRect r = convertRectToView(cropRect(), imageViewContainer_);
  const CGSize size = image_->size();
  const CGFloat k = size.height / fit.size.height;
  r = CGRectMake(r.origin.x * k, r.origin.y * k, r.size.width * k, r.size.height * k);

  const CGFloat w = size.width;
  const CGFloat h = size.height;
  // The rectangle is in the shown photo's frame. For turned orientations it is mapped into the
  // stored bitmap's frame, because cropPixels wraps that bitmap as Up. Example, Right, shown 720 ×
  // 1280, r (100, 200, 300, 400) becomes (200, 320, 400, 300).
  switch (image_->imageOrientation()) {
    case UIImageOrientation::Right:
      r = CGRectMake(CGRectGetMinY(r), w - CGRectGetMaxX(r), r.size.height, r.size.width);
      break;
    case UIImageOrientation::Left:
      r = CGRectMake(h - CGRectGetMaxY(r), CGRectGetMinX(r), r.size.height, r.size.width);
      break;
    case UIImageOrientation::Down:
      r = CGRectMake(w - CGRectGetMaxX(r), h - CGRectGetMaxY(r), r.size.width, r.size.height);
      break;
    default:
      break;
  }
  CropWork work{image_->CGImage(), image_->scale(), r, imageRotation()};
  // One photo gives one crop: the view lets go of it here.
  image_.reset();
  return work;
}

std::shared_ptr<UIImage> KXImageCropView::cropPixels(const CropWork& work) {
  // Works from the CropWork values alone; a work with no bitmap gives no image.
  if (!work.bitmap) return nullptr;
  auto upright = UIImage::imageWithCGImage(work.bitmap, work.scale, UIImageOrientation::Up);
  return imageWithRotate(upright, work.rotation, work.rect);
}

std::shared_ptr<UIImage> KXImageCropView::croppedImage() {
  auto work = prepareCrop();
  // A second call finds no photo, since prepareCrop let it go, and returns null.
  return work ? cropPixels(*work) : nullptr;
}

}  // namespace kelvo
