// The discussion's bubble players: made by their manager from the given
// interface file, kept per clip, wearing the pictures of the bubble's
// player look, or the plain player's look without one.
#include "discussion/screen/InquiryPlayerManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "capture/model/AudioSource.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/voice/AudioPlayerViewController.h"
#include "discussion/BubblePlayer.h"
#include "discussion/screen/DiscussViewAudioHandler.h"
#include "discussion/screen/DiscussionScreensRegistration.h"
#include "discussion/screen/InquiryPlayerViewController.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UISlider.h"

namespace kelvo {
namespace {

std::shared_ptr<AudioSource> clip(const char* url) {
  auto audio = std::make_shared<AudioSource>();
  audio->setNetURL(url);
  return audio;
}

std::string imageName(const std::shared_ptr<UIImage>& image) { return image ? image->name() : "(none)"; }

TEST(InquiryPlayerManager, MakesBubblePlayersOncePerClipInTheLookOfTheBubble) {
  registerCaptureScreens();
  registerDiscussionScreens();
  auto manager = std::make_shared<InquiryPlayerManager>();
  auto look = std::make_shared<BubblePlayer>(BubblePlayer{12, BubblePlayer::kLeft, 3});
  auto audio = clip("http://files.example/v/9.mp3");

  auto view = manager->getAndSavePlayerWithAudio(audio, look);
  auto bubbleView = std::dynamic_pointer_cast<InquiryPlayerViewController>(view);
  ASSERT_NE(bubbleView, nullptr);
  EXPECT_EQ(bubbleView->bubblePlayer(), look);
  EXPECT_EQ(bubbleView->nibName(), InquiryPlayerManager::kNibName);
  EXPECT_EQ(view->delegate().get(), manager.get());
  EXPECT_EQ(manager->getAndSavePlayerWithAudio(audio, std::shared_ptr<BubblePlayer>()), view) << "two bubbles of one clip share a player";
  EXPECT_EQ(manager->getAndSavePlayerWithAudio(audio), view) << "one view per clip, whichever way it is asked";

  view->loadViewIfNeeded();
  EXPECT_EQ(imageName(view->startButton()->backgroundImageForState(UIControlStateNormal)),
            "button_player_start_item_3.png");
  EXPECT_EQ(imageName(view->startButton()->backgroundImageForState(UIControlStateHighlighted)),
            "button_player_start_item_3.png");
  EXPECT_EQ(imageName(view->pauseButton()->backgroundImageForState(UIControlStateNormal)),
            "button_player_pause_item_3.png");
  const auto& slider = view->playProgressSlider();
  EXPECT_EQ(imageName(slider->minimumTrackImageForState(UIControlStateNormal)), "image_player_max_value_3.png");
  EXPECT_EQ(imageName(slider->maximumTrackImageForState(UIControlStateNormal)), "image_player_min_background.png");
  EXPECT_EQ(imageName(slider->thumbImageForState(UIControlStateNormal)), "image_player_thumb_3.png");

  // A skin without a player look: the plain player's look.
  auto plain = manager->getAndSavePlayerWithAudio(clip("http://files.example/v/10.mp3"), std::shared_ptr<BubblePlayer>());
  ASSERT_NE(plain, view);
  plain->loadViewIfNeeded();
  EXPECT_EQ(imageName(plain->playProgressSlider()->thumbImageForState(UIControlStateNormal)),
            AudioPlayerViewController::kSliderThumbImage);
}

TEST(DiscussViewAudioHandler, SendsWithTheSameWordAndPlaysInBubblePlayers) {
  auto handler = DiscussViewAudioHandler::create();
  EXPECT_EQ(handler->noAudioProposeButtonTitle(), "发送");
  EXPECT_NE(std::dynamic_pointer_cast<InquiryPlayerManager>(handler->audioPlayerManager()), nullptr);
  EXPECT_EQ(handler->audioPlayerManager()->delegate().get(), handler.get());
}

}  // namespace
}  // namespace kelvo
