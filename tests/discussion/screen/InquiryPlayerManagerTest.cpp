// The discussion's bubble players: made by their manager from the given
// interface file, kept per clip, without the answer player's look.
#include "discussion/screen/InquiryPlayerManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "capture/model/AudioSource.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/voice/AudioPlayerViewController.h"
#include "discussion/screen/InquiryPlayerViewController.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UISlider.h"

namespace kelvo {
namespace {

constexpr const char* kBubbleNib = "InquiryPlayerViewController";

TEST(InquiryPlayerManager, MakesBubblePlayersFromTheGivenFileOncePerClip) {
  registerCaptureScreens();
  AudioPlayerViewController::registerNibNamed(kBubbleNib);
  auto manager = std::make_shared<InquiryPlayerManager>();
  auto clip = std::make_shared<AudioSource>();
  clip->setNetURL("http://files.example/v/9.mp3");
  const Value bubble = {{"id", 3}};

  auto view = manager->getAndSavePlayerWithAudio(clip, kBubbleNib, bubble);
  auto bubbleView = std::dynamic_pointer_cast<InquiryPlayerViewController>(view);
  ASSERT_NE(bubbleView, nullptr);
  EXPECT_EQ(bubbleView->bubblePlayer(), bubble);
  EXPECT_EQ(bubbleView->nibName(), kBubbleNib);
  EXPECT_EQ(view->delegate().get(), manager.get());
  EXPECT_EQ(manager->getAndSavePlayerWithAudio(clip, kBubbleNib, Value()), view);
  EXPECT_EQ(manager->getAndSavePlayerWithAudio(clip), view) << "one view per clip, whichever way it is asked";

  // The answer player wears the answer look; the bubble player does not.
  auto answer = std::make_shared<AudioPlayerViewController>(AudioPlayerViewController::kNibName, clip);
  answer->loadViewIfNeeded();
  view->loadViewIfNeeded();
  ASSERT_NE(answer->playProgressSlider()->thumbImageForState(UIControlStateNormal), nullptr);
  EXPECT_EQ(answer->playProgressSlider()->thumbImageForState(UIControlStateNormal)->name(),
            "slider_answer_play_recorder_thumb.png");
  EXPECT_EQ(view->playProgressSlider()->thumbImageForState(UIControlStateNormal), nullptr);
}

}  // namespace
}  // namespace kelvo
