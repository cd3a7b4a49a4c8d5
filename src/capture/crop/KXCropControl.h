// One of the nine drag handles of the crop rectangle: a transparent 50 × 50
// view that turns one finger's movement into a translation from where the
// finger went down, measured in the crop view (the handle's grandparent).
// Held by its rectangle view; main thread only.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {
class UITouch;
}

namespace kelvo {

class KXCropControl;

class KXCropControlDelegate {
 public:
  virtual ~KXCropControlDelegate() = default;
  // Whether `control` may drive the rectangle for the gesture now starting.
  virtual bool cropControlBegan(KXCropControl& control) = 0;
  virtual void cropControlMoved(KXCropControl& control) = 0;
  virtual void cropControlEnded(KXCropControl& control) = 0;
};

class KXCropControl : public UIView {
 public:
  static constexpr CGFloat kSize = 50;
  // Type bits; the handles combine them (5 top-left, 10 bottom-right...).
  enum Type : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8, kMove = 16 };

  static std::shared_ptr<KXCropControl> create(int type);

  int type() const { return type_; }
  CGPoint startTranslation() const { return startTranslation_; }
  CGPoint translation() const { return translation_; }
  // Whether this handle drives the rectangle in the current gesture.
  bool enable() const { return enable_; }
  void setDelegate(const std::shared_ptr<KXCropControlDelegate>& delegate) { delegate_ = delegate; }

  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<UIView> cropView() const;
  void finish(const UITouchSet& touches);

  int type_ = 0;
  CGPoint startTranslation_;
  CGPoint translation_;
  bool enable_ = false;
  // The finger that started the gesture on this handle; others landing on
  // it meanwhile are not a new gesture.
  std::weak_ptr<UITouch> touch_;
  std::weak_ptr<KXCropControlDelegate> delegate_;
};

}  // namespace kelvo
