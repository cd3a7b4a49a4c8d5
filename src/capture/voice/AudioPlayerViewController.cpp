#include "capture/voice/AudioPlayerViewController.h"

#include <utility>

#include "analytics/KXUMSAgent.h"
#include "capture/audio/AudioPlayerClient.h"
#include "capture/model/AudioSource.h"
#include "capture/service/DownloadAudioRecorderService.h"
#include "capture/voice/AudioPlayerActived.h"
#include "capture/voice/VoiceDisplay.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UISlider.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// The spinner keeps turning for a whole day of downloading.
constexpr double kSpinnerSeconds = 1440;

// A row 280 points wide: play and pause buttons in one place (with the
// download spinner over them), the slider, the position and total times.
NibObjects buildInterface(const std::shared_ptr<KVCObject>& ownerObject) {
  auto view = UIView::create(CGRectMake(0, 0, 280, 40));
  auto startButton = UIButton::create(CGRectMake(0, 0, 40, 40));
  startButton->setTitle("播放", UIControlStateNormal);
  auto pauseButton = UIButton::create(CGRectMake(0, 0, 40, 40));
  pauseButton->setTitle("暂停", UIControlStateNormal);
  pauseButton->setHidden(true);
  auto background = UIImageView::create(CGRectMake(0, 0, 40, 40));
  background->setHidden(true);
  auto spinner = UIImageView::create(CGRectMake(8, 8, 24, 24));
  spinner->setHidden(true);
  auto slider = UISlider::create(CGRectMake(48, 10, 150, 20));
  slider->setEnabled(false);
  auto playDuration = UILabel::create(CGRectMake(202, 10, 36, 20));
  playDuration->setText("0:00");
  auto showDuration = UILabel::create(CGRectMake(240, 10, 40, 20));
  for (const auto& subview : std::initializer_list<std::shared_ptr<UIView>>{
           startButton, pauseButton, background, spinner, slider, playDuration, showDuration}) {
    view->addSubview(subview);
  }
  if (auto owner = std::dynamic_pointer_cast<AudioPlayerViewController>(ownerObject)) {
    owner->setView(view);
    owner->setOutlets(startButton, pauseButton, slider, spinner, background, playDuration, showDuration);
    using Self = AudioPlayerViewController;
    addScreenAction(*startButton, owner, &Self::startButtonOnClicked, UIControlEventTouchUpInside);
    addScreenAction(*pauseButton, owner, &Self::pauseButtonOnClicked, UIControlEventTouchUpInside);
    addScreenAction(*slider, owner, &Self::playProgressSliderTouchDown, UIControlEventTouchDown);
    addScreenAction(*slider, owner, &Self::playProgressSliderValueChanged, UIControlEventValueChanged);
    addScreenAction(*slider, owner, &Self::playProgressSliderTouchUp,
                    UIControlEventTouchUpInside | UIControlEventTouchUpOutside | UIControlEventTouchCancel);
  }
  return {view};
}

}  // namespace

void AudioPlayerViewController::registerNib() {
  registerNibNamed(kNibName);
  nameScreenActions(
      "AudioPlayerViewController",
      screenAction("startButtonOnClicked:", &AudioPlayerViewController::startButtonOnClicked),
      screenAction("pauseButtonOnClicked:", &AudioPlayerViewController::pauseButtonOnClicked),
      screenAction("playProgressSliderTouchDown:", &AudioPlayerViewController::playProgressSliderTouchDown),
      screenAction("playProgressSliderValueChanged:", &AudioPlayerViewController::playProgressSliderValueChanged),
      screenAction("playProgressSliderTouchUp:", &AudioPlayerViewController::playProgressSliderTouchUp));
}
void AudioPlayerViewController::registerNibNamed(const std::string& name) { UINib::registerBuilder(name, buildInterface); }

AudioPlayerViewController::AudioPlayerViewController(std::string nibName, std::shared_ptr<AudioSource> audio)
    : UIViewController(std::move(nibName)), audio_(std::move(audio)) {}

AudioPlayerViewController::~AudioPlayerViewController() {
  NotificationCenter::defaultCenter()->removeObserver(this);
  DownloadAudioRecorderService::getInstance()->stopDownloadAudioRecorder(audio_, this);
  if (playerClient_) {
    playerClient_->stop();
    playerClient_->setDelegate({});
  }
}

void AudioPlayerViewController::setOutlets(std::shared_ptr<UIButton> startButton, std::shared_ptr<UIButton> pauseButton,
                                           std::shared_ptr<UISlider> slider, std::shared_ptr<UIImageView> spinner,
                                           std::shared_ptr<UIImageView> spinnerBackground,
                                           std::shared_ptr<UILabel> playDuration,
                                           std::shared_ptr<UILabel> showDuration) {
  startButton_ = std::move(startButton);
  pauseButton_ = std::move(pauseButton);
  playProgressSlider_ = std::move(slider);
  loadingScheduleImageView_ = std::move(spinner);
  loadingScheduleBackground_ = std::move(spinnerBackground);
  playDurationLabel_ = std::move(playDuration);
  showDurationLabel_ = std::move(showDuration);
}

void AudioPlayerViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  showDurationLabel_->setText(voiceTimeText(audio_ ? audio_->duration() : 0));
  playerClient_ = std::make_shared<AudioPlayerClient>();
  playerClient_->setDelegate(sharedFromThisAs<AudioPlayerViewController>());
  setStartButtonStyle(*startButton_);
  setPauseButtonStyle(*pauseButton_);
  setPlayProgressSliderStyle(*playProgressSlider_);
  NotificationCenter::defaultCenter()->addObserver(sharedFromThisAs<AudioPlayerViewController>(),
                                                   &AudioPlayerViewController::didEnterBackground,
                                                   UIApplicationDidEnterBackgroundNotification);
}

void AudioPlayerViewController::setStartButtonStyle(UIButton&) {}
void AudioPlayerViewController::setPauseButtonStyle(UIButton&) {}

void AudioPlayerViewController::setPlayProgressSliderStyle(UISlider& slider) {
  slider.setMaximumTrackImage(UIImage::imageNamed(kSliderMaximumImage), UIControlStateNormal);
  slider.setMinimumTrackImage(UIImage::imageNamed(kSliderMinimumImage), UIControlStateNormal);
  slider.setThumbImage(UIImage::imageNamed(kSliderThumbImage), UIControlStateNormal);
}

void AudioPlayerViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  if (loading_ && !loadingScheduleImageView_->layer()->animationForKey(kRingAnimationKey)) {
    loadingScheduleImageView_->layer()->addAnimation(voiceRingAnimation(kSpinnerSeconds), kRingAnimationKey);
  }
}

void AudioPlayerViewController::viewDidDisappear(bool animated) {
  UIViewController::viewDidDisappear(animated);
  if (loading_) loadingScheduleImageView_->layer()->removeAllAnimations();
}

bool AudioPlayerViewController::isPlaying() const {
  return playerClient_ && playerClient_->status() == AudioPlayerClient::kPlaying;
}

void AudioPlayerViewController::startButtonOnClicked(UIControl&) {
  if (auto delegate = delegate_.lock(); delegate && !delegate->audioPlayerViewTryPlayAudio(*this)) return;
  KXUMSAgent::getInstance()->logEvent(kPlayEvent, kPlayEvent);
  if (audio_ && (audio_->data() || audio_->localURL())) {
    startPlay();
  } else {
    download();
  }
}

void AudioPlayerViewController::pauseButtonOnClicked(UIControl&) {
  KXUMSAgent::getInstance()->logEvent(kPauseEvent, kPauseEvent);
  startButton_->setHidden(false);
  pauseButton_->setHidden(true);
  playerClient_->pause();
}

void AudioPlayerViewController::showSpinner() {
  loadingScheduleBackground_->setHidden(false);
  loadingScheduleImageView_->setHidden(false);
  loadingScheduleImageView_->layer()->addAnimation(voiceRingAnimation(kSpinnerSeconds), kRingAnimationKey);
}

void AudioPlayerViewController::hideSpinner() {
  loadingScheduleImageView_->layer()->removeAllAnimations();
  loadingScheduleImageView_->setHidden(true);
  loadingScheduleBackground_->setHidden(true);
}

void AudioPlayerViewController::download() {
  loading_ = true;
  startButton_->setHidden(true);
  showSpinner();
  std::weak_ptr<AudioPlayerViewController> weak = sharedFromThisAs<AudioPlayerViewController>();
  DownloadAudioRecorderService::getInstance()->startDownloadAudioRecorder(
      audio_, sharedFromThisAs<AudioPlayerViewController>(),
      [weak](const std::shared_ptr<AudioSource>& audio, float progress) {
        auto me = weak.lock();
        if (!me) return;
        if (audio->empty()) {
          me->downloadFailed();
        } else if (progress >= 1.0f && audio->data()) {
          me->downloadSucceeded();
        }
      });
}

void AudioPlayerViewController::downloadFailed() {
  loading_ = false;
  hideSpinner();
  startButton_->setHidden(false);
  KXToast::makeToast(kDownloadFailedToast, 0);
}

void AudioPlayerViewController::downloadSucceeded() {
  loading_ = false;
  startButton_->setHidden(false);
  hideSpinner();
  startPlay();
}

void AudioPlayerViewController::startPlay() {
  const auto [started, opened] = playerClient_->play(audio_);
  // Opened now: the player measured the clip's real length.
  if (started && opened) showDurationLabel_->setText(voiceTimeText(audio_->duration()));
  if (!started) {
    KXAlertView::initWithTitle(kPlayFailedTitle, "", "好的")->show();
    return;
  }
  playProgressSlider_->setEnabled(true);
  startButton_->setHidden(true);
  pauseButton_->setHidden(false);
}

void AudioPlayerViewController::resetView() {
  playerClient_->reset();
  playProgressSlider_->setEnabled(false);
  playProgressSlider_->setValue(0);
  playDurationLabel_->setText(voiceTimeText(0));
  pauseButton_->setHidden(true);
  startButton_->setHidden(false);
}

void AudioPlayerViewController::stopPlay() {
  if (!isPlaying()) return;
  resetView();
  playerClient_->stop();
}

void AudioPlayerViewController::stopLoad() {
  if (!loading_) return;
  DownloadAudioRecorderService::getInstance()->stopDownloadAudioRecorder(audio_, this);
  startButton_->setHidden(false);
  hideSpinner();
  loading_ = false;
}

void AudioPlayerViewController::playProgressSliderTouchDown(UIControl&) {
  if (!pauseButton_->isHidden()) playerClient_->pause();
}

void AudioPlayerViewController::playProgressSliderValueChanged(UIControl&) {
  const double duration = audio_ ? audio_->duration() : 0;
  playDurationLabel_->setText(voiceTimeText(playProgressSlider_->value() * duration));
}

void AudioPlayerViewController::playProgressSliderTouchUp(UIControl&) {
  if (playProgressSlider_->value() >= 1.0f) {
    resetView();
    return;
  }
  const double duration = audio_ ? audio_->duration() : 0;
  playerClient_->skip(playProgressSlider_->value() * duration);
  if (!pauseButton_->isHidden()) playerClient_->resume();
}

void AudioPlayerViewController::audioPlayerDuration(const std::shared_ptr<AudioSource>&, double duration) {
  playDurationLabel_->setText(voiceTimeText(duration));
  const double length = audio_ ? audio_->duration() : 0;
  playProgressSlider_->setValue(length > 0 ? static_cast<float>(duration / length) : 0);
}

void AudioPlayerViewController::audioPlayerFinish(const std::shared_ptr<AudioSource>&) { resetView(); }

void AudioPlayerViewController::audioPlayerError(const std::shared_ptr<AudioSource>&, const Error& error) {
  KXAlertView::initWithTitle(kPlayFailedTitle, error.description, "好的")->show();
  playProgressSlider_->setEnabled(false);
  pauseButton_->setHidden(true);
  startButton_->setHidden(false);
  playerClient_->reset();
}

void AudioPlayerViewController::didEnterBackground(const Notification&) {
  if (loading_) {
    stopLoad();
  } else if (isPlaying()) {
    stopPlay();
  }
}

}  // namespace kelvo
