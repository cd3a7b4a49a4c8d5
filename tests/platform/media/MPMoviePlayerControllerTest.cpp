#include "platform/media/MPMoviePlayerController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {

void put32(Bytes& out, std::uint64_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put64(Bytes& out, std::uint64_t v) {
  put32(out, v >> 32);
  put32(out, v & 0xffffffffU);
}

Bytes box(const char* kind, const Bytes& payload) {
  Bytes out;
  put32(out, payload.size() + 8);
  out.insert(out.end(), kind, kind + 4);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// A movie header of `version` with the given timescale and length, padded
// as the format lays it out.
Bytes movieHeader(int version, std::uint32_t timescale, std::uint64_t length) {
  Bytes p = {static_cast<std::uint8_t>(version), 0, 0, 0};
  if (version == 1) {
    put64(p, 0);
    put64(p, 0);
    put32(p, timescale);
    put64(p, length);
  } else {
    put32(p, 0);
    put32(p, 0);
    put32(p, timescale);
    put32(p, length);
  }
  p.resize(p.size() + 80, 0);
  return box("mvhd", p);
}

Bytes withFileType(const Bytes& rest) {
  Bytes out = box("ftyp", {'i', 's', 'o', 'm', 0, 0, 2, 0});
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

TEST(MPMoviePlayerController, ReadsTheLengthFromTheMovieHeader) {
  Bytes truncated = withFileType(box("moov", movieHeader(0, 600, 3000)));
  truncated.resize(truncated.size() - 90);
  Bytes oversized = withFileType(box("moov", movieHeader(0, 600, 3000)));
  oversized[16] = 0x7f;  // the movie box (after the 16-byte file type) claims 2 GB
  struct Row {
    const char* name;
    Bytes data;
    std::optional<double> seconds;
  };
  const std::vector<Row> rows = {
      {"version 0", withFileType(box("moov", movieHeader(0, 600, 3000))), 5.0},
      {"version 1", withFileType(box("moov", movieHeader(1, 1000, 2500))), 2.5},
      {"header after another box",
       withFileType(box("moov", [] {
         Bytes inner = box("iods", {0, 0, 0, 0});
         Bytes header = movieHeader(0, 10, 35);
         inner.insert(inner.end(), header.begin(), header.end());
         return inner;
       }())),
       3.5},
      {"no movie box", withFileType(box("mdat", {1, 2, 3})), std::nullopt},
      {"zero timescale", withFileType(box("moov", movieHeader(0, 0, 3000))), std::nullopt},
      {"cut short", truncated, std::nullopt},
      {"box larger than the file", oversized, std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MPMoviePlayerController::durationOfMovieData(row.data), row.seconds);
  }
}

class MoviePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    moviePath_ = Bundle::mainBundle()->pathForResource("mp4_guide_crop_photo", "mp4");
    ASSERT_FALSE(moviePath_.empty());
  }
  void TearDown() override { NotificationCenter::defaultCenter()->removeObserver(this); }

  // Records the finish reasons `player` posts.
  void watch(const std::shared_ptr<MPMoviePlayerController>& player) {
    NotificationCenter::defaultCenter()->addObserver(
        this, MPMoviePlayerPlaybackDidFinishNotification, static_cast<const MPMoviePlayerController*>(player.get()),
        [this](const Notification& n) {
          reasons_.push_back(n.userInfo()[MPMoviePlayerPlaybackDidFinishReasonUserInfoKey].get<int>());
        });
  }

  std::string moviePath_;
  std::vector<int> reasons_;
};

TEST_F(MoviePlayerTest, PlaysOnTheRunLoopsClockAndFinishesAtTheEnd) {
  auto player = MPMoviePlayerController::create("file://" + moviePath_);
  watch(player);
  player->play();
  EXPECT_EQ(player->playbackState(), MPMoviePlaybackState::Playing);
  EXPECT_DOUBLE_EQ(player->duration(), 5);
  RunLoop::main().advance(2);
  EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 2);
  EXPECT_TRUE(reasons_.empty());
  RunLoop::main().advance(3);
  EXPECT_EQ(reasons_, std::vector<int>{static_cast<int>(MPMovieFinishReason::PlaybackEnded)});
  EXPECT_EQ(player->playbackState(), MPMoviePlaybackState::Stopped);
}

TEST_F(MoviePlayerTest, StartsAtTheInitialTimeAndStopsWithoutFinishing) {
  auto player = MPMoviePlayerController::create(moviePath_);
  watch(player);
  player->setInitialPlaybackTime(4);
  player->play();
  RunLoop::main().advance(0.5);
  EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 4.5);
  player->stop();
  RunLoop::main().advance(10);
  EXPECT_TRUE(reasons_.empty());
  EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 0);
}

TEST_F(MoviePlayerTest, AFileThatCannotBeReadFinishesAtOnceWithTheErrorReason) {
  for (const std::string& url : {std::string("file:///nowhere/missing.mp4"), "file://" + Bundle::mainBundle()->pathForResource("Info", "plist")}) {
    SCOPED_TRACE(url);
    reasons_.clear();
    auto player = MPMoviePlayerController::create(url);
    watch(player);
    player->play();
    RunLoop::main().drain();
    EXPECT_EQ(reasons_, std::vector<int>{static_cast<int>(MPMovieFinishReason::PlaybackError)});
    EXPECT_EQ(player->playbackState(), MPMoviePlaybackState::Stopped);
    NotificationCenter::defaultCenter()->removeObserver(this);
  }
}

TEST_F(MoviePlayerTest, TheBackgroundPausesIt) {
  auto player = MPMoviePlayerController::create(moviePath_);
  watch(player);
  player->play();
  RunLoop::main().advance(1);
  UIApplication::sharedApplication()->simulateEnterBackground();
  EXPECT_EQ(player->playbackState(), MPMoviePlaybackState::Paused);
  RunLoop::main().advance(10);
  EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 1);
  EXPECT_TRUE(reasons_.empty());
  player->play();
  RunLoop::main().advance(4);
  EXPECT_EQ(reasons_.size(), 1U);
}

}  // namespace
}  // namespace kelvo
