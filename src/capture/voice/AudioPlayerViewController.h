// The small player view of one voice clip in a list or a detail screen: a
// play button that first downloads the clip when it is known only by its
// server address, a pause button, a progress slider and the position and
// total times. Made by an AudioPlayerManager (which it asks before playing)
// from an interface file; one per clip. Main thread.
#pragma once

#include <memory>
#include <string>

#include "capture/audio/AudioPlayerDelegate.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class AudioPlayerActived;
class AudioPlayerClient;
class AudioSource;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UISlider;
struct Notification;

class AudioPlayerViewController : public UIViewController, public AudioPlayerDelegate {
 public:
  static constexpr const char* kNibName = "AudioPlayerViewController";
  static constexpr const char* kPlayEvent = "9401";
  static constexpr const char* kPauseEvent = "9402";
  static constexpr const char* kDownloadFailedToast = "语音下载失败啦，请重试吧";
  static constexpr const char* kPlayFailedTitle = "播放失败";
  static constexpr const char* kRingAnimationKey = "rotation_animation";
  static constexpr const char* kSliderMaximumImage = "slider_answer_play_recorder_max.png";
  static constexpr const char* kSliderMinimumImage = "slider_answer_play_recorder_min.png";
  static constexpr const char* kSliderThumbImage = "slider_answer_play_recorder_thumb.png";

  // Registers the interface file "AudioPlayerViewController"; the second
  // registers the same layout under another name.
  static void registerNib();
  static void registerNibNamed(const std::string& name);

  // initWithNibName:bundle:audio:.
  AudioPlayerViewController(std::string nibName, std::shared_ptr<AudioSource> audio);
  ~AudioPlayerViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  const std::shared_ptr<AudioSource>& audio() const { return audio_; }
  bool isPlaying() const;
  bool isLoading() const { return loading_; }
  std::shared_ptr<AudioPlayerActived> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AudioPlayerActived> delegate) { delegate_ = std::move(delegate); }
  // While playing: the view goes back to its start, the clip is stopped.
  void stopPlay();
  // While downloading: the download is given up.
  void stopLoad();

  // Actions of the interface file.
  void startButtonOnClicked(UIControl& sender);
  void pauseButtonOnClicked(UIControl& sender);
  void playProgressSliderTouchDown(UIControl& sender);
  void playProgressSliderValueChanged(UIControl& sender);
  void playProgressSliderTouchUp(UIControl& sender);

  // Outlets.
  const std::shared_ptr<AudioPlayerClient>& playerClient() const { return playerClient_; }
  const std::shared_ptr<UIButton>& startButton() const { return startButton_; }
  const std::shared_ptr<UIButton>& pauseButton() const { return pauseButton_; }
  const std::shared_ptr<UISlider>& playProgressSlider() const { return playProgressSlider_; }
  const std::shared_ptr<UIImageView>& loadingScheduleImageView() const { return loadingScheduleImageView_; }
  const std::shared_ptr<UIImageView>& loadingScheduleBackground() const { return loadingScheduleBackground_; }
  const std::shared_ptr<UILabel>& playDurationLabel() const { return playDurationLabel_; }
  const std::shared_ptr<UILabel>& showDurationLabel() const { return showDurationLabel_; }
  void setOutlets(std::shared_ptr<UIButton> startButton, std::shared_ptr<UIButton> pauseButton,
                  std::shared_ptr<UISlider> slider, std::shared_ptr<UIImageView> spinner,
                  std::shared_ptr<UIImageView> spinnerBackground, std::shared_ptr<UILabel> playDuration,
                  std::shared_ptr<UILabel> showDuration);

  // The player client's calls.
  void audioPlayerDuration(const std::shared_ptr<AudioSource>& audio, double duration) override;
  void audioPlayerFinish(const std::shared_ptr<AudioSource>& audio) override;
  void audioPlayerError(const std::shared_ptr<AudioSource>& audio, const Error& error) override;

 protected:
  // Style hooks, called once when the view loads, in this order. The base
  // leaves the buttons as the interface file made them and gives the
  // slider the answer player's track and thumb images.
  virtual void setStartButtonStyle(UIButton& button);
  virtual void setPauseButtonStyle(UIButton& button);
  virtual void setPlayProgressSliderStyle(UISlider& slider);

 private:
  void download();
  void downloadFailed();
  void downloadSucceeded();
  void startPlay();
  void resetView();
  void showSpinner();
  void hideSpinner();
  void didEnterBackground(const Notification& notification);

  std::shared_ptr<AudioSource> audio_;
  bool loading_ = false;
  std::weak_ptr<AudioPlayerActived> delegate_;
  std::shared_ptr<AudioPlayerClient> playerClient_;
  std::shared_ptr<UIButton> startButton_;
  std::shared_ptr<UIButton> pauseButton_;
  std::shared_ptr<UISlider> playProgressSlider_;
  std::shared_ptr<UIImageView> loadingScheduleImageView_;
  std::shared_ptr<UIImageView> loadingScheduleBackground_;
  std::shared_ptr<UILabel> playDurationLabel_;
  std::shared_ptr<UILabel> showDurationLabel_;
};

}  // namespace kelvo
