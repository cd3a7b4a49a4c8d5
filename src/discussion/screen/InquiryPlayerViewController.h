// The player view of a voice clip in a discussion's chat bubble: the
// answer player with the bubble's own look in place of the answer player's
// track and thumb. Made by an InquiryPlayerManager; main thread.
#pragma once

#include <memory>
#include <string>

#include "capture/voice/AudioPlayerViewController.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class InquiryPlayerViewController : public AudioPlayerViewController {
 public:
  // initWithNibName:bundle:audio:bubblePlayer:. `bubblePlayer` is the
  // bubble's player look (an entry of the bubble player list).
  InquiryPlayerViewController(std::string nibName, std::shared_ptr<AudioSource> audio, Value bubblePlayer);
  ~InquiryPlayerViewController() override;

  const Value& bubblePlayer() const { return bubblePlayer_; }

 protected:
  // The bubble's look is applied by the discussion's bubbles; the answer
  // player's images are left off.
  void setStartButtonStyle(UIButton& button) override;
  void setPauseButtonStyle(UIButton& button) override;
  void setPlayProgressSliderStyle(UISlider& slider) override;

 private:
  Value bubblePlayer_;
};

}  // namespace kelvo
