// The composer with a voice recording: a record button beside the text
// opens the recording panel below the bar, and the recording travels with
// the text and picture as the content's audio. It shares the space under
// the bar between the keyboard, the recording panel and the picture picker
// (status()), and cannot be folded while a recording runs. Embedded by the
// answer and discussion screens like its base; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "photosearch/propose/BaseProposeViewController.h"

namespace kelvo {

class AudioSource;
class RecordAudioViewController;

class AudioProposeViewController : public BaseProposeViewController {
 public:
  // Names the voice composer's own actions for the hooks.
  static void registerActions();
  static constexpr const char* kNibName = "AudioProposeViewController";
  // What occupies the space under the bar.
  enum Status : std::uint64_t {
    kIdle = 0,
    kTyping = 1,
    kRecordPanel = 2,
    kPicking = 3,      // picking a picture, or about to once the panel closed
    kSendPending = 4,  // send fires once the panel closed
  };
  static constexpr double kPanelAnimationSeconds = 0.3;
  static constexpr double kRecordingAlertDelay = 0.1;
  static constexpr const char* kAnswerPanelEvent = "1316";
  static constexpr const char* kDiscussionPanelEvent = "2803";
  // The registered class names of the screens whose panel opening is
  // logged with the events above.
  static constexpr const char* kAnswerHost = "AnswerViewController";
  static constexpr const char* kDiscussionHost = "DiscussViewController";
  static constexpr const char* kRecordingQuestion = "你正在录音，是否取消";
  static constexpr const char* kFinishRecordingFirst = "请完成录音再进行其他操作";
  static constexpr const char* kEmptyAudioContentText = "请输入答案或图片或语音。";

  AudioProposeViewController();
  ~AudioProposeViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // The recording panel's clip; null when none.
  std::shared_ptr<AudioSource> recorder() const;
  // Shows an existing recording on the panel; the mark shows exactly when
  // one exists.
  void setRecorder(const std::shared_ptr<AudioSource>& audio);
  bool isRecording() const;
  // The screen the composer serves, as its registered class name: the one
  // set here, else the delegate's (empty when it has none).
  std::string hostName() const;
  void setHostName(std::optional<std::string> name) { hostName_ = std::move(name); }
  // Pauses the recording; 0.1 s later asks whether to finish it.
  void pauseRecordingAndShowAlertView();
  void recordAudioButtonOnClicked(UIControl& sender);

  void resetProposeContent() override;
  bool foldProposeView() override;
  bool canFoldProposeView() override;
  void setControlEnabled(bool enabled) override;

  std::uint64_t status() const { return status_; }
  const std::shared_ptr<RecordAudioViewController>& recordAudioViewController() const {
    return recordAudioViewController_;
  }
  const std::shared_ptr<UIButton>& recordAudioButton() const { return recordAudioButton_; }
  const std::shared_ptr<UIView>& recordAudioContainerView() const { return recordAudioContainerView_; }
  const std::shared_ptr<UIView>& proposeContainerViewMask() const { return proposeContainerViewMask_; }
  const std::shared_ptr<UIImageView>& hintProposeAudioImageView() const { return hintProposeAudioImageView_; }
  const std::shared_ptr<UITapGestureRecognizer>& proposeContainerViewRecognizer() const {
    return proposeContainerViewRecognizer_;
  }

 protected:
  void viewBackgroundOnTouched(UIGestureRecognizer& recognizer) override;
  void keyboardWillHide(const Notification& notification) override;
  void keyboardWillShow(const Notification& notification) override;
  void keyboardDidHide(const Notification& notification) override;
  void showPickPictureView() override;
  void didPickPictureFinish(const std::shared_ptr<PhotoSource>& photo) override;
  void packageProposeContent(UserTalking& talking) override;
  std::optional<std::string> filterProposeText() override;
  void alertEmptyProposeContent() override;

 private:
  void viewMaskOnTouched(UIGestureRecognizer& recognizer);
  void unfoldRecordAudioView();
  void foldRecordAudioView();
  // `tap`: where the tap that asked for it landed, in the composer's view;
  // nullopt when no tap did.
  void cancelRecordAudio(std::optional<CGPoint> tap);
  void foldViewWithNotRecording(std::optional<CGPoint> tap);
  void setRecordButtonImages(bool open);
  void setParentSwipingReturnEnabled(bool enabled);
  void showAudioHint();

  std::shared_ptr<RecordAudioViewController> recordAudioViewController_;
  std::shared_ptr<UITapGestureRecognizer> proposeContainerViewRecognizer_;
  std::uint64_t status_ = kIdle;
  bool panelOpen_ = false;
  std::shared_ptr<UIButton> recordAudioButton_;
  std::shared_ptr<UIView> recordAudioContainerView_;
  std::shared_ptr<UIView> proposeContainerViewMask_;
  std::shared_ptr<UIImageView> hintProposeAudioImageView_;
  std::optional<std::string> hostName_;
};

}  // namespace kelvo
