// The upload steps of a posting flow end to end: photos and a real recording
// converted to MP3, uploaded to the loopback fixture server before the post.
#include "capture/service/HttpUploadService.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "capture/model/AudioSource.h"
#include "capture/model/PhotoSource.h"
#include "foundation/queue/TaskQueue.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/UIImage.h"
#include "CaptureTestSupport.h"

namespace kelvo {
namespace {
namespace http_upload_service_test {

using testing::Reply;
using testing::uploadReply;
using HttpUploadServiceOverLoopback = testing::CaptureOverLoopback;

constexpr const char* kPicUrl = "http://img.example/p/2.jpg";
constexpr const char* kFileUrl = "http://files.example/v/9.mp3";

// A posting service as the question and answer services are: it adds the
// upload steps to its flow.
class PostingService : public HttpUploadService {
 public:
  using HttpUploadService::addUploadAudioTask;
  using HttpUploadService::addUploadCommunityPhotoTask;
  using HttpUploadService::addUploadPhotoTask;
};

// One posting flow and how it ended.
struct Flow {
  std::shared_ptr<TaskQueue> queue = std::make_shared<TaskQueue>();
  bool finished = false;
  bool stopped = false;
  std::shared_ptr<ServiceResultObject> result;

  void start() {
    queue->addFinalTask([this](const std::shared_ptr<TaskQueue>& q) {
      finished = true;
      stopped = q->isStopping();
      auto found = q->args().find(HttpUploadService::kResultKey);
      if (found != q->args().end()) result = std::any_cast<std::shared_ptr<ServiceResultObject>>(found->second);
    });
    queue->start();
  }
};

std::shared_ptr<PhotoSource> photo() {
  auto photo = std::make_shared<PhotoSource>();
  photo->setData(testing::jpegWithOrientation(UIImageOrientation::Down));
  return photo;
}

// A recording as the recorder leaves it: 11025 Hz, two channels.
std::shared_ptr<AudioSource> recording(const std::string& name, double seconds) {
  const std::string path = Sandbox::tmpPath() + "/" + name + ".caf";
  testing::writeRecording(path, 11025, 2, seconds);
  auto clip = std::make_shared<AudioSource>();
  clip->setLocalURL(path);
  clip->setSampleRate(11025);
  clip->setNumberOfChannels(2);
  clip->setDuration(seconds + 0.4);
  return clip;
}

void routeSuccesses(testing::FixtureServer& server) {
  server.route("POST", "/upload/pic_upload.json", Reply::json(uploadReply(0, {{"picUrl", kPicUrl}})));
  server.route("POST", "/upload/file_upload.json", Reply::json(uploadReply(0, {{"fileUrl", kFileUrl}})));
  server.route("POST", "/mobile/addVoice.json", Reply::json(testing::siteReply(0, "")));
}

TEST_F(HttpUploadServiceOverLoopback, APostingFlowUploadsItsPhotoAndVoiceBeforeItsFinalStep) {
  routeSuccesses(server);
  auto service = std::make_shared<PostingService>();
  auto picture = photo();
  auto voice = recording("QWERTYUI_1400000000", 1.2);
  Flow flow;
  service->addUploadPhotoTask(picture, caller, flow.queue);
  service->addUploadAudioTask(voice, caller, flow.queue);
  flow.start();
  ASSERT_TRUE(runUntil([&] { return flow.finished; }));

  EXPECT_FALSE(flow.stopped);
  EXPECT_EQ(flow.result, nullptr);
  EXPECT_EQ(picture->netURL(), kPicUrl);
  EXPECT_EQ(voice->netURL(), kFileUrl);

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].path, "/upload/pic_upload.json");
  EXPECT_EQ(requests[0].part("appType")->data, "1");
  EXPECT_EQ(requests[0].part("rotate")->data, "180");
  EXPECT_EQ(requests[1].path, "/upload/file_upload.json");
  EXPECT_EQ(requests[2].path, "/mobile/addVoice.json");
  EXPECT_EQ(requests[2].formField("seconds"), "1");
  EXPECT_EQ(requests[2].formField("fileUrl"), kFileUrl);

  // What went up is an MP3 of the recording.
  const auto* file = requests[1].part("file");
  ASSERT_NE(file, nullptr);
  const Bytes sent(file->data.begin(), file->data.end());
  auto frames = testing::mp3Frames(sent);
  ASSERT_TRUE(frames.has_value());
  ASSERT_FALSE(frames->empty());
  EXPECT_EQ(frames->front().sampleRate, 11025);
}

TEST_F(HttpUploadServiceOverLoopback, ACommunityPhotoStepSendsItsOwnAppType) {
  routeSuccesses(server);
  auto service = std::make_shared<PostingService>();
  auto picture = photo();
  Flow flow;
  service->addUploadCommunityPhotoTask(picture, caller, flow.queue);
  flow.start();
  ASSERT_TRUE(runUntil([&] { return flow.finished; }));
  EXPECT_FALSE(flow.stopped);
  EXPECT_EQ(picture->netURL(), kPicUrl);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].part("appType")->data, "9");
}

TEST_F(HttpUploadServiceOverLoopback, AnyCodeButZeroStopsTheFlowWithThatResult) {
  struct Row {
    const char* name;
    const char* path;
    Reply reply;
    std::int64_t code;
    std::size_t requests;
  };
  const std::vector<Row> rows = {
      // 1 counts as success elsewhere in the app, but not for an upload step.
      {"photo answered with code 1", "/upload/pic_upload.json", Reply::json(uploadReply(1, {{"picUrl", kPicUrl}})), 1,
       1},
      {"photo refused", "/upload/pic_upload.json", Reply::json(uploadReply(-7, nullptr)), -7, 1},
      {"photo reply not JSON", "/upload/pic_upload.json", Reply::text("oops"), ServiceResultObject::kMalformedReply, 1},
      {"voice refused", "/upload/file_upload.json", Reply::json(uploadReply(-9, nullptr)), -9, 2},
      {"voice registration refused", "/mobile/addVoice.json", Reply::json(testing::siteReply(4, "no")), 4, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    routeSuccesses(server);
    server.route("POST", row.path, row.reply);
    auto service = std::make_shared<PostingService>();
    auto picture = photo();
    auto voice = recording("voice", 0.5);
    auto second = photo();
    Flow flow;
    service->addUploadPhotoTask(picture, caller, flow.queue);
    service->addUploadAudioTask(voice, caller, flow.queue);
    service->addUploadPhotoTask(second, caller, flow.queue);
    flow.start();
    ASSERT_TRUE(runUntil([&] { return flow.finished; }));

    EXPECT_TRUE(flow.stopped);
    ASSERT_NE(flow.result, nullptr);
    EXPECT_EQ(flow.result->code, row.code);
    // The steps after the failing one never ran.
    EXPECT_EQ(server.requests().size(), row.requests);
    EXPECT_FALSE(second->netURL().has_value());
  }
}

TEST_F(HttpUploadServiceOverLoopback, AVoiceClipThatCannotBeConvertedStopsTheFlowWithCode13) {
  routeSuccesses(server);
  const std::string emptyPath = Sandbox::tmpPath() + "/EMPTYREC_1400000000.caf";
  ASSERT_TRUE(Files::writeAtomically(emptyPath, Bytes{}).ok());
  auto empty = std::make_shared<AudioSource>();
  empty->setLocalURL(emptyPath);
  auto withoutFile = std::make_shared<AudioSource>();
  struct Row {
    const char* name;
    std::shared_ptr<AudioSource> voice;
  };
  const std::vector<Row> rows = {
      // A clip of no format is refused by the converter at once.
      {"a recording of no format", empty},
      // The converter never answers for it; the flow must still end.
      {"a clip without a file or an address", withoutFile},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    auto service = std::make_shared<PostingService>();
    auto picture = photo();
    Flow flow;
    service->addUploadPhotoTask(picture, caller, flow.queue);
    service->addUploadAudioTask(row.voice, caller, flow.queue);
    flow.start();
    ASSERT_TRUE(runUntil([&] { return flow.finished; }));

    EXPECT_TRUE(flow.stopped);
    ASSERT_NE(flow.result, nullptr);
    EXPECT_EQ(flow.result->code, -13);
    EXPECT_EQ(flow.result->detail, "音频转mp3失败");
    EXPECT_EQ(picture->netURL(), kPicUrl);
    EXPECT_EQ(server.requestsTo("/upload/pic_upload.json").size(), 1u);
    EXPECT_TRUE(server.requestsTo("/upload/file_upload.json").empty());
    EXPECT_TRUE(server.requestsTo("/mobile/addVoice.json").empty());
  }
  EXPECT_FALSE(Files::exists(Sandbox::tmpPath() + "/EMPTYREC_1400000000.mp3"));
}

// The temporary folder keeps no voice that went up: the recording and its
// MP3 go once the server has the clip, whose address is then posted as it is
// when the post is sent again. A refused upload keeps the recording for the
// next attempt, but not the MP3, which each attempt makes anew.
TEST_F(HttpUploadServiceOverLoopback, ASentVoiceLeavesNoFilesAndGoesUpOnce) {
  const std::string recordingPath = Sandbox::tmpPath() + "/ZXCVBNMA_1400000000.caf";
  const std::string mp3Path = Sandbox::tmpPath() + "/ZXCVBNMA_1400000000.mp3";
  auto service = std::make_shared<PostingService>();
  auto voice = recording("ZXCVBNMA_1400000000", 0.5);
  auto send = [&] {
    Flow flow;
    service->addUploadAudioTask(voice, caller, flow.queue);
    flow.start();
    EXPECT_TRUE(runUntil([&] { return flow.finished; }));
    return flow.stopped;
  };

  server.route("POST", "/upload/file_upload.json", Reply::json(uploadReply(-9, nullptr)));
  EXPECT_TRUE(send());
  EXPECT_TRUE(Files::exists(recordingPath)) << "kept for the next attempt";
  EXPECT_FALSE(Files::exists(mp3Path));

  routeSuccesses(server);
  EXPECT_FALSE(send());
  EXPECT_EQ(voice->netURL(), kFileUrl);
  EXPECT_FALSE(Files::exists(recordingPath));
  EXPECT_FALSE(Files::exists(mp3Path));
  EXPECT_FALSE(voice->localURL()) << "played from the server from now on";

  // The post failed and is sent again.
  EXPECT_FALSE(send());
  EXPECT_EQ(voice->netURL(), kFileUrl);
  EXPECT_EQ(server.requestsTo("/upload/file_upload.json").size(), 2u);
  EXPECT_EQ(server.requestsTo("/mobile/addVoice.json").size(), 1u);
}

}  // namespace http_upload_service_test
}  // namespace
}  // namespace kelvo
