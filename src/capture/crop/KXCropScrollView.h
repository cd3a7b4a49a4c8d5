// The zoomable, pannable area under the crop rectangle: no indicators, no
// bounce, zoom 1 to 5, and a call to its crop delegate whenever the touches
// on it end. Owned by the crop view; main thread only.
#pragma once

#include <memory>

#include "platform/uikit/UIScrollView.h"

namespace kelvo {

class KXCropScrollView;

class KXCropScrollViewDelegate : public UIScrollViewDelegate {
 public:
  virtual void cropScrollViewEndTouch(KXCropScrollView& scrollView) { (void)scrollView; }
};

class KXCropScrollView : public UIScrollView {
 public:
  static constexpr CGFloat kMinimumZoom = 1;
  static constexpr CGFloat kMaximumZoom = 5;

  static std::shared_ptr<KXCropScrollView> create(CGRect frame = CGRectZero) { return make<KXCropScrollView>(frame); }

  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  void endTouch();
};

}  // namespace kelvo
