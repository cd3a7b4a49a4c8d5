// The full-screen picture viewer: slides in over a screen, shows the
// caller's low-resolution picture with a round progress indicator while the
// full picture downloads, then lets the user zoom (pinch, double tap), turn
// in quarter turns (buttons or two fingers), save to the photo album,
// switch a high-contrast version on and off or, in the editing style,
// delete. A single tap closes it. Only one viewer shows at a time. Its
// subviews come from the interface file "ImagePreView" (registerNib).
// Held by the owner screen's view while shown (and by its creator until
// then); the owner and the delegate are not retained. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/image/KXImageViewDelegate.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class BaseViewController;
class BrightnessImageFilter;
class CircularProgressView;
class ContrastImageFilter;
class ImageFilterPipeline;
class ImagePreViewDelegate;
class KXImageView;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImage;
class UIImageView;
class UIRotationGestureRecognizer;
class UITapGestureRecognizer;
class UIViewController;

class ImagePreView : public UIView, public UIScrollViewDelegate, public KXImageViewDelegate {
 public:
  static constexpr const char* kNibName = "ImagePreView";
  static constexpr CGFloat kButtonBarHeight = 70;
  static constexpr CGFloat kMaximumZoomScale = 5;
  static constexpr CGFloat kDoubleTapZoomScale = 2.5;
  static constexpr double kSlideInSeconds = 0.3;
  static constexpr double kFadeOutSeconds = 0.3;
  static constexpr double kTurnSeconds = 0.35;
  static constexpr double kTurnBackSeconds = 0.2;
  static constexpr double kSavedTipsFadeSeconds = 0.35;
  static constexpr double kSavedTipsShownSeconds = 1;
  static constexpr const char* kSaveEventId = "4301";
  static constexpr const char* kSaveFailedText = "保存失败";
  static constexpr float kEnhanceContrast = 1.4f;
  static constexpr float kEnhanceBrightness = -0.1f;

  // Registers the interface file's builder (the kit's register function).
  static void registerNib();

  // A viewer the size of the owner's view, from the interface file; `index`
  // is handed back on close. `oldImage` is the low-resolution picture (may
  // be null); an empty or missing URL makes it the picture shown.
  static std::shared_ptr<ImagePreView> imagePreViewWithImageURL(const std::optional<std::string>& imageURL,
                                                                const std::shared_ptr<UIViewController>& owner,
                                                                const std::shared_ptr<UIImage>& oldImage);
  static std::shared_ptr<ImagePreView> imagePreViewWithImageURL(const std::optional<std::string>& imageURL,
                                                                const std::shared_ptr<UIViewController>& owner,
                                                                const std::shared_ptr<UIImage>& oldImage, int index);
  static std::shared_ptr<ImagePreView> imagePreViewWithImageURL(const std::optional<std::string>& imageURL,
                                                                const std::shared_ptr<UIViewController>& owner,
                                                                const std::shared_ptr<UIImage>& oldImage, CGRect frame);
  void initWithImageURL(const std::optional<std::string>& imageURL, const std::shared_ptr<UIViewController>& owner,
                        const std::shared_ptr<UIImage>& oldImage, CGRect frame);
  ~ImagePreView() override;

  // Whether some viewer is showing now (from its show until its close).
  static bool alreadyShow();

  void setDelegate(const std::shared_ptr<ImagePreViewDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<UIViewController> viewOwner() const { return viewOwner_.lock(); }
  const std::optional<std::string>& imageURL() const { return imageURL_; }
  int cellIndex() const { return cellIndex_; }
  void setCellIndex(int index) { cellIndex_ = index; }

  // 0 viewing, 1 editing: lays the button bar out; other values are only kept.
  int imagePreViewStyle() const { return imagePreViewStyle_; }
  void setImagePreViewStyle(int style);
  bool isShowButtonBar() const { return isShowButtonBar_; }
  void setIsShowButtonBar(bool show);
  bool isShowWordUpTips() const { return isShowWordUpTips_; }
  void setIsShowWordUpTips(bool show);

  // Adds the mask and the viewer to the owner's view (or below `view`, in
  // its superview) and slides in; nothing while a viewer is showing.
  void showRealImage();
  void showRealImageBelowView(const std::shared_ptr<UIView>& view);
  // Closes: tells the delegate, fades out, then gives the owner screen back
  // its swipe-back setting and leaves the screen.
  void dismiss();

  // Button and gesture actions (connected by the interface file).
  void touchMagic(UIControl& sender);
  void touchLeft(UIControl& sender);
  void touchRight(UIControl& sender);
  void touchSave(UIControl& sender);
  void touchDelete(UIControl& sender);
  void singleTapScrollView(UIGestureRecognizer& recognizer);
  void doubleTapScrollView(UIGestureRecognizer& recognizer);
  void rotateScrollView(UIGestureRecognizer& recognizer);

  // State.
  bool isSuccessDown() const { return isSuccessDown_; }
  bool isRotating() const { return isRotating_; }
  // Degrees: 0, 90, 180 or 270.
  float angle() const { return angle_; }
  float scaleRate() const { return scaleRate_; }
  float currentScaleRate() const { return currentScaleRate_; }
  // The loaded picture on white, and its enhanced version once made.
  const std::shared_ptr<UIImage>& imageSrc() const { return imageSrc_; }
  const std::shared_ptr<UIImage>& imageMagiced() const { return imageMagiced_; }
  // The picture shown, turned by `angle`.
  std::shared_ptr<UIImage> getRoatedImage() const;

  // Outlets, set by the interface file.
  std::shared_ptr<UIView> viewMask;
  std::shared_ptr<UIScrollView> zoomScrollView;
  std::shared_ptr<UIView> contentView;
  std::shared_ptr<KXImageView> imageView;
  std::shared_ptr<UIImageView> originImageView;
  std::shared_ptr<CircularProgressView> assView;
  std::shared_ptr<UIView> buttonBar;
  std::shared_ptr<UIButton> buttonMagic;
  std::shared_ptr<UIButton> buttonRotateLeft;
  std::shared_ptr<UIButton> buttonRotateRight;
  std::shared_ptr<UIButton> buttonSave;
  std::shared_ptr<UIButton> buttonDelete;
  std::shared_ptr<UIImageView> imageViewWordUpTips;
  std::shared_ptr<UIImageView> imageViewSavedTips;
  std::shared_ptr<UITapGestureRecognizer> tapGestureRecognizerSingleTapScrollView;
  std::shared_ptr<UITapGestureRecognizer> tapGestureRecognizerDoubleTapScrollView;
  std::shared_ptr<UIRotationGestureRecognizer> rotationGestureRecognizer;

  // UIScrollViewDelegate
  std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;
  void scrollViewDidZoom(UIScrollView& scrollView) override;
  void scrollViewDidEndZooming(UIScrollView& scrollView, const std::shared_ptr<UIView>& view, CGFloat scale) override;
  // KXImageViewDelegate
  void kxImageViewDidLoadImageFinished(KXImageView& view) override;
  void kxImageViewDidLoadImageFailed(KXImageView& view) override;
  void kxImageViewDidLoadImageScheduled(KXImageView& view, float schedule) override;

 protected:
  void didMoveToSuperview() override;

 private:
  void show(const std::shared_ptr<UIView>& below);
  void showImage();
  void didSuccessDown(const std::shared_ptr<UIImage>& image);
  void setScaleRate();
  void centerContent();
  void turn(float degrees);
  void turnedBack();
  void applyRotation(CGFloat extraRadians);
  void saveEnded(const std::optional<std::string>& error);
  // The first base screen up the responder chain, or null.
  std::shared_ptr<BaseViewController> owningBaseScreen();

  std::weak_ptr<ImagePreViewDelegate> delegate_;
  std::weak_ptr<UIViewController> viewOwner_;
  std::optional<std::string> imageURL_;
  std::shared_ptr<UIImage> oldImage_;
  int cellIndex_ = 0;
  int imagePreViewStyle_ = 0;
  bool isShowButtonBar_ = true;
  bool isShowWordUpTips_ = false;
  bool isSuccessDown_ = false;
  bool isRotating_ = false;
  bool isClosing_ = false;
  float angle_ = 0;
  float scaleRate_ = 1;
  float currentScaleRate_ = 1;
  float xDoubleTap_ = 0;
  float yDoubleTap_ = 0;
  bool isDoubleTapForZoomIn_ = false;
  bool recordedSwipingReturnState_ = true;
  bool hasRecordedSwipingReturnState_ = false;
  bool holdsIdleTimer_ = false;
  bool recordedIdleTimerDisabled_ = false;
  std::shared_ptr<UIImage> imageSrc_;
  std::shared_ptr<UIImage> imageMagiced_;
  std::shared_ptr<ImageFilterPipeline> magicPipeline_;
  std::shared_ptr<ContrastImageFilter> contrastFilter_;
  std::shared_ptr<BrightnessImageFilter> brightnessFilter_;
};

}  // namespace kelvo
