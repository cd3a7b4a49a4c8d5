/*
 * The voice panel under a composer: it records a clip through an AudioRecorderClient, then swaps
 * to a play-back panel that plays the kept clip through an AudioPlayerClient. buildInterface makes
 * both panels in code, wires their actions to the owner and hands the outlets over; viewDidLoad
 * then creates the two clients with this controller as their delegate and stacks both panels in
 * the view. recorder_ holds the current clip, and recording_ is true from a successful start until
 * commit or reset; show, reset, setExistedRecorder and dismiss choose the visible panel from them.
 * Leaving the screen or going to the background pauses a running recording, or else stops
 * play-back.
 */
#include "capture/voice/RecordAudioViewController.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "analytics/KXUMSAgent.h"
#include "capture/audio/AudioPlayerClient.h"
#include "capture/audio/AudioRecorderClient.h"
#include "capture/model/AudioRecorder.h"
#include "capture/voice/RecordAudioViewDelegate.h"
#include "capture/voice/VoiceDisplay.h"
#include "foundation/style/ColorStyle.h"
#include "kit/modal/KXAlertView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Random.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// Height of the outer view and of both panels, so the two panels cover the same area and only
// their hidden flags decide which one shows.
constexpr CGFloat kPanelHeight = 216;

// A text button of the panel: green on the light panel, grey while it
// cannot be used.
std::shared_ptr<UIButton> button(CGRect frame, const char* title) {
  auto b = UIButton::create(frame);
  b->setTitle(title, UIControlStateNormal);
  b->setTitleColor(ColorStyle::readableGreenColor(), UIControlStateNormal);
  b->setTitleColor(ColorStyle::readableGreenPressedColor(), UIControlStateHighlighted);
  // The grey disabled colour is what the finish button shows until a recording has really started.
  b->setTitleColor(ColorStyle::readableGrayColor(), UIControlStateDisabled);
  return b;
}

// Two panels of one size: recording (ring, time, record / pause, finish)
// and play-back (time, play / pause, slider, total, delete).
NibObjects buildInterface(const std::shared_ptr<KVCObject>& ownerObject) {
  // Screen width read once, at build time; viewDidLoad sets the play-back panel's width from the
  // screen again.
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  auto view = UIView::create(CGRectMake(0, 0, width, kPanelHeight));
  // A panel of its own under the composer: what lies behind does not show.
  view->setBackgroundColor(UIColor::colorWithWhite(0.96, 1));
  // Filled here and handed to the owner by setOutlets below; the panels are not added to the view
  // here, viewDidLoad does that, so this builder must run before viewDidLoad.
  RecordAudioViewController::Outlets o;
  o.recordAudioView = UIView::create(CGRectMake(0, 0, width, kPanelHeight));
  // The ring behind the record button; hidden until showRecordingState starts its animation.
  o.recordScheduleImageView = UIImageView::create(CGRectMake(width / 2 - 50, 40, 100, 100));
  o.recordScheduleImageView->setHidden(true);
  o.recordAudioDurationLabel = UILabel::create(CGRectMake(width / 2 - 40, 10, 80, 24));
  o.recordAudioDurationLabel->setText("0:00");
  o.recordAudioDurationLabel->setTextAlignment(NSTextAlignment::Center);
  o.recordAudioDurationLabel->setTextColor(UIColor::darkGrayColor());
  // Record and pause share one frame; showRecordingState, pauseRecordAudio and resetRecordView
  // keep exactly one of them visible.
  o.startRecordBtn = voiceRoundButton(CGRectMake(width / 2 - 40, 50, 80, 80), "录音");
  o.pauseRecordBtn = voiceRoundButton(CGRectMake(width / 2 - 40, 50, 80, 80), "暂停");
  o.pauseRecordBtn->setHidden(true);
  o.commitRecordBtn = button(CGRectMake(width / 2 - 40, 160, 80, 40), "完成");
  // Stays disabled until the recorder's start callback reports a recorder.
  o.commitRecordBtn->setEnabled(false);
  for (const auto& v : std::initializer_list<std::shared_ptr<UIView>>{
           o.recordScheduleImageView, o.recordAudioDurationLabel, o.startRecordBtn, o.pauseRecordBtn,
           o.commitRecordBtn}) {
    o.recordAudioView->addSubview(v);
  }
  o.playRecorderView = UIView::create(CGRectMake(0, 0, width, kPanelHeight));
  // Play and pause share one frame and are swapped the same way as the record pair.
  o.startPlayRecorderBtn = voiceRoundButton(CGRectMake(10, 80, 40, 40), "播放");
  o.pausePlayRecorderBtn = voiceRoundButton(CGRectMake(10, 80, 40, 40), "暂停");
  o.pausePlayRecorderBtn->setHidden(true);
  // The slider and the two time labels follow the width: for a width of 375 the slider spans 60 to
  // 275, the position label starts at 280 and the total label at 325, ending at 370.
  o.playRecorderSlider = UISlider::create(CGRectMake(60, 90, width - 160, 20));
  o.playRecorderDurationLabel = UILabel::create(CGRectMake(width - 95, 90, 40, 20));
  o.playRecorderDurationLabel->setText("0:00");
  o.playRecorderDurationLabel->setTextColor(UIColor::darkGrayColor());
  o.showRecorderDurationLabel = UILabel::create(CGRectMake(width - 50, 90, 45, 20));
  o.showRecorderDurationLabel->setTextColor(UIColor::darkGrayColor());
  o.deleteRecorderBtn = button(CGRectMake(width / 2 - 40, 160, 80, 40), "删除");
  for (const auto& v : std::initializer_list<std::shared_ptr<UIView>>{
           o.startPlayRecorderBtn, o.pausePlayRecorderBtn, o.playRecorderSlider, o.playRecorderDurationLabel,
           o.showRecorderDurationLabel, o.deleteRecorderBtn}) {
    o.playRecorderView->addSubview(v);
  }
  // Only an owner of this class gets the view, the actions and the outlets; for any other owner
  // the objects are still built and returned, but nothing is wired.
  if (auto owner = std::dynamic_pointer_cast<RecordAudioViewController>(ownerObject)) {
    owner->setView(view);
    using Self = RecordAudioViewController;
    addScreenAction(*o.startRecordBtn, owner, &Self::startRecordBtnOnClicked, UIControlEventTouchUpInside);
    addScreenAction(*o.pauseRecordBtn, owner, &Self::pauseRecordBtnOnClicked, UIControlEventTouchUpInside);
    addScreenAction(*o.commitRecordBtn, owner, &Self::commitRecordBtnOnClicked, UIControlEventTouchUpInside);
    addScreenAction(*o.deleteRecorderBtn, owner, &Self::deleteRecorderBtnOnClicked, UIControlEventTouchUpInside);
    addScreenAction(*o.startPlayRecorderBtn, owner, &Self::startPlayRecorderBtnOnClicked, UIControlEventTouchUpInside);
    addScreenAction(*o.pausePlayRecorderBtn, owner, &Self::pausePlayRecorderBtnOnClicked, UIControlEventTouchUpInside);
    addScreenAction(*o.playRecorderSlider, owner, &Self::playRecorderSliderTouchDown, UIControlEventTouchDown);
    addScreenAction(*o.playRecorderSlider, owner, &Self::playRecorderSliderValueChanged, UIControlEventValueChanged);
    // The end of a drag arrives by any of three events, inside, outside or cancelled, so
    // playRecorderSliderTouchUp runs however the finger leaves and play-back can resume.
    addScreenAction(*o.playRecorderSlider, owner, &Self::playRecorderSliderTouchUp,
                    UIControlEventTouchUpInside | UIControlEventTouchUpOutside | UIControlEventTouchCancel);
    owner->setOutlets(o);
  }
  // The outer view comes first, then the two panels, as the top-level objects of the interface.
  return {view, o.recordAudioView, o.playRecorderView};
}

// An alert with one confirming button and no callback.
void alert(const std::string& title, const std::string& message) {
  KXAlertView::initWithTitle(title, message, "好的")->show();
}

// The event id is logged as both id and label.
void logEvent(const char* id) { KXUMSAgent::getInstance()->logEvent(id, id); }

}  // namespace

// Must run before the first controller loads its view, since the constructor names kNibName and
// the layout is built by this registered builder; the action names let the interface reach the
// methods by name.
void RecordAudioViewController::registerNib() {
  UINib::registerBuilder(kNibName, buildInterface);
  nameScreenActions(
      "RecordAudioViewController",
      screenAction("startRecordBtnOnClicked:", &RecordAudioViewController::startRecordBtnOnClicked),
      screenAction("pauseRecordBtnOnClicked:", &RecordAudioViewController::pauseRecordBtnOnClicked),
      screenAction("commitRecordBtnOnClicked:", &RecordAudioViewController::commitRecordBtnOnClicked),
      screenAction("deleteRecorderBtnOnClicked:", &RecordAudioViewController::deleteRecorderBtnOnClicked),
      screenAction("startPlayRecorderBtnOnClicked:", &RecordAudioViewController::startPlayRecorderBtnOnClicked),
      screenAction("pausePlayRecorderBtnOnClicked:", &RecordAudioViewController::pausePlayRecorderBtnOnClicked),
      screenAction("playRecorderSliderTouchDown:", &RecordAudioViewController::playRecorderSliderTouchDown),
      screenAction("playRecorderSliderValueChanged:", &RecordAudioViewController::playRecorderSliderValueChanged),
      screenAction("playRecorderSliderTouchUp:", &RecordAudioViewController::playRecorderSliderTouchUp));
}

// Eight random letters A to Z, then an underscore and the integer value of currentDate(), for
// example "ABCDEFGH_12345"; 32 bytes are enough for an underscore plus any long.
std::string RecordAudioViewController::newRecordingName() {
  std::string name;
  for (int i = 0; i < 8; ++i) name.push_back(static_cast<char>('A' + arc4random_uniform(26)));
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "_%li", static_cast<long>(currentDate()));
  return name + suffix;
}

RecordAudioViewController::RecordAudioViewController() : UIViewController(kNibName) {}

// A running recording is paused, not cancelled, and play-back is stopped; clearing both delegates
// keeps later client callbacks away from this object.
RecordAudioViewController::~RecordAudioViewController() {
  NotificationCenter::defaultCenter()->removeObserver(this);
  if (recorderClient_) {
    if (recorderClient_->status() == AudioRecorderClient::kRecording) recorderClient_->pause();
    recorderClient_->setDelegate({});
  }
  if (playerClient_) {
    if (playerClient_->status() == AudioPlayerClient::kPlaying) playerClient_->stop();
    playerClient_->setDelegate({});
  }
}

void RecordAudioViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // The clients exist only from here on, which is why the public entry points call
  // loadViewIfNeeded before using them.
  auto self = sharedFromThisAs<RecordAudioViewController>();
  playerClient_ = std::make_shared<AudioPlayerClient>();
  playerClient_->setDelegate(self);
  recorderClient_ = std::make_shared<AudioRecorderClient>();
  recorderClient_->setDelegate(self);
  // The recording panel goes in first; the play-back panel is added above it but hidden.
  view()->addSubview(outlets_.recordAudioView);
  CGRect frame = outlets_.playRecorderView->frame();
  frame.size.width = UIScreen::mainScreen()->bounds().size.width;
  outlets_.playRecorderView->setFrame(frame);
  outlets_.playRecorderView->setHidden(true);
  view()->addSubview(outlets_.playRecorderView);
  // Taps on the panel stay in it: they must not reach the screen behind.
  view()->addGestureRecognizer(UITapGestureRecognizer::create(this, [](UIGestureRecognizer&) {}));
  auto& slider = *outlets_.playRecorderSlider;
  slider.setMaximumTrackImage(UIImage::imageNamed("slider_answer_play_recorder_max.png"), UIControlStateNormal);
  slider.setMinimumTrackImage(UIImage::imageNamed("slider_answer_play_recorder_min.png"), UIControlStateNormal);
  slider.setThumbImage(UIImage::imageNamed("slider_answer_play_recorder_thumb.png"), UIControlStateNormal);
  // Going to the background runs the same leave() as disappearing.
  NotificationCenter::defaultCenter()->addObserver(self, &RecordAudioViewController::didEnterBackground,
                                                   UIApplicationDidEnterBackgroundNotification);
}

void RecordAudioViewController::viewDidDisappear(bool animated) {
  UIViewController::viewDidDisappear(animated);
  leave();
}

void RecordAudioViewController::didEnterBackground(const Notification&) { leave(); }

// pauseRecordAudio reports whether a recording was running; only when none was is play-back
// stopped, and if neither is running nothing changes.
void RecordAudioViewController::leave() {
  if (!pauseRecordAudio()) stopPlayRecorder();
}

void RecordAudioViewController::setExistedRecorder(const std::shared_ptr<AudioSource>& audio) {
  // Outlets and clients exist only after viewDidLoad, hence the load first.
  loadViewIfNeeded();
  recorder_ = audio;
  if (audio) {
    showPlayRecorderView();
  } else {
    // resetRecordView also sets recorder_ back to null and resets both clients.
    resetRecordView();
    outlets_.recordAudioView->setHidden(false);
    outlets_.playRecorderView->setHidden(true);
  }
}

void RecordAudioViewController::reset() {
  loadViewIfNeeded();
  outlets_.recordAudioView->setHidden(false);
  outlets_.playRecorderView->setHidden(true);
  outlets_.commitRecordBtn->setEnabled(false);
  resetRecordView();
  recorderClient_->reset();
  playerClient_->reset();
  recorder_ = nullptr;
}

// The finish button is enabled only when a clip exists; showPlayRecorderView itself leaves it as
// it is.
void RecordAudioViewController::show() {
  loadViewIfNeeded();
  if (recorder_) {
    showPlayRecorderView();
    outlets_.commitRecordBtn->setEnabled(true);
  } else {
    outlets_.recordAudioView->setHidden(false);
    outlets_.playRecorderView->setHidden(true);
    outlets_.commitRecordBtn->setEnabled(false);
  }
}

// While recording, the run is cancelled and the clip dropped; otherwise play-back is stopped and
// recorder_ kept.
void RecordAudioViewController::dismiss() {
  loadViewIfNeeded();
  if (recording_) {
    recorderClient_->cancel();
    resetRecordView();
  } else {
    resetPlayRecorderView();
    playerClient_->stop();
  }
}

void RecordAudioViewController::startRecordBtnOnClicked(UIControl&) {
  logEvent(kRecordEvent);
  // A paused recorder resumes; any status other than paused or idle only redraws the recording
  // state; only an idle recorder starts a new run.
  const std::uint64_t status = recorderClient_->status();
  if (status == AudioRecorderClient::kPaused) {
    recorderClient_->resume();
    showRecordingState();
    return;
  }
  if (status != AudioRecorderClient::kIdle) {
    showRecordingState();
    return;
  }
  if (auto delegate = delegate_.lock()) delegate->recordAudioViewWillStartRecordAudio(*this);
  // The callback holds a weak pointer, so it does nothing once the controller is gone.
  std::weak_ptr<RecordAudioViewController> weak = sharedFromThisAs<RecordAudioViewController>();
  recorderClient_->start(newRecordingName(), kMaxDuration, [weak](const std::shared_ptr<AudioRecorder>& recorder) {
    auto me = weak.lock();
    if (!me) return;
    // Assigned even when null, so a failed start also drops any earlier clip.
    me->recorder_ = recorder;
    if (!recorder) {
      alert("录音启动失败", "");
      return;
    }
    // Set only after a successful start; pauseRecordBtnOnClicked and dismiss depend on it.
    me->recording_ = true;
    me->outlets_.commitRecordBtn->setEnabled(true);
    me->showRecordingState();
  });
}

void RecordAudioViewController::showRecordingState() {
  outlets_.startRecordBtn->setHidden(true);
  outlets_.pauseRecordBtn->setHidden(false);
  outlets_.recordScheduleImageView->setHidden(false);
  // Added under a key; stopRing removes every animation of the layer.
  outlets_.recordScheduleImageView->layer()->addAnimation(voiceRingAnimation(kRingSeconds), kRingAnimationKey);
}

void RecordAudioViewController::stopRing() { outlets_.recordScheduleImageView->layer()->removeAllAnimations(); }

void RecordAudioViewController::pauseRecordBtnOnClicked(UIControl&) {
  logEvent(kPauseRecordEvent);
  if (recording_) pauseRecordAudio();
}

bool RecordAudioViewController::pauseRecordAudio() {
  // Returns false, changing nothing, unless the recorder is recording; leave() relies on this
  // result.
  if (!recorderClient_ || recorderClient_->status() != AudioRecorderClient::kRecording) return false;
  outlets_.pauseRecordBtn->setHidden(true);
  outlets_.startRecordBtn->setHidden(false);
  stopRing();
  recorderClient_->pause();
  return true;
}

void RecordAudioViewController::commitRecordBtnOnClicked(UIControl&) {
  logEvent(kFinishEvent);
  commitRecorder();
}

void RecordAudioViewController::commitRecorder() {
  // Finished needs no commit; paused or recording is committed; any other status returns without
  // touching the panels.
  switch (recorderClient_->status()) {
    case AudioRecorderClient::kFinished:
      break;
    case AudioRecorderClient::kPaused:
    case AudioRecorderClient::kRecording:
      recorderClient_->commit();
      break;
    default:
      return;
  }
  // Also reached from the recorder's finish callback, which switches to play-back without a tap.
  recording_ = false;
  showPlayRecorderView();
}

void RecordAudioViewController::showPlayRecorderView() {
  outlets_.recordAudioView->setHidden(true);
  outlets_.playRecorderView->setHidden(false);
  resetPlayRecorderView();
  stopRing();
  // With no clip the total shows as zero.
  outlets_.showRecorderDurationLabel->setText(voiceTimeText(recorder_ ? recorder_->duration() : 0));
}

void RecordAudioViewController::resetRecordView() {
  // Clears the clip and both clients, so callers that want to keep a clip must not use it.
  recorder_ = nullptr;
  recorderClient_->reset();
  playerClient_->reset();
  stopRing();
  outlets_.recordScheduleImageView->setHidden(true);
  outlets_.recordAudioDurationLabel->setText(voiceTimeText(0));
  outlets_.startRecordBtn->setHidden(false);
  outlets_.pauseRecordBtn->setHidden(true);
  outlets_.commitRecordBtn->setEnabled(false);
  recording_ = false;
}

void RecordAudioViewController::resetPlayRecorderView() {
  playerClient_->reset();
  // The slider can be dragged only once play-back has started.
  outlets_.playRecorderSlider->setEnabled(false);
  outlets_.playRecorderSlider->setValue(0);
  outlets_.playRecorderDurationLabel->setText(voiceTimeText(0));
  outlets_.pausePlayRecorderBtn->setHidden(true);
  outlets_.startPlayRecorderBtn->setHidden(false);
}

void RecordAudioViewController::deleteRecorderBtnOnClicked(UIControl&) {
  logEvent(kDeleteEvent);
  // Play-back is paused while the confirmation is on screen.
  if (playerClient_->status() == AudioPlayerClient::kPlaying) {
    outlets_.startPlayRecorderBtn->setHidden(false);
    outlets_.pausePlayRecorderBtn->setHidden(true);
    playerClient_->pause();
  }
  std::weak_ptr<RecordAudioViewController> weak = sharedFromThisAs<RecordAudioViewController>();
  KXAlertView::initWithTitle("是否删除录音", "", "不是", "是的", [weak](std::int64_t index) {
    auto me = weak.lock();
    // Index 1 is the second button, the confirming one; any other answer keeps the clip.
    if (!me || index != 1) return;
    // Deleted means gone from the temporary folder too, not only from the
    // panel; a clip already sent has no file here any more.
    if (me->recorder_ && me->recorder_->localURL()) {
      // The error_code overload, so a missing file neither throws nor stops the reset.
      std::error_code ignored;
      std::filesystem::remove(*me->recorder_->localURL(), ignored);
    }
    me->resetRecordView();
    me->outlets_.recordAudioView->setHidden(false);
    me->outlets_.playRecorderView->setHidden(true);
  })->show();
}

void RecordAudioViewController::startPlayRecorderBtnOnClicked(UIControl&) {
  logEvent(kPlayEvent);
  if (auto delegate = delegate_.lock()) delegate->recordAudioViewWillStartPlayRecorder(*this);
  // On failure the method returns with the play button still showing; on success the slider is
  // enabled and the buttons swapped.
  const auto [started, opened] = playerClient_->play(recorder_);
  if (!started && opened) alert("录音无法播放", "请重新录制");
  if (!started) {
    alert("播放失败", "");
    return;
  }
  outlets_.playRecorderSlider->setEnabled(true);
  outlets_.startPlayRecorderBtn->setHidden(true);
  outlets_.pausePlayRecorderBtn->setHidden(false);
}

void RecordAudioViewController::pausePlayRecorderBtnOnClicked(UIControl&) { pausePlayRecorder(); }

bool RecordAudioViewController::pausePlayRecorder() {
  // Returns false, changing nothing, unless the player is playing.
  if (!playerClient_ || playerClient_->status() != AudioPlayerClient::kPlaying) return false;
  outlets_.startPlayRecorderBtn->setHidden(false);
  outlets_.pausePlayRecorderBtn->setHidden(true);
  playerClient_->pause();
  return true;
}

bool RecordAudioViewController::stopPlayRecorder() {
  // The view is reset before the player stops, and nothing happens unless it was playing.
  if (!playerClient_ || playerClient_->status() != AudioPlayerClient::kPlaying) return false;
  resetPlayRecorderView();
  playerClient_->stop();
  return true;
}

void RecordAudioViewController::playRecorderSliderTouchDown(UIControl&) {
  // A visible pause button means play-back was running; it is paused so the position does not move
  // under the finger, and touch-up uses the same test to resume.
  if (!outlets_.pausePlayRecorderBtn->isHidden()) playerClient_->pause();
}

void RecordAudioViewController::playRecorderSliderValueChanged(UIControl&) {
  const double duration = recorder_ ? recorder_->duration() : 0;
  // The label follows the finger: a value of 0.5 on a 30 second clip shows 15 seconds.
  outlets_.playRecorderDurationLabel->setText(voiceTimeText(outlets_.playRecorderSlider->value() * duration));
}

void RecordAudioViewController::playRecorderSliderTouchUp(UIControl&) {
  // A drag to the very end stops and resets instead of seeking there.
  if (outlets_.playRecorderSlider->value() >= 1.0f) {
    resetPlayRecorderView();
    playerClient_->stop();
    return;
  }
  const double duration = recorder_ ? recorder_->duration() : 0;
  // Seeks to the fraction of the clip, e.g. 0.25 of 40 seconds is 10 seconds, and resumes only if
  // play-back was running before the drag.
  playerClient_->skip(outlets_.playRecorderSlider->value() * duration);
  if (!outlets_.pausePlayRecorderBtn->isHidden()) playerClient_->resume();
}

// The recorder's running time during recording.
void RecordAudioViewController::audioRecorderDuration(const std::shared_ptr<AudioRecorder>&, double duration) {
  outlets_.recordAudioDurationLabel->setText(voiceTimeText(duration));
}

void RecordAudioViewController::audioRecorderFinish(const std::shared_ptr<AudioRecorder>&) { commitRecorder(); }

void RecordAudioViewController::audioRecorderError(const std::shared_ptr<AudioRecorder>&, const Error& error) {
  alert("录音失败", error.description);
}

// The duration passed here is the current position; the slider gets position over length, e.g. 12
// of 48 seconds is 0.25, and a clip of zero length gives 0 instead of dividing by zero.
void RecordAudioViewController::audioPlayerDuration(const std::shared_ptr<AudioSource>&, double duration) {
  outlets_.playRecorderDurationLabel->setText(voiceTimeText(duration));
  const double length = recorder_ ? recorder_->duration() : 0;
  outlets_.playRecorderSlider->setValue(length > 0 ? static_cast<float>(duration / length) : 0);
}

// Play-back reached the end: the slider, time and buttons go back to their start.
void RecordAudioViewController::audioPlayerFinish(const std::shared_ptr<AudioSource>&) { resetPlayRecorderView(); }

// After the alert the panel and the player are reset so play can be tried again.
void RecordAudioViewController::audioPlayerError(const std::shared_ptr<AudioSource>&, const Error& error) {
  alert("播放失败", error.description);
  outlets_.playRecorderSlider->setEnabled(false);
  outlets_.pausePlayRecorderBtn->setHidden(true);
  outlets_.startPlayRecorderBtn->setHidden(false);
  playerClient_->reset();
}

}  // namespace kelvo
