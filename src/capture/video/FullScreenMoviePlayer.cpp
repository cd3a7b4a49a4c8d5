#include "capture/video/FullScreenMoviePlayer.h"

#include <numbers>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {

std::shared_ptr<FullScreenMoviePlayer> FullScreenMoviePlayer::initWithResourceName(const std::string& name,
                                                                                   const std::string& type,
                                                                                   FinishBlock finishBlock) {
  auto player = make<FullScreenMoviePlayer>();
  const std::string path = Bundle::mainBundle()->pathForResource(name, type);
  player->setContentURL(path.empty() ? std::string() : "file://" + path);
  player->finishBlock_ = std::move(finishBlock);
  player->addMovieOnWindow();
  player->observe();
  return player;
}

FullScreenMoviePlayer::~FullScreenMoviePlayer() { NotificationCenter::defaultCenter()->removeObserver(this); }

void FullScreenMoviePlayer::observe() {
  auto center = NotificationCenter::defaultCenter();
  std::weak_ptr<FullScreenMoviePlayer> weak = std::static_pointer_cast<FullScreenMoviePlayer>(shared_from_this());
  // Only this player's end ends this guide: another movie finishing
  // elsewhere must leave it playing.
  center->addObserver(this, MPMoviePlayerPlaybackDidFinishNotification,
                      static_cast<const MPMoviePlayerController*>(this), [weak](const Notification&) {
                        if (auto me = weak.lock()) me->didMovieFinished();
                      });
  center->addObserver(this, UIApplicationDidEnterBackgroundNotification, nullptr, [weak](const Notification&) {
    if (auto me = weak.lock()) me->didEnterBackground();
  });
  center->addObserver(this, UIApplicationWillEnterForegroundNotification, nullptr, [weak](const Notification&) {
    if (auto me = weak.lock()) me->willEnterForeground();
  });
}

void FullScreenMoviePlayer::addMovieOnWindow() {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  window_ = UIWindow::create(screen);
  window_->setWindowLevel(UIWindowLevelAlert);
  const auto& movie = view();
  window_->addSubview(movie);
  // Landscape on a portrait screen: the sides swapped, a quarter turn.
  movie->setBounds(CGRectMake(0, 0, screen.size.height, screen.size.width));
  movie->setTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
  movie->setCenter(CGPointMake(CGRectGetMidX(window_->bounds()), CGRectGetMidY(window_->bounds())));
  movie->setAlpha(0);
  backgroundView()->setBackgroundColor(UIColor::whiteColor());
  setControlStyle(MPMovieControlStyle::None);
  setRepeatMode(MPMovieRepeatMode::None);
  setScalingMode(MPMovieScalingMode::AspectFit);
}

void FullScreenMoviePlayer::play() {
  if (!window_) return;
  window_->makeKeyAndVisible();
  prepareToPlay();
  std::weak_ptr<FullScreenMoviePlayer> weak = std::static_pointer_cast<FullScreenMoviePlayer>(shared_from_this());
  UIView::animateWithDuration(
      kFadeDuration, [weak] { if (auto me = weak.lock()) me->view()->setAlpha(1); },
      [weak](bool) {
        if (auto me = weak.lock()) me->startPlayback();
      });
}

void FullScreenMoviePlayer::startPlayback() { MPMoviePlayerController::play(); }

void FullScreenMoviePlayer::didEnterBackground() { alreadyPlayTime_ = currentPlaybackTime(); }

void FullScreenMoviePlayer::willEnterForeground() {
  if (!window_) return;
  setInitialPlaybackTime(alreadyPlayTime_);
  startPlayback();
}

void FullScreenMoviePlayer::didMovieFinished() {
  // The callback comes first: a caller that takes its own screen away does
  // so while the movie is still fading.
  if (auto block = finishBlock_) block();
  // The fade holds the player: its owner may let go of it in the callback,
  // and the window must still fade and leave.
  auto self = std::static_pointer_cast<FullScreenMoviePlayer>(shared_from_this());
  UIView::animateWithDuration(
      kFadeDuration, [self] { self->view()->setAlpha(0); },
      [self](bool) {
        auto me = self;
        me->view()->removeFromSuperview();
        if (auto window = std::exchange(me->window_, nullptr)) window->setHidden(true);
      });
}

}  // namespace kelvo
