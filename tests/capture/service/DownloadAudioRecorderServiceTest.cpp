// Voice downloads end to end: the clip's bytes from the loopback fixture
// server, the response cache and failures.
#include "capture/service/DownloadAudioRecorderService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/model/AudioSource.h"
#include "foundation/http/HttpCacheManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "CaptureTestSupport.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::Reply;
using DownloadAudioRecorderServiceOverLoopback = testing::CaptureOverLoopback;

// Keeps every completion call in order. hasData is taken at call time, because the clip's data can
// change after the call.
struct Calls {
  struct Call {
    std::shared_ptr<AudioSource> audio;
    bool hasData;
    float progress;
  };
  std::vector<Call> calls;
  DownloadAudioRecorderService::Completion completion() {
    // The lambda holds this, so each Calls object must live until its download has ended or been
    // stopped.
    return [this](const std::shared_ptr<AudioSource>& audio, float progress) {
      calls.push_back({audio, audio->data() != nullptr, progress});
    };
  }
  // The end is either a call that carried data (success) or one whose source is empty (failure).
  bool ended() const { return !calls.empty() && (calls.back().hasData || calls.back().audio->empty()); }
};

std::shared_ptr<AudioSource> clipAt(const std::string& url) {
  auto clip = std::make_shared<AudioSource>();
  clip->setNetURL(url);
  return clip;
}

std::string toneMp3() {
  auto bytes = Files::read(testing::toneMp3Path());
  EXPECT_TRUE(bytes.ok());
  // EXPECT rather than ASSERT because the helper returns a value; on a failed read it gives an
  // empty string and the test fails later.
  return bytes.ok() ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST_F(DownloadAudioRecorderServiceOverLoopback, FetchesTheBytesWithProgressThenOnceMoreFromTheCache) {
  const std::string mp3 = toneMp3();
  server.route("GET", "/voice/a.mp3", Reply::text(mp3, "audio/mpeg"));
  const std::string url = server.url("/voice/a.mp3");
  auto clip = clipAt(url);
  Calls first;
  DownloadAudioRecorderService::getInstance()->startDownloadAudioRecorder(clip, caller, first.completion());
  // Only the last call is checked. Progress calls may come before it.
  ASSERT_TRUE(runUntil([&] { return first.ended(); }));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target, "/voice/a.mp3");
  EXPECT_EQ(first.calls.back().audio, clip);
  EXPECT_EQ(first.calls.back().progress, 1.0f);
  ASSERT_NE(clip->data(), nullptr);
  EXPECT_EQ(std::string(clip->data()->begin(), clip->data()->end()), mp3);

  // The cache entry can appear after the completion, so the second download waits for it to exist.
  ASSERT_TRUE(runUntil([&] { return HttpCacheManager::sharedManager()->syncGetCache(url).has_value(); }));
  // Clearing the records makes requests() hold only what the second download sends.
  server.clearRecords();
  auto again = clipAt(url);
  Calls second;
  DownloadAudioRecorderService::getInstance()->startDownloadAudioRecorder(again, caller, second.completion());
  ASSERT_TRUE(runUntil([&] { return second.ended(); }));
  EXPECT_TRUE(server.requests().empty());
  // A clip served from the cache gets a single call, already at progress 1 and with data, and no
  // progress steps.
  ASSERT_EQ(second.calls.size(), 1u) << "a cached clip completes once";
  EXPECT_EQ(second.calls[0].progress, 1.0f);
  EXPECT_TRUE(second.calls[0].hasData);
}

TEST_F(DownloadAudioRecorderServiceOverLoopback, AFailedDownloadGivesTheEmptyClip) {
  struct Row {
    const char* name;
    Reply reply;
  };
  const std::vector<Row> rows = {
      {"not found", Reply::text("gone", "text/plain", 404)},
      {"connection closed", Reply::closed()},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own path, so routes and any cache entries from one row cannot answer
    // another.
    const std::string path = "/voice/fail" + std::to_string(++n) + ".mp3";
    server.route("GET", path, row.reply);
    auto clip = clipAt(server.url(path));
    Calls calls;
    DownloadAudioRecorderService::getInstance()->startDownloadAudioRecorder(clip, caller, calls.completion());
    ASSERT_TRUE(runUntil([&] { return calls.ended(); }));
    // Failure is reported with the shared empty source, not the clip, and the clip is left without
    // data.
    EXPECT_EQ(calls.calls.back().audio, AudioSource::emptySource());
    EXPECT_EQ(clip->data(), nullptr);
  }
  // A clip without an address fails the same way, on a later turn.
  Calls none;
  DownloadAudioRecorderService::getInstance()->startDownloadAudioRecorder(std::make_shared<AudioSource>(), caller,
                                                                          none.completion());
  // Nothing is called inside the start call; the failure comes on a later run-loop turn.
  EXPECT_TRUE(none.calls.empty());
  ASSERT_TRUE(runUntil([&] { return none.ended(); }));
  EXPECT_EQ(none.calls.back().audio, AudioSource::emptySource());
}

TEST_F(DownloadAudioRecorderServiceOverLoopback, AStoppedCallerHearsNothing) {
  Reply slow = Reply::text(toneMp3(), "audio/mpeg");
  // The half-second delay keeps the request pending while stop is called.
  slow.delaySeconds = 0.5;
  server.route("GET", "/voice/slow.mp3", slow);
  auto clip = clipAt(server.url("/voice/slow.mp3"));
  Calls calls;
  auto service = DownloadAudioRecorderService::getInstance();
  service->startDownloadAudioRecorder(clip, caller, calls.completion());
  // The stop is keyed by the clip and the raw caller pointer, the same pair passed to start.
  service->stopDownloadAudioRecorder(clip, caller.get());
  // Waiting for the network to settle lets the delayed reply arrive, so a completion that slipped
  // through would be recorded.
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_TRUE(calls.calls.empty());
  EXPECT_EQ(clip->data(), nullptr);
}

}  // namespace
}  // namespace kelvo
