#include "kit/modal/DropPibbetAnimationAdder.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Timer.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

constexpr int kPibbetFrames = 25;
constexpr int kBlingFrames = 20;
constexpr double kPibbetSeconds = 1.0;
constexpr double kBlingSeconds = 0.8;
constexpr double kLabelFadeSeconds = 0.8;
constexpr double kCloseDelaySeconds = 0.5;
constexpr double kCloseFadeSeconds = 1.0;

std::vector<std::shared_ptr<UIImage>> frames(const std::string& prefix, int count) {
  std::vector<std::shared_ptr<UIImage>> images;
  for (int i = 1; i <= count; ++i) {
    if (auto image = UIImage::imageNamed(prefix + std::to_string(i))) images.push_back(std::move(image));
  }
  return images;
}

}  // namespace

std::vector<std::shared_ptr<UIImage>> DropPibbetAnimationAdder::dropPibbetImages() {
  return frames("animation_drop_pibbet_", kPibbetFrames);
}

std::vector<std::shared_ptr<UIImage>> DropPibbetAnimationAdder::blingImages() {
  return frames("animation_drop_pibbet_bling_", kBlingFrames);
}

void DropPibbetAnimationAdder::startDropPibbetWithBottomText(const std::string& text) {
  stringBottom_ = text;
  initContextView();
  initImageViews();
  startAnimation();
}

void DropPibbetAnimationAdder::initContextView() {
  window_ = UIWindow::create(UIScreen::mainScreen()->bounds());
  window_->setWindowLevel(UIWindowLevelAlert);
  auto backdrop = UIView::create(window_->bounds());
  backdrop->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
  window_->addSubview(backdrop);
  contextView_ = backdrop;
  window_->makeKeyAndVisible();
}

void DropPibbetAnimationAdder::initImageViews() {
  auto backdrop = contextView_.lock();
  if (!backdrop) return;
  const CGSize size = backdrop->bounds().size;

  imageViewPibbet_ = UIImageView::create(CGRectMake(0, 0, 115, 94));
  imageViewPibbet_->setBackgroundColor(UIColor::clearColor());
  imageViewPibbet_->setCenter(CGPointMake(size.width / 2, size.height / 2 - 80));
  backdrop->addSubview(imageViewPibbet_);
  const CGPoint coins = imageViewPibbet_->center();

  imageViewBling_ = UIImageView::create(CGRectMake(0, 0, 110, 49));
  imageViewBling_->setBackgroundColor(UIColor::clearColor());
  imageViewBling_->setCenter(CGPointMake(coins.x, coins.y + 22.5));
  backdrop->addSubview(imageViewBling_);

  labelContent_ = UILabel::create(CGRectMake(0, 0, 110, 20));
  labelContent_->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
  labelContent_->setAlpha(0);
  labelContent_->setCenter(CGPointMake(coins.x, CGRectGetMaxY(imageViewPibbet_->frame()) + 15));
  labelContent_->setText(stringBottom_);
  labelContent_->layer()->setCornerRadius(10);
  labelContent_->setClipsToBounds(true);
  labelContent_->setFont(UIFont::boldSystemFontOfSize(12));
  labelContent_->setTextColor(UIColor::whiteColor());
  labelContent_->setTextAlignment(NSTextAlignment::Center);
  backdrop->addSubview(labelContent_);
}

void DropPibbetAnimationAdder::startAnimation() {
  startPibbetAnimation();
  // Default-mode timers: while a scroll tracks, the later steps wait. They
  // hold the scene until they have fired.
  auto self = shared_from_this();
  Timer::scheduledTimer(kBlingDelaySeconds, false, [self](Timer&) { self->startBlingAnimation(); });
  Timer::scheduledTimer(kLabelDelaySeconds, false, [self](Timer&) { self->startLabelAnimation(); });
}

void DropPibbetAnimationAdder::startPibbetAnimation() {
  if (!imageViewPibbet_) return;
  imageViewPibbet_->setImage(UIImage::imageNamed("animation_drop_pibbet_25"));
  imageViewPibbet_->setAnimationImages(dropPibbetImages());
  imageViewPibbet_->setAnimationDuration(kPibbetSeconds);
  imageViewPibbet_->setAnimationRepeatCount(1);
  imageViewPibbet_->startAnimating();
}

void DropPibbetAnimationAdder::startBlingAnimation() {
  if (!imageViewBling_) return;
  imageViewBling_->setAnimationImages(blingImages());
  imageViewBling_->setAnimationDuration(kBlingSeconds);
  imageViewBling_->setAnimationRepeatCount(0);
  imageViewBling_->startAnimating();
}

void DropPibbetAnimationAdder::startLabelAnimation() {
  if (!labelContent_) return;
  auto self = shared_from_this();
  // Closing whether or not the fade ran to its end: an interrupted fade
  // must not leave the alert-level window over the screen taking every
  // touch.
  UIView::animateWithDuration(
      kLabelFadeSeconds,
      [this] {
        if (!stringBottom_.empty()) labelContent_->setAlpha(1);
      },
      [self](bool) { self->stopAnimation(); });
}

void DropPibbetAnimationAdder::stopAnimation() {
  auto self = shared_from_this();
  dispatchMainAfter(kCloseDelaySeconds, [self] {
    auto backdrop = self->contextView_.lock();
    if (!backdrop) return;
    UIView::animateWithDuration(kCloseFadeSeconds, [&] { backdrop->setAlpha(0); }, [self](bool) {
      if (self->imageViewPibbet_) self->imageViewPibbet_->stopAnimating();
      if (self->imageViewBling_) self->imageViewBling_->stopAnimating();
      for (const auto& view : {std::static_pointer_cast<UIView>(self->imageViewPibbet_),
                               std::static_pointer_cast<UIView>(self->imageViewBling_),
                               std::static_pointer_cast<UIView>(self->labelContent_), self->contextView_.lock()}) {
        if (view) view->removeFromSuperview();
      }
      self->imageViewPibbet_ = nullptr;
      self->imageViewBling_ = nullptr;
      self->labelContent_ = nullptr;
      if (self->window_) self->window_->setHidden(true);
      self->window_ = nullptr;
    });
  });
}

}  // namespace kelvo
