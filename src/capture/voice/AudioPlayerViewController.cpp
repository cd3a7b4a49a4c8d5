#include "capture/voice/AudioPlayerViewController.h"

#include <algorithm>
#include <cmath>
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
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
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

// The row's parts: the round button at most this wide, the slider this
// high, the times in this font, this far apart.
constexpr CGFloat kLargestButton = 40;
constexpr CGFloat kSliderHeight = 20;
constexpr CGFloat kTimeFontSize = 12;
constexpr CGFloat kGap = 4;

}  // namespace

// The player's row, laid out in whatever frame the screen gives it: the
// play and pause buttons in one place at the left (the download spinner
// over them), the position and total times at the right, each as wide as
// the longer time needs, and the slider across what lies between.
class AudioPlayerRowView final : public UIView {
 public:
  std::shared_ptr<UIButton> startButton, pauseButton;
  std::shared_ptr<UIImageView> spinner, spinnerBackground;
  std::shared_ptr<UISlider> slider;
  std::shared_ptr<UILabel> playDuration, showDuration;

  void layoutSubviews() override {
    UIView::layoutSubviews();
    const CGRect b = bounds();
    const CGFloat side = std::max<CGFloat>(0, std::min({kLargestButton, b.size.height, b.size.width}));
    const CGRect button = CGRectMake(0, (b.size.height - side) / 2, side, side);
    for (const auto& round : {startButton, pauseButton}) {
      round->setFrame(button);
      round->layer()->setCornerRadius(side / 2);
    }
    spinnerBackground->setFrame(button);
    spinner->setFrame(CGRectInset(button, side / 5, side / 5));
    // The total is the longest the position can show.
    const CGFloat timeWidth = std::ceil(std::max(TextMetrics::widthOfString(voiceTimeText(0), showDuration->font()),
                                                 TextMetrics::widthOfString(showDuration->text(), showDuration->font())));
    const CGFloat timeHeight = std::ceil(showDuration->font().lineHeight());
    const CGFloat timeY = (b.size.height - timeHeight) / 2;
    const CGFloat showX = std::max<CGFloat>(0, b.size.width - timeWidth);
    showDuration->setFrame(CGRectMake(showX, timeY, b.size.width - showX, timeHeight));
    const CGFloat playX = std::max<CGFloat>(0, showX - kGap - timeWidth);
    playDuration->setFrame(CGRectMake(playX, timeY, std::max<CGFloat>(0, showX - kGap - playX), timeHeight));
    const CGFloat sliderX = side + 2 * kGap;
    slider->setFrame(CGRectMake(sliderX, (b.size.height - kSliderHeight) / 2,
                                std::max<CGFloat>(0, playX - 2 * kGap - sliderX), kSliderHeight));
  }
};

namespace {

std::shared_ptr<UILabel> timeLabel(const std::string& text) {
  auto label = UILabel::create();
  label->setFont(UIFont::systemFontOfSize(kTimeFontSize));
  label->setTextColor(UIColor::darkGrayColor());
  label->setTextAlignment(NSTextAlignment::Right);
  label->setText(text);
  return label;
}

NibObjects buildInterface(const std::shared_ptr<KVCObject>& ownerObject) {
  auto view = UIView::make<AudioPlayerRowView>(CGRectMake(0, 0, 200, kLargestButton));
  view->startButton = voiceRoundButton(CGRectMake(0, 0, kLargestButton, kLargestButton), "播放");
  view->pauseButton = voiceRoundButton(CGRectMake(0, 0, kLargestButton, kLargestButton), "暂停");
  view->pauseButton->setHidden(true);
  view->spinnerBackground = UIImageView::create();
  view->spinnerBackground->setHidden(true);
  view->spinner = UIImageView::create();
  view->spinner->setHidden(true);
  view->slider = UISlider::create();
  view->slider->setEnabled(false);
  view->playDuration = timeLabel(voiceTimeText(0));
  view->showDuration = timeLabel("");
  for (const auto& subview : std::initializer_list<std::shared_ptr<UIView>>{
           view->startButton, view->pauseButton, view->spinnerBackground, view->spinner, view->slider,
           view->playDuration, view->showDuration}) {
    view->addSubview(subview);
  }
  if (auto owner = std::dynamic_pointer_cast<AudioPlayerViewController>(ownerObject)) {
    owner->setView(view);
    owner->setOutlets(view->startButton, view->pauseButton, view->slider, view->spinner, view->spinnerBackground,
                      view->playDuration, view->showDuration);
    using Self = AudioPlayerViewController;
    addScreenAction(*view->startButton, owner, &Self::startButtonOnClicked, UIControlEventTouchUpInside);
    addScreenAction(*view->pauseButton, owner, &Self::pauseButtonOnClicked, UIControlEventTouchUpInside);
    addScreenAction(*view->slider, owner, &Self::playProgressSliderTouchDown, UIControlEventTouchDown);
    addScreenAction(*view->slider, owner, &Self::playProgressSliderValueChanged, UIControlEventValueChanged);
    addScreenAction(*view->slider, owner, &Self::playProgressSliderTouchUp,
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
  if (started && opened) {
    showDurationLabel_->setText(voiceTimeText(audio_->duration()));
    // A longer total takes wider times.
    view()->setNeedsLayout();
  }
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
