// The voice recording panel the voice composer embeds: record up to 180 s,
// pause and go on, finish, listen on a play-back bar, delete and start
// again. It owns a recorder client and a player client and hands the clip
// to the composer as recorder(). Made once per composer from the interface
// file "RecordAudioViewController" (std::make_shared); main thread.
#pragma once

#include <memory>
#include <string>

#include "capture/audio/AudioPlayerDelegate.h"
#include "capture/audio/AudioRecorderDelegate.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class AudioPlayerClient;
class AudioRecorderClient;
class AudioSource;
class RecordAudioViewDelegate;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UISlider;
class UIView;
struct Notification;

class RecordAudioViewController : public UIViewController, public AudioRecorderDelegate, public AudioPlayerDelegate {
 public:
  static constexpr const char* kNibName = "RecordAudioViewController";
  // The length limit of a recording, in seconds.
  static constexpr double kMaxDuration = 180;
  static constexpr double kRingSeconds = 200;
  static constexpr const char* kRingAnimationKey = "rotation_animation";
  static constexpr const char* kRecordEvent = "9501";
  static constexpr const char* kPauseRecordEvent = "9502";
  static constexpr const char* kFinishEvent = "9503";
  static constexpr const char* kDeleteEvent = "9504";
  static constexpr const char* kPlayEvent = "9505";

  static void registerNib();
  // A new recording file name: eight capital letters, "_" and the whole
  // seconds since 1970.
  static std::string newRecordingName();

  RecordAudioViewController();
  ~RecordAudioViewController() override;

  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

  // For the composer.
  // Shows `audio` on the play-back panel, or a reset record panel for null.
  void setExistedRecorder(const std::shared_ptr<AudioSource>& audio);
  void reset();
  void show();
  // Cancels a running recording (its file deleted), else stops play-back.
  void dismiss();
  void commitRecorder();
  bool pauseRecordAudio();
  bool pausePlayRecorder();
  bool stopPlayRecorder();
  const std::shared_ptr<AudioSource>& recorder() const { return recorder_; }
  bool isRecording() const { return recording_; }
  std::shared_ptr<RecordAudioViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<RecordAudioViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Actions of the interface file.
  void startRecordBtnOnClicked(UIControl& sender);
  void pauseRecordBtnOnClicked(UIControl& sender);
  void commitRecordBtnOnClicked(UIControl& sender);
  void deleteRecorderBtnOnClicked(UIControl& sender);
  void startPlayRecorderBtnOnClicked(UIControl& sender);
  void pausePlayRecorderBtnOnClicked(UIControl& sender);
  void playRecorderSliderTouchDown(UIControl& sender);
  void playRecorderSliderValueChanged(UIControl& sender);
  void playRecorderSliderTouchUp(UIControl& sender);

  // Outlets, set by the interface file.
  struct Outlets {
    std::shared_ptr<UIView> recordAudioView;
    std::shared_ptr<UIView> playRecorderView;
    std::shared_ptr<UIButton> startRecordBtn;
    std::shared_ptr<UIButton> pauseRecordBtn;
    std::shared_ptr<UIButton> commitRecordBtn;
    std::shared_ptr<UIImageView> recordScheduleImageView;
    std::shared_ptr<UILabel> recordAudioDurationLabel;
    std::shared_ptr<UIButton> deleteRecorderBtn;
    std::shared_ptr<UIButton> startPlayRecorderBtn;
    std::shared_ptr<UIButton> pausePlayRecorderBtn;
    std::shared_ptr<UISlider> playRecorderSlider;
    std::shared_ptr<UILabel> playRecorderDurationLabel;
    std::shared_ptr<UILabel> showRecorderDurationLabel;
  };
  const Outlets& outlets() const { return outlets_; }
  void setOutlets(Outlets outlets) { outlets_ = std::move(outlets); }
  const std::shared_ptr<AudioRecorderClient>& recorderClient() const { return recorderClient_; }
  const std::shared_ptr<AudioPlayerClient>& playerClient() const { return playerClient_; }

  // The clients' calls.
  void audioRecorderDuration(const std::shared_ptr<AudioRecorder>& recorder, double duration) override;
  void audioRecorderFinish(const std::shared_ptr<AudioRecorder>& recorder) override;
  void audioRecorderError(const std::shared_ptr<AudioRecorder>& recorder, const Error& error) override;
  void audioPlayerDuration(const std::shared_ptr<AudioSource>& audio, double duration) override;
  void audioPlayerFinish(const std::shared_ptr<AudioSource>& audio) override;
  void audioPlayerError(const std::shared_ptr<AudioSource>& audio, const Error& error) override;

 private:
  void showRecordingState();
  void stopRing();
  void showPlayRecorderView();
  void resetRecordView();
  void resetPlayRecorderView();
  void leave();
  void didEnterBackground(const Notification& notification);

  std::shared_ptr<AudioSource> recorder_;
  bool recording_ = false;
  std::weak_ptr<RecordAudioViewDelegate> delegate_;
  std::shared_ptr<AudioPlayerClient> playerClient_;
  std::shared_ptr<AudioRecorderClient> recorderClient_;
  Outlets outlets_;
};

}  // namespace kelvo
