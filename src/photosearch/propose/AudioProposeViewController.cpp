/*
 * Adds a voice-recording panel to the base composer, held in a child RecordAudioViewController.
 * status_ (kIdle, kTyping, kRecordPanel, kPicking, kSendPending) drives the behaviour: keyboard
 * notifications, the record button and taps move it, and foldRecordAudioView's completion hands
 * control to whatever was tapped while the panel was open. The view is the bar plus the panel
 * below it. Unfolding raises the view by the panel's height, and folding lowers it by the stored
 * offset. While a recording runs, folding is refused: taps pause the recording and ask whether to
 * continue or finish.
 */
#include "photosearch/propose/AudioProposeViewController.h"

#include <utility>

#include "analytics/KXUMSAgent.h"
#include "capture/model/AudioSource.h"
#include "capture/voice/RecordAudioViewController.h"
#include "kit/modal/KXAlertView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/KVCObject.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/UserTalking.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// The recording panel's height, below the bar.
constexpr CGFloat kPanelHeight = 216;
// The record button is square; the camera button and the text shift right by this plus 4.
constexpr CGFloat kButtonSide = 36;

// Converts the control's bounds into in's coordinates so that a point in in can be tested. A null
// control never contains the point.
bool contains(const std::shared_ptr<UIView>& control, const std::shared_ptr<UIView>& in, CGPoint point) {
  return control && CGRectContainsPoint(control->convertRectToView(control->bounds(), in), point);
}

}  // namespace

void AudioProposeViewController::registerActions() {
  using A = AudioProposeViewController;
  // These selector names bind the interface's actions to the methods.
  nameScreenActions(kNibName, screenAction("recordAudioButtonOnClicked:", &A::recordAudioButtonOnClicked),
                    screenAction("__viewMaskOnTouched:", &A::viewMaskOnTouched));
}

AudioProposeViewController::AudioProposeViewController() : BaseProposeViewController(kNibName) {}

AudioProposeViewController::~AudioProposeViewController() = default;

// The bar of the base with the record button in front, the cover over it
// and the recording panel's place below it: the view is the bar and the
// panel, and rises by the panel's height to show it.
void AudioProposeViewController::loadView() {
  // The base builds the bar and its controls first; every line below uses them.
  BaseProposeViewController::loadView();
  auto root = view();
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  const CGFloat barHeight = root->frame().size.height;
  // A flexible bottom margin while the root grows, so the bar keeps its height and the growth goes
  // below it.
  proposeContainerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
  recordAudioButton_ = UIButton::create(CGRectMake(5, 7, kButtonSide, kButtonSide));
  // The microphone picture says it; the name is for those who cannot see it
  // (a title beside the picture would not fit the square button).
  recordAudioButton_->setAccessibilityLabel(std::string("录音"));
  proposeContainerView_->addSubview(recordAudioButton_);
  hintProposeAudioImageView_ = UIImageView::createWithImage(UIImage::imageNamed("image_answer_audio_hint"));
  // The badge sits at x 31 (5 + 36 − 10), overlapping the record button's top-right corner.
  hintProposeAudioImageView_->setFrame(CGRectMake(5 + kButtonSide - 10, 5, 12, 12));
  hintProposeAudioImageView_->setHidden(true);
  proposeContainerView_->addSubview(hintProposeAudioImageView_);
  // The camera button and the text move right to make room.
  for (const auto& v : std::initializer_list<std::shared_ptr<UIView>>{cameraButton_, hintProposePhotoImageView_,
                                                                      proposeTextViewBackground_, proposeTextView_}) {
    CGRect frame = v->frame();
    frame.origin.x += kButtonSide + 4;
    // Each moves 40 right; the text and its background also lose 40 of width. A text view at x 50,
    // 200 wide ends at x 90, 160 wide.
    if (v == proposeTextView_ || v == proposeTextViewBackground_) frame.size.width -= kButtonSide + 4;
    v->setFrame(frame);
  }
  // A hidden copy of the bar's frame, on top of it, that catches taps while the panel is open.
  proposeContainerViewMask_ = UIView::create(proposeContainerView_->frame());
  proposeContainerViewMask_->setHidden(true);
  root->addSubview(proposeContainerViewMask_);
  // The panel's place starts at the bar's bottom edge.
  recordAudioContainerView_ = UIView::create(CGRectMake(0, barHeight, width, kPanelHeight));
  root->addSubview(recordAudioContainerView_);
  CGRect frame = root->frame();
  frame.size.height = barHeight + kPanelHeight;
  root->setFrame(frame);
  // From now on the bar grows with its text (the base changes the view's
  // height) and the panel's place follows below it.
  const unsigned barMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
  // Only after the resize do the masks switch, so the enlargement above did not stretch the bar.
  proposeContainerView_->setAutoresizingMask(barMask);
  proposeContainerViewMask_->setAutoresizingMask(barMask);
  recordAudioContainerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
}

void AudioProposeViewController::viewDidLoad() {
  BaseProposeViewController::viewDidLoad();
  auto self = sharedFromThisAs<AudioProposeViewController>();
  // Created here, so recorder() and isRecording() check for null, and setRecorder loads the view
  // first.
  recordAudioViewController_ = std::make_shared<RecordAudioViewController>();
  auto panel = recordAudioViewController_->view();
  CGRect frame = panel->frame();
  frame.size.width = UIScreen::mainScreen()->bounds().size.width;
  panel->setFrame(frame);
  recordAudioContainerView_->addSubview(panel);
  addChildViewController(recordAudioViewController_);
  // Child containment order: addChildViewController, then didMoveToParentViewController.
  recordAudioViewController_->didMoveToParentViewController(self);
  status_ = kIdle;
  proposeContainerViewRecognizer_ = UITapGestureRecognizer::create();
  addScreenAction(*proposeContainerViewRecognizer_, self, &AudioProposeViewController::viewMaskOnTouched);
  // Stays off until the unfold animation ends.
  proposeContainerViewRecognizer_->setEnabled(false);
  proposeContainerViewMask_->addGestureRecognizer(proposeContainerViewRecognizer_);
  proposeContainerViewMask_->setHidden(true);
  cameraButton_->setContentMode(UIViewContentMode::ScaleAspectFit);
  addScreenAction(*recordAudioButton_, self, &AudioProposeViewController::recordAudioButtonOnClicked,
                  UIControlEventTouchUpInside);
  setRecordButtonImages(false);
}

std::shared_ptr<AudioSource> AudioProposeViewController::recorder() const {
  return recordAudioViewController_ ? recordAudioViewController_->recorder() : nullptr;
}

void AudioProposeViewController::setRecorder(const std::shared_ptr<AudioSource>& audio) {
  loadViewIfNeeded();
  recordAudioViewController_->setExistedRecorder(audio);
  showAudioHint();
}

bool AudioProposeViewController::isRecording() const {
  return recordAudioViewController_ && recordAudioViewController_->isRecording();
}

void AudioProposeViewController::showAudioHint() {
  auto audio = recorder();
  // The badge shows only for a recording that exists.
  hintProposeAudioImageView_->setHidden(!(audio && audio->exists()));
}

void AudioProposeViewController::setRecordButtonImages(bool open) {
  const char* normal = open ? "button_answer_record_audio_select" : "button_answer_record_audio";
  const char* down = open ? "button_answer_record_audio_select_down" : "button_answer_record_audio_down";
  recordAudioButton_->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
  recordAudioButton_->setImage(UIImage::imageNamed(down), UIControlStateHighlighted);
}

void AudioProposeViewController::setParentSwipingReturnEnabled(bool enabled) {
  if (auto parent = std::dynamic_pointer_cast<BaseViewController>(parentViewController())) {
    parent->setSwipingReturnEnabled(enabled);
  }
}

void AudioProposeViewController::unfoldRecordAudioView() {
  // Set before the animation. foldProposeView reads it to tell an open panel from one waiting for
  // the keyboard.
  panelOpen_ = true;
  recordAudioViewController_->show();
  status_ = kRecordPanel;
  hintProposeAudioImageView_->setHidden(true);
  proposeContainerViewMask_->setHidden(false);
  setRecordButtonImages(true);
  setFocus(true);
  // Swipe-back is off while the panel is open; foldRecordAudioView turns it back on.
  setParentSwipingReturnEnabled(false);
  auto v = view();
  const CGFloat rise = recordAudioContainerView_->frame().size.height;
  // Stored so the fold moves back by the same amount. With the 216-point panel the view rises 216,
  // and the fold lowers it 216.
  viewUnfoldOffset_ = rise;
  std::weak_ptr<AudioProposeViewController> weak = sharedFromThisAs<AudioProposeViewController>();
  UIView::animateWithDuration(
      kPanelAnimationSeconds, [v, rise] { v->setCenter(CGPointMake(v->center().x, v->center().y - rise)); },
      [weak](bool) {
        auto me = weak.lock();
        if (!me) return;
        // Taps are enabled only after the rise, so a tap during the animation cannot fold the
        // panel.
        me->proposeContainerViewRecognizer_->setEnabled(true);
        if (me->backgroundRecognizer()) me->backgroundRecognizer()->setEnabled(true);
      });
}

void AudioProposeViewController::foldRecordAudioView() {
  panelOpen_ = false;
  recordAudioViewController_->dismiss();
  if (backgroundRecognizer()) backgroundRecognizer()->setEnabled(false);
  proposeContainerViewRecognizer_->setEnabled(false);
  setRecordButtonImages(false);
  setParentSwipingReturnEnabled(true);
  auto v = view();
  const CGFloat fall = viewUnfoldOffset_;
  // Zeroed, so a second fold moves nothing: fold twice, and the second fall is 0.
  viewUnfoldOffset_ = 0;
  std::weak_ptr<AudioProposeViewController> weak = sharedFromThisAs<AudioProposeViewController>();
  UIView::animateWithDuration(
      kPanelAnimationSeconds, [v, fall] { v->setCenter(CGPointMake(v->center().x, v->center().y + fall)); },
      [weak](bool) {
        auto me = weak.lock();
        if (!me) return;
        me->proposeContainerViewMask_->setHidden(true);
        me->showAudioHint();
        // The control tapped while the panel was open takes over now.
        switch (me->status_) {
          case kTyping:
            me->proposeTextView_->becomeFirstResponder();
            return;
          case kPicking:
            me->cameraButton_->sendActionsForControlEvents(UIControlEventTouchUpInside);
            return;
          case kSendPending:
            me->proposeButton_->sendActionsForControlEvents(UIControlEventTouchUpInside);
            break;
          default:
            break;
        }
        me->status_ = kIdle;
        me->setFocus(false);
        // The delegate hears of the fold only when no control took over.
        if (auto d = me->delegate()) d->baseProposeViewControllerDidFoldProposeView(*me);
      });
}

std::string AudioProposeViewController::hostName() const {
  // A set hostName_ wins over the delegate's class name.
  if (hostName_) return *hostName_;
  // The screens embedding the composer sit above this library: they are
  // told apart by the class name they registered, not by their types.
  auto d = delegate();
  const auto* object = dynamic_cast<const KVCObject*>(d.get());
  return object ? object->className() : std::string();
}

void AudioProposeViewController::recordAudioButtonOnClicked(UIControl&) {
  switch (status_) {
    case kIdle: {
      const std::string host = hostName();
      const char* event = nullptr;
      // Only these two hosts log an event; any other host opens the panel without one.
      if (host == kAnswerHost) {
        event = kAnswerPanelEvent;
      } else if (host == kDiscussionHost) {
        event = kDiscussionPanelEvent;
      }
      if (event) KXUMSAgent::getInstance()->logEvent(event, event);
      unfoldRecordAudioView();
      break;
    }
    case kTyping:
      // The panel opens once the keyboard has gone (keyboardDidHide).
      status_ = kRecordPanel;
      BaseProposeViewController::foldProposeView();
      break;
    case kRecordPanel:
      foldRecordAudioView();
      break;
    default:
      break;
  }
}

void AudioProposeViewController::keyboardWillShow(const Notification& notification) {
  BaseProposeViewController::keyboardWillShow(notification);
  status_ = kTyping;
}

void AudioProposeViewController::keyboardWillHide(const Notification& notification) {
  BaseProposeViewController::keyboardWillHide(notification);
  if (status_ == kTyping) {
    status_ = kIdle;
    // Hiding the keyboard while typing folds the whole composer if it has focus.
    if (isFocus()) foldProposeView();
  }
}

void AudioProposeViewController::keyboardDidHide(const Notification& notification) {
  BaseProposeViewController::keyboardDidHide(notification);
  // Finishes the path started in recordAudioButtonOnClicked's kTyping case.
  if (status_ == kRecordPanel) unfoldRecordAudioView();
}

void AudioProposeViewController::viewMaskOnTouched(UIGestureRecognizer& recognizer) {
  cancelRecordAudio(recognizer.locationInView(view()));
}

void AudioProposeViewController::viewBackgroundOnTouched(UIGestureRecognizer& recognizer) {
  // Background taps close the panel or the keyboard; in other states they do nothing.
  if (status_ == kRecordPanel) {
    cancelRecordAudio(recognizer.locationInView(view()));
  } else if (status_ == kTyping) {
    BaseProposeViewController::foldProposeView();
  }
}

void AudioProposeViewController::cancelRecordAudio(std::optional<CGPoint> tap) {
  // While recording nothing folds: the recording pauses and the alert asks what to do.
  if (isRecording()) {
    pauseRecordingAndShowAlertView();
  } else {
    foldViewWithNotRecording(tap);
  }
}

// The tap that closes the panel may have been meant for a control of the
// bar (under the cover): that control takes over once the panel is closed.
// Only the tap at hand decides; without one no control is picked.
void AudioProposeViewController::foldViewWithNotRecording(std::optional<CGPoint> tap) {
  auto v = view();
  // First match wins, tested in this order: camera, text, send. A tap elsewhere leaves status_ as
  // kRecordPanel, so the fold ends idle.
  if (tap) {
    if (contains(cameraButton_, v, *tap)) {
      status_ = kPicking;
    } else if (contains(proposeTextView_, v, *tap)) {
      status_ = kTyping;
    } else if (contains(proposeButton_, v, *tap)) {
      status_ = kSendPending;
    }
  }
  foldRecordAudioView();
}

void AudioProposeViewController::pauseRecordingAndShowAlertView() {
  recordAudioViewController_->pauseRecordAudio();
  std::weak_ptr<AudioProposeViewController> weak = sharedFromThisAs<AudioProposeViewController>();
  // Runs after a delay and only if the screen still exists.
  dispatchMainAfter(kRecordingAlertDelay, [weak] {
    if (!weak.lock()) return;
    KXAlertView::initWithTitle(kRecordingQuestion, "", "继续录音", "完成录音", [weak](std::int64_t index) {
      auto me = weak.lock();
      // Index 1 is "完成录音" and commits the recording; any other choice does nothing here.
      if (me && index == 1) me->recordAudioViewController_->commitRecorder();
    })->show();
  });
}

bool AudioProposeViewController::foldProposeView() {
  switch (status_) {
    case kRecordPanel:
      // Waiting for the keyboard to go before the panel opens: the
      // keyboard's own fold must not close a panel that is not there.
      if (!panelOpen_) return true;
      if (isRecording()) {
        recordAudioViewController_->pauseRecordAudio();
        // false tells the caller the fold was refused.
        KXAlertView::initWithTitle(kFinishRecordingFirst, "", "好的")->show();
        return false;
      }
      foldRecordAudioView();
      setFocus(false);
      return true;
    case kTyping:
      return BaseProposeViewController::foldProposeView();
    case kIdle:
      setFocus(false);
      return true;
    default:
      // kPicking and kSendPending refuse the fold.
      return false;
  }
}

bool AudioProposeViewController::canFoldProposeView() {
  switch (status_) {
    case kIdle:
      return true;
    case kTyping:
      return BaseProposeViewController::canFoldProposeView();
    case kRecordPanel:
      // Matches foldProposeView: foldable unless a recording runs.
      return !isRecording();
    default:
      return false;
  }
}

void AudioProposeViewController::showPickPictureView() {
  BaseProposeViewController::showPickPictureView();
  status_ = kPicking;
}

void AudioProposeViewController::didPickPictureFinish(const std::shared_ptr<PhotoSource>& photo) {
  BaseProposeViewController::didPickPictureFinish(photo);
  status_ = kIdle;
}

void AudioProposeViewController::setControlEnabled(bool enabled) {
  BaseProposeViewController::setControlEnabled(enabled);
  // The record button follows the base controls.
  recordAudioButton_->setEnabled(enabled);
}

std::optional<std::string> AudioProposeViewController::filterProposeText() {
  auto text = BaseProposeViewController::filterProposeText();
  // Text wins. With no text but an existing recording, an empty string marks a voice-only post as
  // having content; nullopt means there is neither.
  if (text) return text;
  auto audio = recorder();
  if (audio && audio->exists()) return std::string();
  return std::nullopt;
}

void AudioProposeViewController::packageProposeContent(UserTalking& talking) {
  BaseProposeViewController::packageProposeContent(talking);
  // Set even when null, so a post with no recording carries no audio.
  talking.audio = recorder();
}

void AudioProposeViewController::alertEmptyProposeContent() {
  KXAlertView::initWithTitle(kEmptyAudioContentText, "", kAlertButton)->show();
}

void AudioProposeViewController::resetProposeContent() {
  BaseProposeViewController::resetProposeContent();
  // Clears the child's recording and hides its badge.
  recordAudioViewController_->reset();
  hintProposeAudioImageView_->setHidden(true);
}

}  // namespace kelvo
