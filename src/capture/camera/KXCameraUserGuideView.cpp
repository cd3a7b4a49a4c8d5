/*
 * Builds the first-use guide card: a translucent dark landscape view with a centred hint label and
 * a tap recogniser. A tap starts the guide movie. The movie's end calls dismiss, which only
 * informs the delegate and leaves the removal to it.
 */
#include "capture/camera/KXCameraUserGuideView.h"

#include "capture/video/FullScreenMoviePlayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

void KXCameraUserGuideView::registerActions() {
  // Binds the selector name to guideTouched, so the hooks can find the tap action by that name.
  nameScreenActions("KXCameraUserGuideView", screenAction("guideTouched:", &KXCameraUserGuideView::guideTouched));
}

std::shared_ptr<KXCameraUserGuideView> KXCameraUserGuideView::view() {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  // Laid out in landscape: the overlay turns it a quarter.
  auto guide = make<KXCameraUserGuideView>(CGRectMake(0, 0, screen.size.height, screen.size.width));
  guide->setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
  // Low in the landscape card, clear of the viewfinder's middle, where the
  // camera's own hints (turn the phone, the tip) stand across it.
  auto label = UILabel::create(CGRectMake(0, screen.size.width - 80, screen.size.height, 40));
  label->setText(kGuideText);
  label->setTextAlignment(NSTextAlignment::Center);
  label->setTextColor(UIColor::whiteColor());
  // No background colour, so the label shows the card's dark tint behind its text.
  label->setBackgroundColor(std::nullopt);
  label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin |
                             UIViewAutoresizingFlexibleBottomMargin);
  guide->addSubview(label);
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, guide, &KXCameraUserGuideView::guideTouched);
  guide->addGestureRecognizer(tap);
  return guide;
}

void KXCameraUserGuideView::guideTouched(UIGestureRecognizer&) {
  // A later tap while a player exists is ignored, so each guide starts the movie at most once.
  if (moviePlayer_) return;
  std::weak_ptr<KXCameraUserGuideView> weak = sharedFromThisAs<KXCameraUserGuideView>();
  // The end callback holds the guide weakly, so a guide already gone is neither kept alive nor
  // touched.
  moviePlayer_ = FullScreenMoviePlayer::initWithResourceName(kMovieName, kMovieType, [weak] {
    if (auto me = weak.lock()) me->dismiss();
  });
  moviePlayer_->play();
}

void KXCameraUserGuideView::dismiss() {
  // Holds the guide through the delegate call, which may drop the overlay that owns it.
  auto self = sharedFromThisAs<KXCameraUserGuideView>();
  if (auto d = delegate_.lock()) d->cameraUserGuideViewWillDismiss(*this);
}

}  // namespace kelvo
