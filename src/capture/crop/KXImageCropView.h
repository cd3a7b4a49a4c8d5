// The working area of the crop screen: the photo fitted into the view inside
// a zoomable scroll view, turned by the screen's rotation, the crop
// rectangle over it and a dimmed surround outside it. It keeps the rectangle
// inside the photo while the user pans and zooms, and cuts the selected part
// out of the photo. Owned by the crop screen. Main thread, except the pixel
// work of a crop (cropPixels), which runs on any thread from values taken
// on the main thread (prepareCrop).
#pragma once

#include <memory>
#include <optional>

#include "capture/crop/KXCropRectView.h"
#include "capture/crop/KXCropScrollView.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class UIImage;
class UIImageView;
class UIPinchGestureRecognizer;

class KXImageCropView : public UIView, public KXCropRectViewDelegate, public KXCropScrollViewDelegate {
 public:
  static constexpr double kAroundShownAlpha = 0.7;
  static constexpr double kAroundHiddenAlpha = 0.85;
  static constexpr double kAroundDuration = 0.3;
  // Room left free above and below the photo's layout area.
  static constexpr CGFloat kLayoutTop = 20;
  static constexpr CGFloat kLayoutBottom = 40;

  // What a crop needs of the views, read on the main thread: the photo's
  // bitmap and scale, the cut in the bitmap's own axes (photo units), and
  // the photo's turn.
  struct CropWork {
    CGImageRef bitmap;
    CGFloat scale = 1;
    CGRect rect;
    CGFloat rotation = 0;
  };

  static std::shared_ptr<KXImageCropView> create(CGRect frame = CGRectZero) { return make<KXImageCropView>(frame); }

  const std::shared_ptr<UIImage>& image() const { return image_; }
  // Keeps the photo and lays it out afresh (fit, rectangle, offset).
  void setImage(std::shared_ptr<UIImage> image);

  const std::shared_ptr<KXCropScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<UIView>& zoomView() const { return zoomView_; }
  const std::shared_ptr<UIView>& imageViewContainer() const { return imageViewContainer_; }
  const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<KXCropRectView>& cropRectView() const { return cropRectView_; }
  const std::shared_ptr<UIView>& topView() const { return topView_; }
  const std::shared_ptr<UIView>& leftView() const { return leftView_; }
  const std::shared_ptr<UIView>& rightView() const { return rightView_; }
  const std::shared_ptr<UIView>& bottomView() const { return bottomView_; }
  const std::shared_ptr<UIPinchGestureRecognizer>& pinchGestureRecognizer() const { return pinch_; }
  CGFloat scaleValid() const { return scaleValid_; }
  bool hideAroundWhenCropRectEndChanging() const { return hideAroundWhenCropRectEndChanging_; }

  // The crop rectangle's frame in this view's coordinates (screen points).
  CGRect cropRect() const;
  // The selected part of the photo: its pixels in the bitmap's own axes,
  // orientation up, with the photo's turn applied. Releases the photo, so a
  // second call answers null; null also without a photo or with nothing to
  // cut.
  std::shared_ptr<UIImage> croppedImage();
  // The views' part of croppedImage: nullopt without a photo. Releases the
  // photo.
  std::optional<CropWork> prepareCrop();
  // The pixels' part; any thread. Null when nothing is left to cut.
  static std::shared_ptr<UIImage> cropPixels(const CropWork& work);

  // Adds `angle` radians (clockwise as shown) to the photo's turn and pulls
  // the rectangle inside the turned photo.
  void rotateImage(CGFloat angle);
  // The photo's current turn, in single precision.
  CGFloat imageRotation() const;

  void showAround();
  void hideAround();
  void layoutCropRectViewWithRect(CGRect rect);

  std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override;

  void cropRectViewWillBeginChanging(KXCropRectView& view) override;
  void cropRectViewDidChanged(KXCropRectView& view) override;
  void cropRectViewDidEndChanging(KXCropRectView& view) override;
  void cropScrollViewEndTouch(KXCropScrollView& scrollView) override;
  std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidZoom(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewDidEndZooming(UIScrollView& scrollView, const std::shared_ptr<UIView>& view, CGFloat scale) override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<KXImageCropView> selfCrop() { return sharedFromThisAs<KXImageCropView>(); }
  // The largest rectangle of the photo's aspect ratio centred in the
  // layout area; empty without a photo.
  CGRect fitRect() const;
  void setupImageView();
  void layoutOverlayViewWithCropRect(CGRect rect);
  void setAroundAlpha(double alpha);
  void updateScrollViewToValidWhenScroll();
  void pinched(UIPinchGestureRecognizer& pinch);
  // Sets the zoom scale, keeping the middle of the visible area in place.
  void zoomKeepingCentre(CGFloat scale);
  // After a zoom step: back to scaleValid when the rectangle no longer
  // fits the photo, then the rectangle's slide.
  void zoomStepDidEnd();

  std::shared_ptr<UIImage> image_;
  std::shared_ptr<KXCropScrollView> scrollView_;
  std::shared_ptr<UIView> zoomView_;
  std::shared_ptr<UIView> imageViewContainer_;
  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<KXCropRectView> cropRectView_;
  std::shared_ptr<UIView> topView_;
  std::shared_ptr<UIView> leftView_;
  std::shared_ptr<UIView> rightView_;
  std::shared_ptr<UIView> bottomView_;
  std::shared_ptr<UIPinchGestureRecognizer> pinch_;
  CGFloat scaleValid_ = 1;
  bool hideAroundWhenCropRectEndChanging_ = true;
  bool zoomStepRunning_ = false;
};

}  // namespace kelvo
