// The player view of a voice clip in a discussion's chat bubble: the answer
// player whose buttons and slider wear the pictures of the bubble's player
// look (`playerId`). Made by an InquiryPlayerManager; main thread.
#pragma once

#include <memory>
#include <string>

#include "capture/voice/AudioPlayerViewController.h"

namespace kelvo {

struct BubblePlayer;

class InquiryPlayerViewController : public AudioPlayerViewController {
 public:
  static constexpr const char* kStartFormat = "button_player_start_item_%lld.png";
  static constexpr const char* kPauseFormat = "button_player_pause_item_%lld.png";
  static constexpr const char* kPlayedTrackFormat = "image_player_max_value_%lld.png";
  static constexpr const char* kTrack = "image_player_min_background.png";
  static constexpr const char* kThumbFormat = "image_player_thumb_%lld.png";

  // initWithNibName:bundle:audio:bubblePlayer:. Without a look the view
  // keeps the plain player's.
  InquiryPlayerViewController(std::string nibName, std::shared_ptr<AudioSource> audio,
                              std::shared_ptr<BubblePlayer> bubblePlayer);
  ~InquiryPlayerViewController() override;

  const std::shared_ptr<BubblePlayer>& bubblePlayer() const { return bubblePlayer_; }

 protected:
  void setStartButtonStyle(UIButton& button) override;
  void setPauseButtonStyle(UIButton& button) override;
  void setPlayProgressSliderStyle(UISlider& slider) override;

 private:
  std::shared_ptr<BubblePlayer> bubblePlayer_;
};

}  // namespace kelvo
