// The voice upload end to end: the file to the upload host, then its
// registration on the site.
#include "capture/service/UploadAudioRecorderService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/model/AudioSource.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "CaptureTestSupport.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {
namespace upload_audio_recorder_service_test {

using testing::Reply;
using testing::uploadReply;
using UploadAudioRecorderServiceOverLoopback = testing::CaptureOverLoopback;

// The address the upload replies give. The tests expect it both on the clip and in the
// registration's fileUrl field.
constexpr const char* kFileUrl = "http://files.example/v/7.mp3";

// Counts completion calls and keeps the last audio and result, so a test can check that exactly
// one answer came.
struct Outcome {
  int calls = 0;
  std::shared_ptr<AudioSource> audio;
  std::shared_ptr<ServiceResultObject> result;

  UploadAudioRecorderService::Completion completion() {
    // The lambda captures this, so the Outcome must outlive the upload. Each test keeps it on the
    // stack until its run loop wait ends.
    return [this](const std::shared_ptr<AudioSource>& a, const std::shared_ptr<ServiceResultObject>& r) {
      ++calls;
      audio = a;
      result = r;
    };
  }
};

// An MP3 clip of `duration` seconds; the service sends its file as it is.
std::shared_ptr<AudioSource> mp3Clip(double duration, const Bytes& bytes) {
  // Every clip uses the same path, so each call overwrites the previous clip's file.
  const std::string path = Sandbox::tmpPath() + "/clip.mp3";
  // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a helper that
  // returns a value.
  EXPECT_TRUE(Files::writeAtomically(path, bytes).ok());
  auto clip = std::make_shared<AudioSource>();
  clip->setLocalURL(path);
  clip->setDuration(duration);
  return clip;
}

// These bytes are only sent and then compared byte for byte with what the server received.
const Bytes kMp3Bytes = {0xFF, 0xF3, 0x44, 0xC4, 0x00, 0x01, 0x02, 0x03};

TEST_F(UploadAudioRecorderServiceOverLoopback, UploadsTheFileThenRegistersItWithItsWholeSeconds) {
  server.route("POST", "/upload/file_upload.json", Reply::json(uploadReply(0, {{"fileUrl", kFileUrl}})));
  server.route("POST", "/mobile/addVoice.json", Reply::json(testing::siteReply(0, "voice saved")));
  auto clip = mp3Clip(12.9, kMp3Bytes);
  Outcome outcome;
  UploadAudioRecorderService::getInstance()->startUploadAudioRecorder(clip, caller, outcome.completion());
  ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/upload/file_upload.json");
  const auto* file = requests[0].part("file");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->filename, "file.mp3");
  EXPECT_EQ(file->contentType, "audio/mp3");
  EXPECT_EQ(file->data, std::string(kMp3Bytes.begin(), kMp3Bytes.end()));
  ASSERT_NE(requests[0].part("appType"), nullptr);
  // A voice upload carries its own appType in the multipart form.
  EXPECT_EQ(requests[0].part("appType")->data, "8");

  EXPECT_EQ(requests[1].path, "/mobile/addVoice.json");
  EXPECT_EQ(requests[1].method, "POST");
  // A duration of 12.9 seconds is sent as "12", so the fraction is dropped rather than rounded.
  EXPECT_EQ(requests[1].formField("seconds"), "12");
  EXPECT_EQ(requests[1].formField("fileUrl"), kFileUrl);

  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.audio, clip);
  EXPECT_EQ(clip->netURL(), kFileUrl);
  // The completion gets the registration's result, not the upload's.
  EXPECT_EQ(outcome.result->detail, "voice saved");
}

TEST_F(UploadAudioRecorderServiceOverLoopback, AFailedRegistrationStillReturnsTheUploadedAddress) {
  server.route("POST", "/upload/file_upload.json", Reply::json(uploadReply(0, {{"fileUrl", kFileUrl}})));
  server.route("POST", "/mobile/addVoice.json", Reply::json(testing::siteReply(5, "try later")));
  auto clip = mp3Clip(3, kMp3Bytes);
  Outcome outcome;
  UploadAudioRecorderService::getInstance()->startUploadAudioRecorder(clip, caller, outcome.completion());
  ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));
  // The registration's failure code reaches the caller, while the address from the successful
  // upload stays on the clip.
  EXPECT_EQ(outcome.result->code, 5);
  EXPECT_EQ(clip->netURL(), kFileUrl);
}

TEST_F(UploadAudioRecorderServiceOverLoopback, AFailedUploadIsNeverRegistered) {
  server.route("POST", "/mobile/addVoice.json", Reply::json(testing::siteReply(0, "")));
  struct Row {
    const char* name;
    Reply reply;
    std::int64_t code;
  };
  const std::vector<Row> rows = {
      {"a failure code", Reply::json(uploadReply(-5, {{"fileUrl", kFileUrl}})), -5},
      // A success code is not enough: 1 is a success for the app, not here.
      {"code 1", Reply::json(uploadReply(1, {{"fileUrl", kFileUrl}})), 1},
      {"success without an address", Reply::json(uploadReply(0, {{"size", 8}})), ServiceResultObject::kMalformedReply},
      {"success with an empty address", Reply::json(uploadReply(0, {{"fileUrl", ""}})),
       ServiceResultObject::kMalformedReply},
      {"not JSON", Reply::text("Internal error"), ServiceResultObject::kMalformedReply},
      {"no reply at all", Reply::closed(), ServiceResultObject::kNoNetwork},
  };
  // Each row re-routes only the upload. The registration route stays a success, so any
  // registration that went out would be recorded.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    server.route("POST", "/upload/file_upload.json", row.reply);
    auto clip = mp3Clip(3, kMp3Bytes);
    Outcome outcome;
    UploadAudioRecorderService::getInstance()->startUploadAudioRecorder(clip, caller, outcome.completion());
    ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.result->code, row.code);
    // A failed upload leaves the clip without an address.
    EXPECT_FALSE(clip->netURL().has_value());
    EXPECT_TRUE(server.requestsTo("/mobile/addVoice.json").empty());
  }
}

TEST_F(UploadAudioRecorderServiceOverLoopback, StoppingLeavesTheUploadButNotARegistrationAlreadySent) {
  Reply slowUpload = Reply::json(uploadReply(0, {{"fileUrl", kFileUrl}}));
  // The half-second delays keep each request in flight long enough to stop the caller before its
  // reply arrives.
  slowUpload.delaySeconds = 0.5;
  server.route("POST", "/upload/file_upload.json", slowUpload);
  Reply slowRegistration = Reply::json(testing::siteReply(0, "voice saved"));
  slowRegistration.delaySeconds = 0.5;
  server.route("POST", "/mobile/addVoice.json", slowRegistration);
  auto service = UploadAudioRecorderService::getInstance();

  // Stopped during the upload: nothing answers, nothing is registered.
  Outcome stopped;
  service->startUploadAudioRecorder(mp3Clip(3, kMp3Bytes), caller, stopped.completion());
  // Stopped right after the start, while the upload is still in flight.
  service->stopUploadAudioRecorder(caller.get());
  // The upload goes on to its end, and a registration it started would too.
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(stopped.calls, 0);
  EXPECT_TRUE(server.requestsTo("/mobile/addVoice.json").empty());

  // Stopped once the registration went out: it still answers.
  Outcome registering;
  service->startUploadAudioRecorder(mp3Clip(3, kMp3Bytes), caller, registering.completion());
  // Waits until the registration request is on the server, and only then stops the caller.
  ASSERT_TRUE(runUntil([&] { return !server.requestsTo("/mobile/addVoice.json").empty(); }));
  service->stopUploadAudioRecorder(caller.get());
  ASSERT_TRUE(runUntil([&] { return registering.calls > 0; }));
  EXPECT_EQ(registering.result->detail, "voice saved");
}

TEST_F(UploadAudioRecorderServiceOverLoopback, AClipWithoutAReadableFileSendsNothing) {
  auto noPath = std::make_shared<AudioSource>();
  auto missing = std::make_shared<AudioSource>();
  missing->setLocalURL(Sandbox::tmpPath() + "/missing.mp3");
  for (const auto& clip : {noPath, missing}) {
    Outcome outcome;
    UploadAudioRecorderService::getInstance()->startUploadAudioRecorder(clip, caller, outcome.completion());
    // Even an unreadable clip is answered through the run loop, not inside the call.
    EXPECT_EQ(outcome.calls, 0) << "answered inside the call";
    ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));
    // A clip without a readable file gets the malformed-reply code and a detail of its own, and no
    // request goes out.
    EXPECT_EQ(outcome.result->code, ServiceResultObject::kMalformedReply);
    EXPECT_EQ(outcome.result->detail, UploadAudioRecorderService::kUnreadableAudioDetail);
  }
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace upload_audio_recorder_service_test
}  // namespace
}  // namespace kelvo
