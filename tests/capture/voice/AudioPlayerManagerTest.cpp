// Player views and their manager by taps, against the loopback fixture
// server on the manual clock.
#include "capture/voice/AudioPlayerManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "capture/audio/AudioPlayerClient.h"
#include "capture/model/AudioSource.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/voice/AudioPlayerViewController.h"
#include "capture/voice/PlayAudioEnabled.h"
#include "foundation/http/HttpCacheManager.h"
#include "foundation/style/ColorStyle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UIWindow.h"
#include "CaptureTestSupport.h"
#include "support/SettleNetwork.h"
#include "support/SettleEventStore.h"
#include "support/CloseAlerts.h"
#include "support/PixelTesting.h"

namespace kelvo {
namespace {

using testing::Reply;

struct Gate : PlayAudioEnabled {
  bool allow = true;
  int asked = 0;
  bool audioPlayerManagerTryPlayAudio(AudioPlayerManager&) override {
    ++asked;
    return allow;
  }
};

class PlayerViews : public testing::CaptureOverLoopback {
 protected:
  void SetUp() override {
    installManualClock();
    registerCaptureScreens();
    manager->setDelegate(gate);
    // A failed download falls back on the response cache. Until the cache
    // has loaded its index (slow on a busy machine: its worker lists the
    // folder) that fallback answers after half a second on the clock, which
    // the manual clock never reaches by itself: the tests start from a
    // loaded cache.
    ASSERT_TRUE(HttpCacheManager::sharedManager()->waitUntilReadyForTesting(kWaitSeconds));
  }
  // The players stop and go with their windows; their toasts and alerts
  // close with the test.
  void TearDown() override {
    UIEventSimulator::resetForTesting();
    manager->stopPlayer();
    testing::closeOpenAlerts();
    windows_.clear();
    manager.reset();
    testing::settleEventStore(5);
  }

  std::shared_ptr<AudioPlayerViewController> shown(const std::shared_ptr<AudioSource>& clip) {
    auto view = manager->getAndSavePlayerWithAudio(clip);
    auto window = UIWindow::create();
    window->setRootViewController(view);
    window->makeKeyAndVisible();
    // Laid out as the screen shows it before anyone taps.
    window->layoutIfNeeded();
    windows_.push_back(window);
    return view;
  }
  static bool tap(const std::shared_ptr<UIButton>& button) {
    return UIEventSimulator::tapView(std::static_pointer_cast<UIView>(button));
  }
  std::shared_ptr<AudioSource> netClip(const std::string& path, const Reply& reply) {
    server.route("GET", path, reply);
    auto clip = std::make_shared<AudioSource>();
    clip->setNetURL(server.url(path));
    return clip;
  }
  static std::shared_ptr<AudioSource> localClip(const std::string& path) {
    auto clip = std::make_shared<AudioSource>();
    clip->setLocalURL(path);
    return clip;
  }
  static Reply mp3Reply() {
    auto bytes = Files::read(testing::toneMp3Path());
    return Reply::text(std::string(bytes->begin(), bytes->end()), "audio/mpeg");
  }
  static std::size_t countOf(const std::string& eventId) {
    std::size_t n = 0;
    for (const auto& e : KXUMSAgent::getInstance()->events()) n += e.eventId == eventId;
    return n;
  }

  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  std::shared_ptr<AudioPlayerManager> manager = std::make_shared<AudioPlayerManager>();
  std::vector<std::shared_ptr<UIWindow>> windows_;
};

TEST_F(PlayerViews, OneViewPerClipAndAClipWithoutAddressGetsItsOwn) {
  auto first = manager->getAndSavePlayerWithAudio(localClip("/tmp/a.mp3"));
  EXPECT_EQ(manager->getAndSavePlayerWithAudio(localClip("/tmp/a.mp3")), first);
  auto byNet = std::make_shared<AudioSource>();
  byNet->setNetURL("http://files.example/v/1.mp3");
  auto second = manager->getAndSavePlayerWithAudio(byNet);
  EXPECT_NE(second, first);
  EXPECT_EQ(manager->getAndSavePlayerWithAudio(byNet), second);
  // The local file wins over the server address as the key.
  auto both = localClip("/tmp/a.mp3");
  both->setNetURL("http://files.example/v/1.mp3");
  EXPECT_EQ(manager->getAndSavePlayerWithAudio(both), first);

  auto bare = std::make_shared<AudioSource>();
  auto one = manager->getAndSavePlayerWithAudio(bare);
  auto other = manager->getAndSavePlayerWithAudio(std::make_shared<AudioSource>());
  EXPECT_NE(one, other);
  EXPECT_EQ(one->audio(), bare);
  EXPECT_EQ(one->delegate().get(), manager.get());
}

TEST_F(PlayerViews, StartingASecondViewStopsTheFirstAndCancelsItsDownload) {
  Reply late = mp3Reply();
  late.delaySeconds = 1;
  auto loading = shown(netClip("/voice/late.mp3", late));
  ASSERT_TRUE(tap(loading->startButton()));
  ASSERT_TRUE(loading->isLoading());
  EXPECT_EQ(manager->activedPlayer(), loading);

  auto playing = shown(localClip(testing::toneMp3Path()));
  ASSERT_TRUE(tap(playing->startButton()));
  EXPECT_TRUE(playing->isPlaying());
  EXPECT_EQ(manager->activedPlayer(), playing);
  EXPECT_FALSE(loading->isLoading());
  EXPECT_FALSE(loading->startButton()->isHidden());
  EXPECT_TRUE(loading->loadingScheduleImageView()->isHidden());

  // The late reply finds nobody waiting: the first view neither plays nor
  // reports a failure.
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_FALSE(loading->isPlaying());
  EXPECT_EQ(loading->audio()->data(), nullptr);
  EXPECT_TRUE(testing::shownToastTexts().empty());

  // And a third one stops the playing one.
  const std::string copy = Sandbox::tmpPath() + "/copy.mp3";
  ASSERT_TRUE(Files::writeAtomically(copy, *Files::read(testing::toneMp3Path())).ok());
  auto third = shown(localClip(copy));
  ASSERT_TRUE(tap(third->startButton()));
  EXPECT_TRUE(third->isPlaying());
  EXPECT_FALSE(playing->isPlaying());
  EXPECT_FALSE(playing->startButton()->isHidden());
}

TEST_F(PlayerViews, ARefusingDelegateStartsNothingAndLogsNoPlayEvent) {
  gate->allow = false;
  const auto playsBefore = countOf("9401");
  auto view = shown(netClip("/voice/a.mp3", mp3Reply()));
  ASSERT_TRUE(tap(view->startButton()));
  EXPECT_EQ(gate->asked, 1);
  EXPECT_FALSE(view->isLoading());
  EXPECT_FALSE(view->isPlaying());
  EXPECT_EQ(countOf("9401"), playsBefore);
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(PlayerViews, AFailedDownloadToastsAndGoesBackToIdle) {
  auto view = shown(netClip("/voice/gone.mp3", Reply::text("gone", "text/plain", 404)));
  ASSERT_TRUE(tap(view->startButton()));
  ASSERT_TRUE(runUntil([&] { return !view->isLoading(); }));
  RunLoop::main().advance(0);
  EXPECT_EQ(testing::shownToastTexts(), std::vector<std::string>{"语音下载失败啦，请重试吧"});
  EXPECT_FALSE(view->startButton()->isHidden());
  EXPECT_TRUE(view->loadingScheduleImageView()->isHidden());
  EXPECT_FALSE(view->isPlaying());
}

TEST_F(PlayerViews, AClipThatIsNotMp3AlertsTwice) {
  const std::string path = Sandbox::tmpPath() + "/notes.txt";
  ASSERT_TRUE(Files::writeAtomically(path, Bytes{'h', 'i'}).ok());
  auto view = shown(localClip(path));
  ASSERT_TRUE(tap(view->startButton()));
  EXPECT_EQ(testing::openAlertTitles(), (std::vector<std::string>{"播放音频失败", "播放失败"}));
  EXPECT_FALSE(view->startButton()->isHidden());
  EXPECT_FALSE(view->isPlaying());
}

TEST_F(PlayerViews, PauseAndTheSliderReleasedAtTheEndResetTheView) {
  auto view = shown(localClip(testing::toneMp3Path()));
  ASSERT_TRUE(tap(view->startButton()));
  RunLoop::main().advance(1);
  ASSERT_TRUE(tap(view->pauseButton()));
  EXPECT_EQ(countOf("9402"), 1u);
  EXPECT_EQ(view->playerClient()->status(), AudioPlayerClient::kPaused);
  EXPECT_FALSE(view->startButton()->isHidden());
  ASSERT_TRUE(tap(view->startButton()));
  EXPECT_TRUE(view->isPlaying());

  auto slider = view->playProgressSlider();
  const CGRect frame = slider->frame();
  const CGFloat middle = CGRectGetMidY(frame);
  auto touch = UIEventSimulator::touchDown(windows_.back(), CGPointMake(frame.origin.x + frame.size.width - 1, middle));
  UIEventSimulator::touchMove({{touch, CGPointMake(frame.origin.x + frame.size.width + 20, middle)}});
  UIEventSimulator::touchUp({touch});
  EXPECT_FALSE(view->isPlaying());
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(view->playDurationLabel()->text(), "0:00");
  EXPECT_TRUE(view->pauseButton()->isHidden());
}

// `view` drawn from its layer into a transparent picture of its bounds.
CGImageRef drawn(const std::shared_ptr<UIView>& view) {
  UIGraphicsBeginImageContextWithOptions(view->bounds().size, false, 1);
  view->layer()->renderInContext(UIGraphicsGetCurrentContext());
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image ? image->CGImage() : nullptr;
}

CGPixel pixelOf(const UIColor& colour) {
  const auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
  return {byte(colour.red()), byte(colour.green()), byte(colour.blue()), 255};
}

// The player lays itself out in the frame each screen gives it: the answer
// row's holder, a chat bubble's, a wider row; a clip long enough for a
// wider total. Everything lies inside, the play button and the slider's
// track and thumb are drawn, and each time is as wide as its text.
TEST_F(PlayerViews, ThePlayerFitsTheFrameItIsGivenAndDrawsItsButtonAndSlider) {
  struct Row {
    const char* name;
    CGSize size;
    double seconds;
  };
  const Row rows[] = {
      {"an answer row's holder", CGSizeMake(200, 40), 5},
      {"a chat bubble's", CGSizeMake(158, 50), 5},
      {"a wide row", CGSizeMake(280, 40), 5},
      {"a clip of over ten minutes", CGSizeMake(200, 40), 754},
  };
  const CGPixel green = pixelOf(ColorStyle::readableGreenColor());
  const CGPixel played{245, 166, 35, 255};  // slider_answer_play_recorder_min.png
  const CGPixel ahead{216, 216, 216, 255};  // slider_answer_play_recorder_max.png
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto clip = localClip(Sandbox::tmpPath() + "/" + std::to_string(row.seconds) + ".mp3");
    clip->setDuration(row.seconds);
    auto player = manager->getAndSavePlayerWithAudio(clip);
    const auto& view = player->view();
    view->setFrame(CGRectMake(0, 0, row.size.width, row.size.height));
    view->layoutIfNeeded();

    const CGRect bounds = view->bounds();
    for (const auto& subview : view->subviews()) {
      EXPECT_TRUE(CGRectContainsRect(bounds, subview->frame()))
          << UIScreenProbe::classNameOf(*subview) << " at " << subview->frame().origin.x << ", "
          << subview->frame().origin.y << " sized " << subview->frame().size.width << " x "
          << subview->frame().size.height;
    }
    for (const auto& label : {player->playDurationLabel(), player->showDurationLabel()}) {
      EXPECT_GE(label->frame().size.width, TextMetrics::widthOfString(label->text(), label->font())) << label->text();
    }
    EXPECT_EQ(player->showDurationLabel()->text(), row.seconds > 600 ? "12:34" : "0:05");
    EXPECT_FALSE(CGRectIntersectsRect(player->playProgressSlider()->frame(), player->playDurationLabel()->frame()));
    EXPECT_FALSE(CGRectIntersectsRect(player->startButton()->frame(), player->playProgressSlider()->frame()));

    player->playProgressSlider()->setValue(0.5);
    const CGImageRef pixels = drawn(view);
    ASSERT_NE(pixels, nullptr);
    const auto box = [&](const CGRect& r) {
      return std::array<std::size_t, 4>{static_cast<std::size_t>(r.origin.x), static_cast<std::size_t>(r.origin.y),
                                        static_cast<std::size_t>(CGRectGetMaxX(r)),
                                        static_cast<std::size_t>(CGRectGetMaxY(r))};
    };
    const auto count = [&](const CGRect& r, const CGPixel& colour) {
      const auto b = box(r);
      return testing::countPixels(pixels, b[0], b[1], b[2], b[3],
                                  [&](const CGPixel& p) { return testing::pixelNear(p, colour, 8); });
    };
    // The round button: mostly its green disc, with the white title on it.
    const CGRect button = player->startButton()->frame();
    EXPECT_GT(count(button, green), static_cast<std::size_t>(button.size.width * button.size.height / 3));
    EXPECT_GT(count(button, {255, 255, 255, 255}), 0u);
    // The slider at its middle: the played track left of the thumb, the
    // rest right of it, the thumb between.
    const CGRect slider = player->playProgressSlider()->frame();
    const CGFloat thumb = player->playProgressSlider()->currentThumbImage()->size().width;
    const CGFloat middle = CGRectGetMidX(slider);
    const CGRect left =
        CGRectMake(slider.origin.x, slider.origin.y, middle - thumb / 2 - slider.origin.x, slider.size.height);
    const CGRect right = CGRectMake(middle + thumb / 2, slider.origin.y, CGRectGetMaxX(slider) - middle - thumb / 2,
                                    slider.size.height);
    // The thumb's grey ring (slider_answer_play_recorder_thumb.png).
    EXPECT_GT(count(CGRectMake(middle - thumb / 2, slider.origin.y, thumb, slider.size.height), {176, 176, 176, 255}),
              0u);
    EXPECT_GT(count(left, played), 0u);
    EXPECT_EQ(count(right, played), 0u);
    EXPECT_GT(count(right, ahead), 0u);
    EXPECT_EQ(count(left, ahead), 0u);
  }
}

}  // namespace
}  // namespace kelvo
