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
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UIView.h"
#include "support/GoldenPicture.h"
#include "support/PixelTesting.h"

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

// `picture` alone, drawn as a button of `size` draws its background.
CGImageRef pictureAlone(const std::shared_ptr<UIImage>& picture, CGSize size) {
  UIGraphicsBeginImageContextWithOptions(size, true, 2);
  picture->drawInRect(CGRectMake(0, 0, size.width, size.height));
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image->CGImage();
}

// A bubble's play and pause buttons are their look's pictures (a disc with
// its sign) and nothing over them, the word left to the screen reader; a
// look whose pictures the bundle lacks keeps the plain player's button.
TEST(InquiryPlayerViews, EachButtonShowsItsLooksPictureAloneOrThePlainWordWithoutIt) {
  registerCaptureScreens();
  registerDiscussionScreens();
  auto manager = std::make_shared<InquiryPlayerManager>();
  struct Row {
    const char* name;
    std::int64_t playerId;
    bool pause;
    const char* word;
    const char* picture;  // null: the bundle has none
  } rows[] = {
      {"play, look 3", 3, false, "播放", "button_player_start_item_3.png"},
      {"pause, look 1", 1, true, "暂停", "button_player_pause_item_1.png"},
      {"play, a look without pictures", 99, false, "播放", nullptr},
  };
  int clips = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto look = std::make_shared<BubblePlayer>(BubblePlayer{12, BubblePlayer::kLeft, row.playerId});
    const std::string url = "http://files.example/v/b" + std::to_string(++clips) + ".mp3";
    auto player = manager->getAndSavePlayerWithAudio(clip(url.c_str()), look);
    const auto& view = player->view();
    view->setFrame(CGRectMake(0, 0, 158, 50));  // a chat bubble's holder
    view->layoutIfNeeded();
    const auto button = row.pause ? player->pauseButton() : player->startButton();
    button->setHidden(false);
    EXPECT_EQ(button->accessibilityLabel(), row.word);
    const CGImageRef drawn = testing::renderView(button);
    if (!row.picture) {
      EXPECT_EQ(button->currentTitle(), row.word);
      EXPECT_EQ(button->currentBackgroundImage(), nullptr);
      continue;
    }
    EXPECT_EQ(button->currentTitle(), "") << "no word over the picture";
    const auto picture = UIImage::imageNamed(row.picture);
    ASSERT_NE(picture, nullptr);
    const auto difference = testing::compareImages(drawn, pictureAlone(picture, button->bounds().size), 24);
    ASSERT_TRUE(difference.sameSize);
    // A few edge pixels of the disc may round differently.
    EXPECT_LE(difference.differing, drawn->width() * drawn->height() / 100)
        << "largest channel difference " << difference.largest;
  }
}

TEST(DiscussViewAudioHandler, SendsWithTheSameWordAndPlaysInBubblePlayers) {
  auto handler = DiscussViewAudioHandler::create();
  EXPECT_EQ(handler->noAudioProposeButtonTitle(), "发送");
  EXPECT_NE(std::dynamic_pointer_cast<InquiryPlayerManager>(handler->audioPlayerManager()), nullptr);
  EXPECT_EQ(handler->audioPlayerManager()->delegate().get(), handler.get());
}

}  // namespace
}  // namespace kelvo
