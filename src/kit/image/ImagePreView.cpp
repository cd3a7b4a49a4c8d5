/*
 * A full-screen picture viewer built in code under kNibName: a factory loads the builder's
 * objects, picks the ImagePreView and runs initWithImageURL. show adds the mask and the viewer to
 * a host view and slides them in, then either downloads the full picture into the KXImageView or
 * uses the old picture. didSuccessDown flattens that picture onto white, fits the zoom content and
 * prepares the enhance filters. Double taps, turns, saving and enhancing act only once that
 * success flag is set. dismiss fades the viewer out, reports to the delegate and restores what
 * showImage changed.
 */
#include "kit/image/ImagePreView.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "account/config/MagicStickManager.h"
#include "analytics/KXUMSAgent.h"
#include "capture/photo/ImageRotater.h"
#include "foundation/util/CommonUtil.h"
#include "kit/image/ImagePreViewDelegate.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXToast.h"
#include "platform/uikit/BrightnessImageFilter.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/CircularProgressView.h"
#include "platform/uikit/ContrastImageFilter.h"
#include "platform/uikit/ImageFilterPipeline.h"
#include "platform/uikit/PhotoAlbum.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIRotationGestureRecognizer.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// The side of the square progress circle, which is centred over the zoom area.
constexpr CGFloat kProgressSide = 44;
constexpr CGFloat kIPadTopInset = 20;
// A two-finger turn beyond this acts as a button turn.
constexpr CGFloat kTurnThreshold = std::numbers::pi / 8;

// The viewer that set the "one at a time" flag. Only that viewer clears it,
// so that closing or releasing a viewer that was refused (or never shown)
// cannot let a third one open over the one still showing.
const ImagePreView* gShownViewer = nullptr;

// Every layout below uses the main screen's width, not the viewer's own frame.
CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// Converts the stored degrees to radians: 90 gives π/2 and 270 gives 3π/2.
CGFloat radians(float degrees) { return static_cast<CGFloat>(degrees) * std::numbers::pi / 180; }

// A bar button with a normal and a pressed picture, scaled to fit inside its frame; the caller
// sets the frame.
std::shared_ptr<UIButton> barButton(const char* image, const char* highlighted) {
  auto button = UIButton::create(CGRectZero);
  button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
  button->setImage(UIImage::imageNamed(highlighted), UIControlStateHighlighted);
  button->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
  return button;
}

// The interface file: a black full-screen viewer with the zoom view over a
// button bar 70 points high at the bottom; the mask is a second top-level
// object. Before a style is applied the four viewing buttons stand at
// quarters, and the delete button, hidden, lies over the save button.
NibObjects buildPreview(const std::shared_ptr<KVCObject>& /*owner*/) {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  const CGFloat w = screen.size.width;
  const CGFloat h = screen.size.height;
  auto view = UIView::make<ImagePreView>(screen);
  view->setBackgroundColor(UIColor::blackColor());
  view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);

  auto mask = UIView::create(screen);
  mask->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
  view->viewMask = mask;

  // The zoom view fills the screen above the bar; setIsShowButtonBar resizes it later.
  auto scroll = UIScrollView::create(CGRectMake(0, 0, w, h - ImagePreView::kButtonBarHeight));
  scroll->setBackgroundColor(UIColor::blackColor());
  scroll->setShowsHorizontalScrollIndicator(false);
  scroll->setShowsVerticalScrollIndicator(false);
  scroll->setMinimumZoomScale(1);
  view->addSubview(scroll);
  view->zoomScrollView = scroll;

  // contentView is what zooming scales; both picture views sit inside it, and the low-resolution
  // one stretches with it.
  auto content = UIView::create(scroll->bounds());
  scroll->addSubview(content);
  view->contentView = content;

  auto origin = UIImageView::create(content->bounds());
  origin->setContentMode(UIViewContentMode::ScaleAspectFit);
  origin->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  content->addSubview(origin);
  view->originImageView = origin;

  // The KXImageView has no autoresizing; setScaleRate and turnedBack set its frame directly.
  auto image = KXImageView::create(content->bounds());
  image->setContentMode(UIViewContentMode::ScaleAspectFit);
  content->addSubview(image);
  view->imageView = image;

  // Centred in the zoom area: on a 320 by 568 screen, x = (320 − 44) / 2 = 138 and y = (568 − 70 −
  // 44) / 2 = 227.
  auto progress =
      CircularProgressView::create(CGRectMake((w - kProgressSide) / 2, (h - ImagePreView::kButtonBarHeight -
                                                                         kProgressSide) / 2,
                                              kProgressSide, kProgressSide));
  progress->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
  view->addSubview(progress);
  view->assView = progress;

  auto bar = UIView::create(CGRectMake(0, h - ImagePreView::kButtonBarHeight, w, ImagePreView::kButtonBarHeight));
  bar->setBackgroundColor(UIColor::colorWithWhite(0.1, 1));
  bar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
  view->addSubview(bar);
  view->buttonBar = bar;

  // Each of the four buttons takes a quarter of the width: on a 320 point screen that is 80 points
  // each, at x 0, 80, 160 and 240.
  const CGFloat quarter = w / 4;
  view->buttonMagic = barButton("button_magic_item.png", "button_magic_item_down.png");
  view->buttonRotateLeft = barButton("button_rotate_left_item.png", "button_rotate_left_item_down.png");
  view->buttonRotateRight = barButton("button_rotate_right_item.png", "button_rotate_right_item_down.png");
  view->buttonSave = barButton("button_save_item.png", "button_save_item_down.png");
  view->buttonDelete = barButton("button_delete_item_big.png", "button_delete_item_big_down.png");
  const std::shared_ptr<UIButton> row[] = {view->buttonMagic, view->buttonRotateLeft, view->buttonRotateRight,
                                           view->buttonSave};
  for (std::size_t i = 0; i < 4; ++i) {
    row[i]->setFrame(CGRectMake(quarter * static_cast<CGFloat>(i), 0, quarter, ImagePreView::kButtonBarHeight));
    bar->addSubview(row[i]);
  }
  view->buttonDelete->setFrame(view->buttonSave->frame());
  view->buttonDelete->setHidden(true);
  bar->addSubview(view->buttonDelete);

  auto wordUp = UIImageView::create(CGRectMake(0, 0, w, 30));
  wordUp->setImage(UIImage::imageNamed("image_preview_word_up_tips.png"));
  wordUp->setContentMode(UIViewContentMode::ScaleAspectFit);
  wordUp->setHidden(true);
  view->addSubview(wordUp);
  view->imageViewWordUpTips = wordUp;

  auto saved = UIImageView::create(CGRectMake((w - 120) / 2, (h - 120) / 2, 120, 120));
  saved->setImage(UIImage::imageNamed("image_preview_saved_tips.png"));
  saved->setContentMode(UIViewContentMode::ScaleAspectFit);
  saved->setHidden(true);
  saved->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                             UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
  view->addSubview(saved);
  view->imageViewSavedTips = saved;

  // The gestures are bound to the viewer here; initWithImageURL later makes the single tap wait
  // for the double tap to fail.
  auto single = std::make_shared<UITapGestureRecognizer>();
  auto twice = std::make_shared<UITapGestureRecognizer>();
  twice->setNumberOfTapsRequired(2);
  auto rotation = std::make_shared<UIRotationGestureRecognizer>();
  addScreenAction(*single, view, &ImagePreView::singleTapScrollView);
  addScreenAction(*twice, view, &ImagePreView::doubleTapScrollView);
  addScreenAction(*rotation, view, &ImagePreView::rotateScrollView);
  scroll->addGestureRecognizer(single);
  scroll->addGestureRecognizer(twice);
  scroll->addGestureRecognizer(rotation);
  view->tapGestureRecognizerSingleTapScrollView = single;
  view->tapGestureRecognizerDoubleTapScrollView = twice;
  view->rotationGestureRecognizer = rotation;

  addScreenAction(*view->buttonMagic, view, &ImagePreView::touchMagic, UIControlEventTouchUpInside);
  addScreenAction(*view->buttonRotateLeft, view, &ImagePreView::touchLeft, UIControlEventTouchUpInside);
  addScreenAction(*view->buttonRotateRight, view, &ImagePreView::touchRight, UIControlEventTouchUpInside);
  addScreenAction(*view->buttonSave, view, &ImagePreView::touchSave, UIControlEventTouchUpInside);
  addScreenAction(*view->buttonDelete, view, &ImagePreView::touchDelete, UIControlEventTouchUpInside);
  // The mask comes second, so the factory's loop, which stops at the first ImagePreView, passes
  // over it; the viewer keeps the mask through viewMask.
  return {view, mask};
}

// Draws the picture at its own size at scale 1 over opaque white, so that
// transparent parts show white (and stay white when enhanced or saved).
std::shared_ptr<UIImage> overWhite(const std::shared_ptr<UIImage>& image) {
  const CGSize size = image->size();
  // An opaque context at scale 1, so the result's point size equals the source's size value and it
  // has no transparency.
  UIGraphicsBeginImageContextWithOptions(size, true, 1);
  const auto context = UIGraphicsGetCurrentContext();
  // Without a context, the original picture is returned without flattening.
  if (!context) {
    UIGraphicsEndImageContext();
    return image;
  }
  context->setFillColor({1, 1, 1, 1});
  context->fillRect(CGRectMake(0, 0, size.width, size.height));
  image->drawInRect(CGRectMake(0, 0, size.width, size.height));
  auto drawn = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return drawn ? drawn : image;
}

}  // namespace

// Besides the builder, registers each handler under its action name for "ImagePreView".
void ImagePreView::registerNib() {
  UINib::registerBuilder(kNibName, buildPreview);
  nameScreenActions("ImagePreView", screenAction("touchMagic:", &ImagePreView::touchMagic),
                    screenAction("touchLeft:", &ImagePreView::touchLeft),
                    screenAction("touchRight:", &ImagePreView::touchRight),
                    screenAction("touchSave:", &ImagePreView::touchSave),
                    screenAction("touchDelete:", &ImagePreView::touchDelete),
                    screenAction("singleTapScrollView:", &ImagePreView::singleTapScrollView),
                    screenAction("doubleTapScrollView:", &ImagePreView::doubleTapScrollView),
                    screenAction("rotateScrollView:", &ImagePreView::rotateScrollView));
}

// True from show until the shown viewer is dismissed or destroyed.
bool ImagePreView::alreadyShow() { return gShownViewer != nullptr; }

std::shared_ptr<ImagePreView> ImagePreView::imagePreViewWithImageURL(const std::optional<std::string>& imageURL,
                                                                     const std::shared_ptr<UIViewController>& owner,
                                                                     const std::shared_ptr<UIImage>& oldImage) {
  // Without an owner view, the viewer takes the whole screen.
  const CGRect frame = owner && owner->view() ? owner->view()->frame() : UIScreen::mainScreen()->bounds();
  return imagePreViewWithImageURL(imageURL, owner, oldImage, frame);
}

std::shared_ptr<ImagePreView> ImagePreView::imagePreViewWithImageURL(const std::optional<std::string>& imageURL,
                                                                     const std::shared_ptr<UIViewController>& owner,
                                                                     const std::shared_ptr<UIImage>& oldImage,
                                                                     int index) {
  // The index is set after initWithImageURL, which resets it to 0.
  auto view = imagePreViewWithImageURL(imageURL, owner, oldImage);
  if (view) view->setCellIndex(index);
  return view;
}

std::shared_ptr<ImagePreView> ImagePreView::imagePreViewWithImageURL(const std::optional<std::string>& imageURL,
                                                                     const std::shared_ptr<UIViewController>& owner,
                                                                     const std::shared_ptr<UIImage>& oldImage,
                                                                     CGRect frame) {
  // Null when no loaded object is an ImagePreView.
  for (const auto& object : loadNibNamed(kNibName, nullptr)) {
    if (auto view = std::dynamic_pointer_cast<ImagePreView>(object)) {
      view->initWithImageURL(imageURL, owner, oldImage, frame);
      return view;
    }
  }
  return nullptr;
}

void ImagePreView::initWithImageURL(const std::optional<std::string>& imageURL,
                                    const std::shared_ptr<UIViewController>& owner,
                                    const std::shared_ptr<UIImage>& oldImage, CGRect frame) {
  // Style 0 is applied first, so the bar buttons are laid out even if the caller never sets a
  // style; a later setImagePreViewStyle lays them out again.
  setFrame(frame);
  setImagePreViewStyle(0);
  cellIndex_ = 0;
  isShowWordUpTips_ = false;
  isSuccessDown_ = false;
  isRotating_ = false;
  angle_ = 0;
  scaleRate_ = 1;
  currentScaleRate_ = 1;
  viewOwner_ = owner;
  imageURL_ = imageURL;
  oldImage_ = oldImage;
  // Runs after setFrame, because the zoom view's height is taken from the viewer's frame.
  setIsShowButtonBar(true);
  auto self = sharedFromThisAs<ImagePreView>();
  if (zoomScrollView) zoomScrollView->setDelegate(self);
  if (imageView) imageView->setDelegate(self);
  if (originImageView) originImageView->setImage(oldImage);
  if (tapGestureRecognizerSingleTapScrollView && tapGestureRecognizerDoubleTapScrollView) {
    // A single tap closes the viewer, so it has to wait until a double tap is ruled out.
    tapGestureRecognizerSingleTapScrollView->requireGestureRecognizerToFail(tapGestureRecognizerDoubleTapScrollView);
  }
}

ImagePreView::~ImagePreView() {
  // A viewer destroyed without dismiss still frees the flag.
  if (gShownViewer == this) gShownViewer = nullptr;
}

void ImagePreView::setImagePreViewStyle(int style) {
  imagePreViewStyle_ = style;
  // Any other style is stored but changes no layout.
  if (style != 0 && style != 1) return;
  const CGFloat w = screenWidth();
  const auto place = [](const std::shared_ptr<UIButton>& button, CGFloat x, CGFloat width) {
    if (button) button->setFrame(CGRectMake(x, 0, width, kButtonBarHeight));
  };
  const auto useBigPictures = [](const std::shared_ptr<UIButton>& button, const char* image, const char* down) {
    if (!button) return;
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    button->setImage(UIImage::imageNamed(down), UIControlStateHighlighted);
  };
  for (const auto& button : {buttonMagic, buttonRotateLeft, buttonRotateRight, buttonSave, buttonDelete}) {
    if (button) button->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
  }
  // Style 0 with the enhance feature on keeps the quarter layout and the pictures the builder set.
  if (style == 0 && MagicStickManager::sharedManager()->isUseMagicStick()) {
    if (buttonMagic) buttonMagic->setHidden(false);
    place(buttonMagic, 0, w / 4);
    place(buttonRotateLeft, w / 4, w / 4);
    place(buttonRotateRight, 2 * w / 4, w / 4);
    place(buttonSave, 3 * w / 4, w / 4);
    return;
  }
  // Otherwise the buttons share the width in thirds: on a 320 point screen each is about 106.67
  // wide, at x 0, 106.67 and 213.33.
  if (buttonMagic) buttonMagic->setHidden(true);
  useBigPictures(buttonRotateLeft, "button_rotate_left_item_big.png", "button_rotate_left_item_big_down.png");
  useBigPictures(buttonRotateRight, "button_rotate_right_item_big.png", "button_rotate_right_item_big_down.png");
  place(buttonRotateLeft, 0, w / 3);
  place(buttonRotateRight, w / 3, w / 3);
  // Style 0 puts save in the third slot with its large pictures; style 1 unhides delete and puts
  // it there.
  if (style == 0) {
    useBigPictures(buttonSave, "button_save_item_big.png", "button_save_item_big_down.png");
    place(buttonSave, 2 * w / 3, w / 3);
  } else {
    if (buttonDelete) buttonDelete->setHidden(false);
    place(buttonDelete, 2 * w / 3, w / 3);
  }
}

void ImagePreView::setIsShowButtonBar(bool show) {
  isShowButtonBar_ = show;
  const auto device = UIDevice::currentDevice();
  // The top inset applies only when the model string is exactly "iPad" and isOldSystem is false.
  const CGFloat top = device->model() == "iPad" && !CommonUtil::isOldSystem() ? kIPadTopInset : 0;
  if (zoomScrollView) {
    // Height example: a 568 point frame with the bar shown and no inset gives 568 − 70 = 498.
    zoomScrollView->setFrame(
        CGRectMake(0, top, screenWidth(), frame().size.height - top - (show ? kButtonBarHeight : 0)));
  }
  if (buttonBar) buttonBar->setHidden(!show);
}

void ImagePreView::setIsShowWordUpTips(bool show) {
  isShowWordUpTips_ = show;
  if (imageViewWordUpTips) imageViewWordUpTips->setHidden(!show);
}

void ImagePreView::showRealImage() { show(nullptr); }

void ImagePreView::showRealImageBelowView(const std::shared_ptr<UIView>& view) { show(view); }

void ImagePreView::show(const std::shared_ptr<UIView>& below) {
  // A viewer is refused while another is shown; it is then neither added nor marked as shown.
  if (alreadyShow()) return;
  auto owner = viewOwner_.lock();
  // With a view to go below, the viewer joins that view's parent just under it; otherwise it goes
  // on top of the owner's view. Without a host nothing happens.
  std::shared_ptr<UIView> host = below ? below->superview() : (owner ? owner->view() : nullptr);
  if (!host) return;
  auto self = sharedFromThisAs<ImagePreView>();
  // The mask is inserted first, so in both cases it ends up below the viewer.
  if (viewMask) {
    viewMask->setFrame(frame());
    if (below) host->insertSubviewBelow(viewMask, below);
    else host->addSubview(viewMask);
  }
  if (below) host->insertSubviewBelow(self, below);
  else host->addSubview(self);
  showImage();
  // The flag is set only after showImage has started the slide.
  gShownViewer = this;
}

std::shared_ptr<BaseViewController> ImagePreView::owningBaseScreen() {
  // Walks up the responder chain from the viewer; the first BaseViewController found is the screen
  // that holds it.
  for (std::shared_ptr<UIResponder> responder = nextResponder(); responder; responder = responder->nextResponder()) {
    if (auto screen = std::dynamic_pointer_cast<BaseViewController>(responder)) return screen;
  }
  return nullptr;
}

void ImagePreView::showImage() {
  // Swiping back is switched off while the viewer is up; the setting it had is kept for dismiss.
  if (auto screen = owningBaseScreen()) {
    recordedSwipingReturnState_ = screen->isSwipingReturnEnabled();
    hasRecordedSwipingReturnState_ = true;
    screen->setSwipingReturnEnabled(false);
  }
  // The slide starts one screen width to the right of the target frame.
  const CGRect target = frame();
  CGRect start = target;
  start.origin.x = screenWidth();
  setFrame(start);
  std::weak_ptr<ImagePreView> weak = sharedFromThisAs<ImagePreView>();
  UIView::animateWithDuration(
      kSlideInSeconds, [weak, target] { if (auto self = weak.lock()) self->setFrame(target); },
      [weak](bool) {
        auto self = weak.lock();
        // If the viewer was dismissed during the slide, no download starts.
        if (!self || self->isClosing_) return;
        // An empty URL counts as none, and the picture passed in at creation is shown as the final
        // one.
        if (self->imageURL_ && !self->imageURL_->empty()) {
          self->imageView->loadImageFromURL(*self->imageURL_, true);
        } else {
          self->didSuccessDown(self->oldImage_);
        }
      });
}

void ImagePreView::didSuccessDown(const std::shared_ptr<UIImage>& image) {
  // A null picture changes nothing: the progress circle and the old picture stay.
  if (!image) return;
  imageSrc_ = overWhite(image);
  isSuccessDown_ = true;
  if (assView) assView->removeFromSuperview();
  if (originImageView) originImageView->setHidden(true);
  imageView->setImage(imageSrc_);
  setScaleRate();
  // The pipeline reads the flattened picture; its filters stay at their defaults until touchMagic
  // sets them.
  magicPipeline_ = std::make_shared<ImageFilterPipeline>(imageSrc_);
  contrastFilter_ = std::make_shared<ContrastImageFilter>();
  brightnessFilter_ = std::make_shared<BrightnessImageFilter>();
  magicPipeline_->addFilter(contrastFilter_);
  magicPipeline_->addFilter(brightnessFilter_);
  // Zooming in becomes possible from here, up to kMaximumZoomScale; the builder set only the
  // minimum.
  zoomScrollView->setMaximumZoomScale(kMaximumZoomScale);
}

void ImagePreView::setScaleRate() {
  const CGSize picture = imageSrc_ ? imageSrc_->size() : CGSizeZero;
  // A picture with no width or height leaves both the layout and scaleRate_ as they were.
  if (picture.width == 0 || picture.height == 0) return;
  const CGSize scroll = zoomScrollView->bounds().size;
  // r is the picture's width over its height and v the zoom view's. Example: a 1000 by 500 picture
  // (r = 2) in a 320 by 498 view (v ≈ 0.643): r is not below v, but 1/r = 0.5 is, so scaleRate_ =
  // 498 / 320 ≈ 1.556.
  const float r = static_cast<float>(picture.width) / static_cast<float>(picture.height);
  const float v = static_cast<float>(scroll.width) / static_cast<float>(scroll.height);
  if (r < v) scaleRate_ = v;
  else if (1 / r < v) scaleRate_ = static_cast<float>(scroll.height / scroll.width);
  else scaleRate_ = r;
  // The content starts as the zoom view's visible area and is then narrowed
  // or lowered to the picture's proportions.
  CGRect content = CGRectMake(0, 0, scroll.width, scroll.height);
  // A picture relatively taller than the view keeps the full height and gets a proportional width;
  // otherwise the width stays full, so the 1000 by 500 example gives 320 by 160.
  if (r < v) content.size.width = picture.width * scroll.height / picture.height;
  else content.size.height = picture.height * scroll.width / picture.width;
  contentView->setFrame(content);
  imageView->setFrame(contentView->bounds());
  zoomScrollView->setContentSize(content.size);
  centerContent();
}

void ImagePreView::centerContent() {
  if (!zoomScrollView || !contentView) return;
  const CGSize scroll = zoomScrollView->bounds().size;
  CGRect frame = contentView->frame();
  // Centres the content in each direction where it is smaller than the view, and pins it at 0
  // otherwise; 320 by 160 content in a 320 by 498 view gets y = 169.
  frame.origin.x = scroll.width > frame.size.width ? (scroll.width - frame.size.width) / 2 : 0;
  frame.origin.y = scroll.height > frame.size.height ? (scroll.height - frame.size.height) / 2 : 0;
  contentView->setFrame(frame);
  // Only right after a double-tap zoom-in does it also scroll toward the tapped point.
  if (!isDoubleTapForZoomIn_) return;
  const CGFloat z = zoomScrollView->zoomScale();
  // Per axis, with e the picture view's extent, t the tap position, s the view size and z the
  // zoom: the offset is 0 if the zoomed picture is smaller than the view or the tap is near its
  // start, the far end if the tap is near its end, and the tap centred otherwise. Example with z
  // 2, e 320, t 200, s 320: 640 ≥ 320, 400 ≥ 160 and 240 ≥ 160, so the offset is 400 − 160 = 240.
  const auto offset = [z](CGFloat e, CGFloat t, CGFloat s) -> CGFloat {
    if (e * z < s || t * z < s / 2) return 0;
    if ((e - t) * z < s / 2) return e * z - s;
    return t * z - s / 2;
  };
  const CGSize extent = imageView->frame().size;
  zoomScrollView->setContentOffset(
      CGPointMake(offset(extent.width, xDoubleTap_, scroll.width), offset(extent.height, yDoubleTap_, scroll.height)));
}

// Zooming scales contentView rather than the picture view, so it stays apart from the picture
// view's rotation transform.
std::shared_ptr<UIView> ImagePreView::viewForZoomingInScrollView(UIScrollView& /*scrollView*/) { return contentView; }

// Keeps the content centred at every step of a zoom.
void ImagePreView::scrollViewDidZoom(UIScrollView& /*scrollView*/) { centerContent(); }

void ImagePreView::scrollViewDidEndZooming(UIScrollView& /*scrollView*/, const std::shared_ptr<UIView>& /*view*/,
                                           CGFloat /*scale*/) {
  // Once a zoom finishes, the double-tap offset stops applying, so later zooms only centre.
  isDoubleTapForZoomIn_ = false;
}

void ImagePreView::kxImageViewDidLoadImageFinished(KXImageView& view) {
  // Bytes that are no picture leave nothing to show: as a failed download,
  // the low-resolution picture stays instead of an endless progress circle.
  if (!view.image()) return kxImageViewDidLoadImageFailed(view);
  didSuccessDown(view.image());
}

// Shows the picture given at creation in the main view; isSuccessDown_ stays false, so the buttons
// and gestures that check it stay inactive.
void ImagePreView::kxImageViewDidLoadImageFailed(KXImageView& view) {
  if (assView) assView->removeFromSuperview();
  if (originImageView) originImageView->setHidden(true);
  view.setImage(oldImage_);
}

void ImagePreView::kxImageViewDidLoadImageScheduled(KXImageView& /*view*/, float schedule) {
  // The value is passed on as the circle's progress, with animation.
  if (assView) assView->setProgress(schedule, true);
}

void ImagePreView::didMoveToSuperview() {
  UIView::didMoveToSuperview();
  auto application = UIApplication::sharedApplication();
  // holdsIdleTimer_ makes each branch run once per attach and detach: moving to another parent
  // while attached records nothing new.
  if (superview() && !holdsIdleTimer_) {
    // Keep the screen awake while the picture is looked at, and give back
    // whatever setting was there before.
    holdsIdleTimer_ = true;
    recordedIdleTimerDisabled_ = application->isIdleTimerDisabled();
    application->setIdleTimerDisabled(true);
  } else if (!superview() && holdsIdleTimer_) {
    holdsIdleTimer_ = false;
    application->setIdleTimerDisabled(recordedIdleTimerDisabled_);
  }
}

void ImagePreView::doubleTapScrollView(UIGestureRecognizer& recognizer) {
  if (!isSuccessDown_) return;
  // The tap point is taken in the coordinates of the view the recogniser is on, and centerContent
  // uses it.
  const CGPoint at = recognizer.locationInView(recognizer.view());
  xDoubleTap_ = static_cast<float>(at.x);
  yDoubleTap_ = static_cast<float>(at.y);
  // At exactly zoom 1 it zooms in to kDoubleTapZoomScale; at any other zoom it goes back to 1.
  if (zoomScrollView->zoomScale() == 1) {
    isDoubleTapForZoomIn_ = true;
    zoomScrollView->setZoomScale(kDoubleTapZoomScale, true);
  } else {
    isDoubleTapForZoomIn_ = false;
    zoomScrollView->setZoomScale(1, true);
  }
}

// A single tap anywhere in the zoom view closes the viewer, even before the picture has loaded.
void ImagePreView::singleTapScrollView(UIGestureRecognizer& /*recognizer*/) { dismiss(); }

void ImagePreView::touchLeft(UIControl& /*sender*/) { turn(-90); }

void ImagePreView::touchRight(UIControl& /*sender*/) { turn(90); }

// Builds the picture view's transform from scratch each time: the stored angle plus any live
// gesture turn, scaled evenly by currentScaleRate_.
void ImagePreView::applyRotation(CGFloat extraRadians) {
  const CGFloat scale = currentScaleRate_;
  imageView->setTransform(CGAffineTransformScale(CGAffineTransformMakeRotation(radians(angle_) + extraRadians), scale,
                                                 scale));
}

void ImagePreView::turn(float degrees) {
  if (!isSuccessDown_ || isRotating_) return;
  // currentScaleRate_ depends on the angle before this turn: 1 when leaving a sideways angle,
  // scaleRate_ when leaving upright or upside down.
  currentScaleRate_ = angle_ == 90 || angle_ == 270 ? 1 : scaleRate_;
  angle_ += degrees;
  // Keeps angle_ within 0 to 270: 0 − 90 gives 270, and 270 + 90 gives 0.
  if (angle_ >= 360) angle_ -= 360;
  if (angle_ < 0) angle_ += 360;
  // isRotating_ blocks further turns until turnedBack runs at the end of the animation.
  isRotating_ = true;
  zoomScrollView->setZoomScale(1, true);
  std::weak_ptr<ImagePreView> weak = sharedFromThisAs<ImagePreView>();
  UIView::animateWithDuration(
      kTurnSeconds, 0, UIViewAnimationOptionCurveLinear,
      [weak] {
        if (auto self = weak.lock()) self->applyRotation(0);
      },
      [weak](bool) {
        if (auto self = weak.lock()) self->turnedBack();
      });
}

void ImagePreView::turnedBack() {
  isRotating_ = false;
  CGRect frame = contentView->frame();
  // Swaps the content's width and height, scaled by scaleRate_ when the turn left the picture
  // sideways and by 1 / scaleRate_ when it made it upright. Example: 320 by 160 content with
  // scaleRate_ ≈ 1.556 becomes about 249 by 498, which fills the view's height.
  const CGFloat factor = currentScaleRate_ != 1 ? scaleRate_ : 1 / scaleRate_;
  frame.size = CGSizeMake(frame.size.height * factor, frame.size.width * factor);
  contentView->setFrame(frame);
  imageView->setFrame(contentView->bounds());
  zoomScrollView->setContentSize(frame.size);
  centerContent();
}

void ImagePreView::rotateScrollView(UIGestureRecognizer& recognizer) {
  if (!isSuccessDown_) return;
  auto& rotation = static_cast<UIRotationGestureRecognizer&>(recognizer);
  const auto state = rotation.state();
  if (state == UIGestureRecognizerState::Began || state == UIGestureRecognizerState::Changed) {
    // While the fingers move, the picture follows the live angle on top of the stored one; nothing
    // is stored yet.
    applyRotation(rotation.rotation());
    return;
  }
  if (state != UIGestureRecognizerState::Ended) return;
  // Beyond π/8 either way the gesture becomes a full quarter turn; a smaller turn animates back to
  // the stored angle.
  if (rotation.rotation() > kTurnThreshold) {
    turn(90);
  } else if (rotation.rotation() < -kTurnThreshold) {
    turn(-90);
  } else {
    std::weak_ptr<ImagePreView> weak = sharedFromThisAs<ImagePreView>();
    UIView::animateWithDuration(
        kTurnBackSeconds, 0, UIViewAnimationOptionCurveLinear,
        [weak] {
          if (auto self = weak.lock()) self->applyRotation(0);
        },
        nullptr);
  }
}

// Only the three quarter-turn angles produce a new picture; at 0 the picture on show is returned,
// whether enhanced or not.
std::shared_ptr<UIImage> ImagePreView::getRoatedImage() const {
  const auto shown = imageView ? imageView->image() : nullptr;
  if (!shown) return nullptr;
  if (angle_ == 90) return ImageRotater::rotate90ClockwiseWithImage(shown);
  if (angle_ == 180) return ImageRotater::rotate180WithImage(shown);
  if (angle_ == 270) return ImageRotater::rotate90CounterClockwiseWithImage(shown);
  return shown;
}

void ImagePreView::touchSave(UIControl& /*sender*/) {
  if (!isSuccessDown_) return;
  // Stays disabled until the save ends, so one press saves once.
  buttonSave->setEnabled(false);
  KXUMSAgent::getInstance()->logEvent(kSaveEventId, kSaveEventId);
  std::weak_ptr<ImagePreView> weak = sharedFromThisAs<ImagePreView>();
  // The completion holds the viewer weakly; if the viewer is gone by then, nothing more happens.
  UIImageWriteToSavedPhotosAlbum(getRoatedImage(), [weak](const std::optional<std::string>& error) {
    if (auto self = weak.lock()) self->saveEnded(error);
  });
}

void ImagePreView::saveEnded(const std::optional<std::string>& error) {
  // On failure a toast is shown and save is enabled again at once.
  if (error) {
    KXToast::makeToast(kSaveFailedText, 1);
    buttonSave->setEnabled(true);
    return;
  }
  // On success the saved picture fades in, stays for kSavedTipsShownSeconds and fades out, and
  // only then is save enabled again.
  imageViewSavedTips->setAlpha(0);
  imageViewSavedTips->setHidden(false);
  std::weak_ptr<ImagePreView> weak = sharedFromThisAs<ImagePreView>();
  UIView::animateWithDuration(
      kSavedTipsFadeSeconds,
      [weak] {
        if (auto self = weak.lock()) self->imageViewSavedTips->setAlpha(1);
      },
      [weak](bool) {
        UIView::animateWithDuration(
            kSavedTipsFadeSeconds, kSavedTipsShownSeconds, 0,
            [weak] {
              if (auto self = weak.lock()) self->imageViewSavedTips->setAlpha(0);
            },
            [weak](bool) {
              auto self = weak.lock();
              if (!self) return;
              self->imageViewSavedTips->setHidden(true);
              self->buttonSave->setEnabled(true);
            });
      });
}

void ImagePreView::touchMagic(UIControl& /*sender*/) {
  if (!isSuccessDown_) return;
  // Pressing again while the enhanced picture is shown goes back to the original; the enhanced one
  // is kept for the next press.
  if (imageMagiced_ && imageView->image() == imageMagiced_) {
    imageView->setImage(imageSrc_);
    return;
  }
  // The filters run at most once per viewer, and the result keeps the source's orientation.
  if (!imageMagiced_ && magicPipeline_) {
    contrastFilter_->setContrast(kEnhanceContrast);
    brightnessFilter_->setBrightness(kEnhanceBrightness);
    if (auto result = magicPipeline_->process()) {
      imageMagiced_ = UIImage::imageWithCGImage(result->CGImage(), result->scale(), imageSrc_->imageOrientation());
    }
  }
  // If processing gave nothing, the view stays on the original.
  if (imageMagiced_) imageView->setImage(imageMagiced_);
}

void ImagePreView::touchDelete(UIControl& /*sender*/) {
  // The delegate may drop its last hold on the viewer.
  auto self = sharedFromThisAs<ImagePreView>();
  // dismiss still sends its usual reports after this one.
  if (auto delegate = delegate_.lock()) delegate->imagePreViewClickedButtonDelete(*this);
  dismiss();
}

void ImagePreView::dismiss() {
  // A second tap during the fade-out must not tell the delegate twice.
  if (isClosing_) return;
  isClosing_ = true;
  // The flag clears at once, so another viewer can open during the fade.
  if (gShownViewer == this) gShownViewer = nullptr;
  auto self = sharedFromThisAs<ImagePreView>();
  if (auto delegate = delegate_.lock()) {
    // The URL report goes out only after a successful load; the picture report is always sent,
    // with the turned picture or null.
    if (isSuccessDown_) delegate->imagePreView(*this, imageView->imageURL(), cellIndex_);
    delegate->imagePreView(*this, getRoatedImage());
  }
  // No further touches reach the picture during the fade.
  imageView->setUserInteractionEnabled(false);
  std::weak_ptr<ImagePreView> weak = self;
  UIView::animateWithDuration(
      kFadeOutSeconds,
      [weak] {
        if (auto self = weak.lock()) self->setAlpha(0);
      },
      [self](bool) {
        // The viewer stays alive until it has left the screen.
        auto screen = self->hasRecordedSwipingReturnState_ ? self->owningBaseScreen() : nullptr;
        // Swiping back is restored only if showImage recorded its state.
        if (screen) screen->setSwipingReturnEnabled(self->recordedSwipingReturnState_);
        // The owner's view is left accepting touches in every case.
        if (auto owner = self->viewOwner_.lock(); owner && owner->view()) owner->view()->setUserInteractionEnabled(true);
        self->removeFromSuperview();
        if (self->viewMask) self->viewMask->removeFromSuperview();
      });
}

}  // namespace kelvo
