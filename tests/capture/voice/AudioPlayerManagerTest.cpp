// Player views and their manager by taps, against the loopback fixture
// server on the manual clock.
#include "capture/voice/AudioPlayerManager.h"

#include <gtest/gtest.h>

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
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UIWindow.h"
#include "CaptureTestSupport.h"
#include "support/SettleNetwork.h"
#include "support/SettleEventStore.h"
#include "support/CloseAlerts.h"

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
  auto touch = UIEventSimulator::touchDown(windows_.back(), CGPointMake(frame.origin.x + frame.size.width - 1, 20));
  UIEventSimulator::touchMove({{touch, CGPointMake(frame.origin.x + frame.size.width + 20, 20)}});
  UIEventSimulator::touchUp({touch});
  EXPECT_FALSE(view->isPlaying());
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(view->playDurationLabel()->text(), "0:00");
  EXPECT_TRUE(view->pauseButton()->isHidden());
}

}  // namespace
}  // namespace kelvo
