// The crop rectangle on the crop screen: a transparent view whose frame is
// the rectangle (in the crop view's coordinates), drawn as a stretched
// border with a thirds grid, with nine handles that move and resize it. It
// keeps the rectangle inside the shown photo and within frameLimit and lets
// one handle drive at a time. Owned by the crop view, its superview; main
// thread only.
#pragma once

#include <array>
#include <memory>

#include "capture/crop/KXCropControl.h"
#include "capture/crop/KXCropViewBoundsCheckHelper.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class KXCropRectView;
class UIImageView;

class KXCropRectViewDelegate {
 public:
  virtual ~KXCropRectViewDelegate() = default;
  virtual void cropRectViewWillBeginChanging(KXCropRectView& view) = 0;
  virtual void cropRectViewDidChanged(KXCropRectView& view) = 0;
  virtual void cropRectViewDidEndChanging(KXCropRectView& view) = 0;
};

class KXCropRectView : public UIView, public KXCropControlDelegate {
 public:
  static constexpr CGFloat kMinimumSize = 35;
  static constexpr CGFloat kHandleReach = KXCropControl::kSize / 2;

  static std::shared_ptr<KXCropRectView> create(CGRect frame = CGRectZero) { return make<KXCropRectView>(frame); }

  void setDelegate(const std::shared_ptr<KXCropRectViewDelegate>& delegate) { delegate_ = delegate; }
  CGRect frameLimit() const { return frameLimit_; }
  void setFrameLimit(CGRect limit) { frameLimit_ = limit; }
  CGRect originalFrame() const { return originalFrame_; }
  bool isUnderControl() const { return isUnderControl_; }
  const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
  // In subview order: top, top-left, top-right, left, right, bottom,
  // bottom-left, bottom-right, centre.
  const std::array<std::shared_ptr<KXCropControl>, 9>& controls() const { return controls_; }

  // The frame the control's current translation gives, from originalFrame.
  CGRect resizedFrameWithCropControl(const KXCropControl& control);
  // `frame` (crop view coordinates) brought inside the photo the crop view
  // shows; unchanged when the view is not inside a crop view.
  CGRect validFrameCheckByImageBoundsWithOriginalFrame(CGRect frame, bool holdSize, bool* isTouchBounds = nullptr);
  // Whether the current frame, slid at its size, had to move.
  bool isTouchImageBounds();
  // How far the rectangle must slide to lie inside the photo; (0, 0) inside.
  CGPoint translateScrollToFitBounds();
  // Shrinks the frame where it leaves the photo.
  void updateToFitBounds();

  void layoutSubviews() override;
  void drawRect(CGRect rect) override;
  // The first handle, in subview order, whose frame holds the point; none
  // otherwise (the handles reach 25 points outside the bounds).
  std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override;

  bool cropControlBegan(KXCropControl& control) override;
  void cropControlMoved(KXCropControl& control) override;
  void cropControlEnded(KXCropControl& control) override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<KXCropRectView> selfRect() { return sharedFromThisAs<KXCropRectView>(); }

  std::shared_ptr<UIImageView> backgroundImageView_;
  std::array<std::shared_ptr<KXCropControl>, 9> controls_;
  CGRect frameLimit_;
  CGRect originalFrame_;
  bool isUnderControl_ = false;
  KXCropViewBoundsCheckHelper boundsCheckHelper_;
  std::weak_ptr<KXCropRectViewDelegate> delegate_;
};

}  // namespace kelvo
