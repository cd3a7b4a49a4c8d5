/*
 * Builds a border image stretched with 17-point caps and nine handles, each typed from
 * kHandleTypes and reporting to this view. It lays the handles out so that together they cover the
 * rectangle grown by kHandleReach on each side. A drag runs began, moved, ended: began saves the
 * frame as originalFrame, and each move rebuilds the frame from originalFrame plus the handle's
 * translation, brings it inside the photo, applies the minimum size and frameLimit, and tells the
 * delegate. The photo checks convert to the crop view's image container, whose bounds are the
 * unturned photo.
 */
#include "capture/crop/KXCropRectView.h"

#include <algorithm>

#include "capture/crop/KXImageCropView.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"

namespace kelvo {

namespace {

constexpr CGFloat kBorderCapInset = 17;
constexpr int kHandleTypes[9] = {
    KXCropControl::kTop,
    KXCropControl::kTop | KXCropControl::kLeft,
    KXCropControl::kTop | KXCropControl::kRight,
    KXCropControl::kLeft,
    KXCropControl::kRight,
    KXCropControl::kBottom,
    KXCropControl::kBottom | KXCropControl::kLeft,
    KXCropControl::kBottom | KXCropControl::kRight,
    KXCropControl::kMove,
};

}  // namespace

void KXCropRectView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setBackgroundColor(std::nullopt);
  setOpaque(false);
  setContentMode(UIViewContentMode::Redraw);

  backgroundImageView_ = UIImageView::create(bounds());
  backgroundImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  // Without the image asset the border stays empty, but the handles still work.
  if (auto border = UIImage::imageNamed("image_crop_editor_border")) {
    backgroundImageView_->setImage(border->resizableImageWithCapInsets(
        UIEdgeInsetsMake(kBorderCapInset, kBorderCapInset, kBorderCapInset, kBorderCapInset)));
  }
  addSubview(backgroundImageView_);

  for (std::size_t i = 0; i < controls_.size(); ++i) {
    controls_[i] = KXCropControl::create(kHandleTypes[i]);
    controls_[i]->setDelegate(std::static_pointer_cast<KXCropControlDelegate>(selfRect()));
    addSubview(controls_[i]);
  }
}

void KXCropRectView::layoutSubviews() {
  UIView::layoutSubviews();
  const CGFloat w = bounds().size.width;
  const CGFloat h = bounds().size.height;
  const CGFloat s = KXCropControl::kSize;
  const CGFloat r = kHandleReach;
  // Example, a 200 × 100 rectangle: the corners are 50-point squares centred on its corners, the
  // top handle spans x 25 to 175, the left one spans y 25 to 75, and the centre is (25, 25, 150,
  // 50); the nine tile the box from (-25, -25) to (225, 125) with no overlap.
  const CGRect topLeft = CGRectMake(-r, -r, s, s);
  const CGRect topRight = CGRectMake(w - r, -r, s, s);
  const CGRect bottomLeft = CGRectMake(-r, h - r, s, s);
  const CGRect bottomRight = CGRectMake(w - r, h - r, s, s);
  auto& [top, tl, tr, left, right, bottom, bl, br, centre] = controls_;
  tl->setFrame(topLeft);
  tr->setFrame(topRight);
  bl->setFrame(bottomLeft);
  br->setFrame(bottomRight);
  top->setFrame(CGRectMake(CGRectGetMaxX(topLeft), -r, CGRectGetMinX(topRight) - CGRectGetMaxX(topLeft), s));
  bottom->setFrame(
      CGRectMake(CGRectGetMaxX(bottomLeft), h - r, CGRectGetMinX(bottomRight) - CGRectGetMaxX(bottomLeft), s));
  left->setFrame(CGRectMake(-r, CGRectGetMaxY(topLeft), s, CGRectGetMinY(bottomLeft) - CGRectGetMaxY(topLeft)));
  right->setFrame(
      CGRectMake(w - r, CGRectGetMaxY(topRight), s, CGRectGetMinY(bottomRight) - CGRectGetMaxY(topRight)));
  centre->setFrame(CGRectMake(r, r, w - 2 * r, h - 2 * r));
}

void KXCropRectView::drawRect(CGRect rect) {
  (void)rect;
  const auto context = UIGraphicsGetCurrentContext();
  if (!context) return;
  const CGFloat w = bounds().size.width;
  const CGFloat h = bounds().size.height;
  context->setFillColor({1, 1, 1, 0.5});
  // Two lines each way, at a third and at two thirds (x = 100 and 200 for a width of 300), kept
  // one point off the edges.
  for (int i = 1; i <= 2; ++i) {
    context->fillRect(CGRectMake(w * i / 3, 1, 1, h - 2));
    context->fillRect(CGRectMake(1, h * i / 3, w - 2, 1));
  }
}

std::shared_ptr<UIView> KXCropRectView::hitTest(CGPoint point, UIEvent* event) {
  (void)event;
  if (isHidden() || !isUserInteractionEnabled() || alpha() <= 0.01) return nullptr;
  // Handle frames follow the bounds only after layout, so any pending layout is done before
  // testing.
  layoutIfNeeded();
  for (const auto& control : controls_) {
    if (CGRectContainsPoint(control->frame(), point)) return control;
  }
  return nullptr;
}

CGRect KXCropRectView::validFrameCheckByImageBoundsWithOriginalFrame(CGRect frame, bool holdSize,
                                                                     bool* isTouchBounds) {
  if (isTouchBounds) *isTouchBounds = false;
  auto cropView = std::dynamic_pointer_cast<KXImageCropView>(superview());
  // Without a crop view there is no photo to check against, so the frame comes back and the flag
  // stays false.
  if (!cropView) return frame;
  const auto& container = cropView->imageViewContainer();
  const CGRect inContainer = cropView->convertRectToView(frame, container);
  const CGRect checked = boundsCheckHelper_.validFrameCheckByBoundsWithOriginalFrameToImage(
      inContainer, container->bounds(), cropView->imageRotation(), holdSize, isTouchBounds);
  // An unchanged result returns the caller's own frame, so the conversion round trip adds no
  // rounding.
  if (checked == inContainer) return frame;
  return cropView->convertRectFromView(checked, container);
}

bool KXCropRectView::isTouchImageBounds() {
  bool touched = false;
  (void)validFrameCheckByImageBoundsWithOriginalFrame(frame(), true, &touched);
  return touched;
}

CGPoint KXCropRectView::translateScrollToFitBounds() {
  bool touched = false;
  const CGRect current = frame();
  const CGRect checked = validFrameCheckByImageBoundsWithOriginalFrame(current, true, &touched);
  if (!touched) return CGPointZero;
  return {checked.origin.x - current.origin.x, checked.origin.y - current.origin.y};
}

// Without holdSize the corners that stick out are pulled in, so the rectangle shrinks instead of
// moving.
void KXCropRectView::updateToFitBounds() { setFrame(validFrameCheckByImageBoundsWithOriginalFrame(frame(), false)); }

CGRect KXCropRectView::resizedFrameWithCropControl(const KXCropControl& control) {
  const int type = control.type();
  const CGPoint t = control.translation();
  CGRect f = originalFrame_;
  // Top wins over bottom and left over right, so each axis moves at most one edge. The centre
  // handle has no edge bits and only moves.
  if (type & KXCropControl::kTop) {
    f.origin.y += t.y;
    f.size.height -= t.y;
  } else if (type & KXCropControl::kBottom) {
    f.size.height += t.y;
  }
  if (type & KXCropControl::kLeft) {
    f.origin.x += t.x;
    f.size.width -= t.x;
  } else if (type & KXCropControl::kRight) {
    f.size.width += t.x;
  }
  const bool move = (type & KXCropControl::kMove) != 0;
  if (move) {
    f.origin.x += t.x;
    f.origin.y += t.y;
  }

  // Resizing pulls edges in to the photo; moving slides the whole rectangle at its size.
  f = validFrameCheckByImageBoundsWithOriginalFrame(f, move);

  // The minimum size holds only on the axis being dragged, so a corner can
  // still be pulled in along the other one.
  const CGRect limit = frameLimit_;
  // Example, top handle, originalFrame y 100 height 200, dragged down 180: y becomes 280 and
  // height 20. maxY stays 300, so y is held at 265 and the height is raised to 35, and both are
  // also kept within the limit's top.
  if (type & KXCropControl::kTop) {
    const CGFloat maxY = CGRectGetMaxY(f);
    f.origin.y = std::max(std::min(f.origin.y, maxY - kMinimumSize), CGRectGetMinY(limit));
    f.size.height = std::min(std::max(f.size.height, kMinimumSize), maxY - CGRectGetMinY(limit));
  } else if (type & KXCropControl::kBottom) {
    f.size.height = std::min(std::max(f.size.height, kMinimumSize), CGRectGetMaxY(limit) - f.origin.y);
  }
  if (type & KXCropControl::kLeft) {
    const CGFloat maxX = CGRectGetMaxX(f);
    f.origin.x = std::max(std::min(f.origin.x, maxX - kMinimumSize), CGRectGetMinX(limit));
    f.size.width = std::min(std::max(f.size.width, kMinimumSize), maxX - CGRectGetMinX(limit));
  } else if (type & KXCropControl::kRight) {
    f.size.width = std::min(std::max(f.size.width, kMinimumSize), CGRectGetMaxX(limit) - f.origin.x);
  }
  if (move) {
    f.origin.x = std::min(std::max(f.origin.x, CGRectGetMinX(limit)), CGRectGetMaxX(limit) - f.size.width);
    f.origin.y = std::min(std::max(f.origin.y, CGRectGetMinY(limit)), CGRectGetMaxY(limit) - f.size.height);
  }
  return f;
}

bool KXCropRectView::cropControlBegan(KXCropControl& control) {
  (void)control;
  // Every handle's touch-down reaches the delegate, including one that is then refused.
  if (auto delegate = delegate_.lock()) delegate->cropRectViewWillBeginChanging(*this);
  // A second handle must not disturb the drag under way: the frame the
  // driving handle measures from is taken only when the drag is granted.
  if (isUnderControl_) return false;
  originalFrame_ = frame();
  isUnderControl_ = true;
  return true;
}

void KXCropRectView::cropControlMoved(KXCropControl& control) {
  setFrame(resizedFrameWithCropControl(control));
  if (auto delegate = delegate_.lock()) delegate->cropRectViewDidChanged(*this);
}

void KXCropRectView::cropControlEnded(KXCropControl& control) {
  (void)control;
  // Only granted gestures end here, since the handle reports an end just for those; this frees the
  // rectangle for the next drag.
  isUnderControl_ = false;
  if (auto delegate = delegate_.lock()) delegate->cropRectViewDidEndChanging(*this);
}

}  // namespace kelvo
