// The photo upload end to end, through the request pipeline and libcurl to
// the loopback fixture server.
#include "capture/service/UploadPhotoService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/model/PhotoSource.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/uikit/UIImage.h"
#include "CaptureTestSupport.h"

namespace kelvo {
namespace {
namespace upload_photo_service_test {

using testing::Reply;
using testing::uploadReply;
using UploadPhotoServiceOverLoopback = testing::CaptureOverLoopback;

// The address the success replies give. The tests expect it as the photo's netURL after an upload.
constexpr const char* kPicUrl = "http://img.example/p/1.jpg";

std::shared_ptr<PhotoSource> photoWith(Bytes data) {
  auto photo = std::make_shared<PhotoSource>();
  photo->setData(std::move(data));
  return photo;
}

struct Outcome {
  int calls = 0;
  std::shared_ptr<PhotoSource> photo;
  std::shared_ptr<ServiceResultObject> result;

  UploadPhotoService::Completion completion() {
    return [this](const std::shared_ptr<PhotoSource>& p, const std::shared_ptr<ServiceResultObject>& r) {
      ++calls;
      photo = p;
      result = r;
    };
  }
};

// Gives "<missing>" for an absent part, so a failed comparison shows a readable value instead of
// dereferencing null.
std::string field(const testing::RecordedRequest& request, const char* name) {
  const auto* part = request.part(name);
  return part ? part->data : "<missing>";
}

TEST_F(UploadPhotoServiceOverLoopback, SendsThePixelsAsStoredWithTheRotationToApply) {
  server.route("POST", "/upload/pic_upload.json", Reply::json(uploadReply(0, {{"picUrl", kPicUrl}})));
  struct Row {
    const char* name;
    UIImageOrientation orientation;
    const char* rotate;
  };
  // Only the four plain orientations map to a rotation: Right is 90 and Left is 270. Every
  // mirrored orientation sends "0".
  const std::vector<Row> rows = {
      {"up", UIImageOrientation::Up, "0"},
      // Taken with the phone held upside down.
      {"down", UIImageOrientation::Down, "180"},
      {"left", UIImageOrientation::Left, "270"},
      {"right", UIImageOrientation::Right, "90"},
      {"up mirrored", UIImageOrientation::UpMirrored, "0"},
      {"down mirrored", UIImageOrientation::DownMirrored, "0"},
      {"left mirrored", UIImageOrientation::LeftMirrored, "0"},
      {"right mirrored", UIImageOrientation::RightMirrored, "0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clearing the records makes lastRequest below belong to this row alone.
    server.clearRecords();
    const Bytes jpeg = testing::jpegWithOrientation(row.orientation);
    auto photo = photoWith(jpeg);
    Outcome outcome;
    UploadPhotoService::getInstance()->startUploadPhoto(photo, caller, outcome.completion());
    ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));

    EXPECT_EQ(outcome.photo, photo);
    EXPECT_EQ(outcome.result->code, 0);
    EXPECT_EQ(photo->netURL(), kPicUrl);

    auto sent = server.lastRequest();
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->path, "/upload/pic_upload.json");
    const auto* file = sent->part("file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->filename, "file.jpg");
    EXPECT_EQ(file->contentType, "image/jpeg");
    // The rotation travels as its own form field instead of being applied to the pixels.
    EXPECT_EQ(field(*sent, "rotate"), row.rotate);
    EXPECT_EQ(field(*sent, "appType"), "1");

    auto received = testing::decodePicture(Bytes(file->data.begin(), file->data.end()));
    auto given = testing::decodePicture(jpeg);
    ASSERT_TRUE(received.has_value());
    // The received picture's orientation mark is reset to 1 and its pixels equal the given ones,
    // so the pixels go as stored, not rotated.
    EXPECT_EQ(received->exifOrientation, 1);
    EXPECT_EQ(received->rgba, given->rgba);
    EXPECT_EQ(received->width, given->width);
  }
}

TEST_F(UploadPhotoServiceOverLoopback, EachKindOfPhotoCarriesItsAppType) {
  server.route("POST", "/upload/pic_upload.json", Reply::json(uploadReply(0, {{"picUrl", kPicUrl}})));
  // The avatar row also records the new address on the site, so this route must answer too.
  server.route("POST", "/mobile/updateHeadIcon.json", Reply::json(testing::siteReply(0, "")));
  using Start = void (UploadPhotoService::*)(const std::shared_ptr<PhotoSource>&, const std::shared_ptr<void>&,
                                             UploadPhotoService::Completion);
  struct Row {
    const char* name;
    Start start;
    const char* appType;
  };
  const std::vector<Row> rows = {
      {"question or answer photo", &UploadPhotoService::startUploadPhoto, "1"},
      {"community photo", &UploadPhotoService::startUploadCommunityPhoto, "9"},
      {"avatar", &UploadPhotoService::startUploadAvatarPhoto, "3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    Outcome outcome;
    ((*UploadPhotoService::getInstance()).*row.start)(photoWith(testing::jpegWithOrientation(UIImageOrientation::Up)),
                                                      caller, outcome.completion());
    ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));
    // Only the upload request is checked here. The avatar's second request goes to a different
    // path.
    auto uploads = server.requestsTo("/upload/pic_upload.json");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(field(uploads[0], "appType"), row.appType);
  }
}

TEST_F(UploadPhotoServiceOverLoopback, AnAvatarIsRecordedOnTheSiteWithItsNewAddress) {
  server.route("POST", "/upload/pic_upload.json", Reply::json(uploadReply(0, {{"picUrl", kPicUrl}})));
  server.route("POST", "/mobile/updateHeadIcon.json", Reply::json(testing::siteReply(0, "head icon saved")));
  auto photo = photoWith(testing::jpegWithOrientation(UIImageOrientation::Right));
  Outcome outcome;
  UploadPhotoService::getInstance()->startUploadAvatarPhoto(photo, caller, outcome.completion());
  ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));

  auto records = server.requestsTo("/mobile/updateHeadIcon.json");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].method, "POST");
  // The site record is sent the address that the upload returned.
  EXPECT_EQ(records[0].formField("picUrl"), kPicUrl);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.photo->netURL(), kPicUrl);
  // The completion gets the record's result, not the upload's.
  EXPECT_EQ(outcome.result->detail, "head icon saved");
}

TEST_F(UploadPhotoServiceOverLoopback, AnAvatarWhoseUploadFailsIsNeverRecorded) {
  server.route("POST", "/mobile/updateHeadIcon.json", Reply::json(testing::siteReply(0, "")));
  struct Row {
    const char* name;
    Reply reply;
    std::int64_t code;
  };
  const std::vector<Row> rows = {
      {"a failure code", Reply::json(uploadReply(-7, nullptr)), -7},
      {"success without an address", Reply::json(uploadReply(0, {{"size", 3}})), -2049},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    server.route("POST", "/upload/pic_upload.json", row.reply);
    Outcome outcome;
    UploadPhotoService::getInstance()->startUploadAvatarPhoto(
        photoWith(testing::jpegWithOrientation(UIImageOrientation::Up)), caller, outcome.completion());
    ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.result->code, row.code);
    EXPECT_TRUE(server.requestsTo("/mobile/updateHeadIcon.json").empty());
  }
}

TEST_F(UploadPhotoServiceOverLoopback, ASuccessReplyWithoutAPictureAddressIsAFailure) {
  struct Row {
    const char* name;
    Value value;
  };
  const std::vector<Row> rows = {
      {"no value", nullptr},
      {"no address in the value", {{"photographRecordId", "12"}}},
      {"an empty address", {{"picUrl", ""}}},
      {"an address that is not text", {{"picUrl", 17}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("POST", "/upload/pic_upload.json", Reply::json(uploadReply(0, row.value)));
    auto photo = photoWith(testing::jpegWithOrientation(UIImageOrientation::Up));
    Outcome outcome;
    UploadPhotoService::getInstance()->startUploadPhoto(photo, caller, outcome.completion());
    ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.result->code, ServiceResultObject::kMalformedReply);
    // The result is not a success even though the server's code was 0.
    EXPECT_FALSE(outcome.result->success());
    EXPECT_FALSE(photo->netURL().has_value());
  }
}

TEST_F(UploadPhotoServiceOverLoopback, AFailedReplyLeavesTheAddressAsItWas) {
  struct Row {
    const char* name;
    Reply reply;
    std::int64_t code;
  };
  const std::vector<Row> rows = {
      {"not JSON", Reply::text("<html>busy</html>", "text/html"), ServiceResultObject::kMalformedReply},
      {"a JSON list", Reply::json(Value::array({1, 2})), ServiceResultObject::kMalformedReply},
      {"a failure code", Reply::json(uploadReply(-3, {{"picUrl", kPicUrl}})), -3},
      {"no reply at all", Reply::closed(), ServiceResultObject::kNoNetwork},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("POST", "/upload/pic_upload.json", row.reply);
    auto photo = photoWith(testing::jpegWithOrientation(UIImageOrientation::Up));
    // An address from before the upload, which a failure must neither clear nor replace.
    photo->setNetURL("http://img.example/old.jpg");
    Outcome outcome;
    UploadPhotoService::getInstance()->startUploadPhoto(photo, caller, outcome.completion());
    ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.result->code, row.code);
    EXPECT_EQ(photo->netURL(), "http://img.example/old.jpg");
  }
}

// The picture is the caller's: bytes this client cannot decode itself still
// go, as given, with their orientation mark reset and the rotation read from
// their metadata.
TEST_F(UploadPhotoServiceOverLoopback, APictureThisClientCannotDecodeIsSentAsGiven) {
  server.route("POST", "/upload/pic_upload.json", Reply::json(uploadReply(0, {{"picUrl", kPicUrl}})));
  const Bytes jpeg = testing::jpegWithOrientation(UIImageOrientation::Down);
  // Cut halfway through its image data, after the start-of-scan marker.
  const Bytes startOfScan = {0xFF, 0xDA};
  const auto scan = std::search(jpeg.begin(), jpeg.end(), startOfScan.begin(), startOfScan.end());
  ASSERT_NE(scan, jpeg.end());
  // Keeps everything up to the start-of-scan marker plus half of what follows. For a marker at
  // byte 600 of 1000, the cut ends at byte 800.
  const Bytes cut(jpeg.begin(), scan + (jpeg.end() - scan) / 2);
  // This guards the test's premise: the cut bytes must fail to decode locally.
  ASSERT_EQ(UIImage::imageWithData(cut), nullptr) << "the fixture must be undecodable here";
  auto photo = photoWith(cut);
  Outcome outcome;
  UploadPhotoService::getInstance()->startUploadPhoto(photo, caller, outcome.completion());
  ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));
  EXPECT_EQ(outcome.result->code, 0);
  EXPECT_EQ(photo->netURL(), kPicUrl);
  auto sent = server.lastRequest();
  ASSERT_TRUE(sent.has_value());
  // The rotation is still read from the metadata, which lies before the cut.
  EXPECT_EQ(field(*sent, "rotate"), "180");
  const auto* file = sent->part("file");
  ASSERT_NE(file, nullptr);
  const Bytes received(file->data.begin(), file->data.end());
  // The same size shows the orientation mark was rewritten in place.
  ASSERT_EQ(received.size(), cut.size());
  EXPECT_EQ(UIImage::orientationOfData(received), UIImageOrientation::Up);
  std::size_t differing = 0;
  // Counts the bytes that differ between what was sent and what was given. Exactly one may differ,
  // the orientation value.
  for (std::size_t i = 0; i < cut.size(); ++i) differing += received[i] != cut[i] ? 1 : 0;
  EXPECT_EQ(differing, 1u) << "only the orientation mark changes";
}

TEST_F(UploadPhotoServiceOverLoopback, BytesThatAreNoPictureAreNotSent) {
  server.route("POST", "/upload/pic_upload.json", Reply::json(uploadReply(0, {{"picUrl", kPicUrl}})));
  const Bytes jpeg = testing::jpegWithOrientation(UIImageOrientation::Down);
  struct Row {
    const char* name;
    std::optional<Bytes> data;
  };
  const std::vector<Row> rows = {
      // Its segments break off before the image data starts.
      {"a JPEG header cut short", Bytes(jpeg.begin(), jpeg.begin() + 30)},
      {"text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'h', 'o', 't', 'o'}},
      {"no bytes", Bytes{}},
      {"no data", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto photo = std::make_shared<PhotoSource>();
    // setData takes an optional, so the nullopt row gives a photo without any data.
    photo->setData(row.data);
    Outcome outcome;
    UploadPhotoService::getInstance()->startUploadPhoto(photo, caller, outcome.completion());
    // A rejected picture is still answered through the run loop, not inside the call.
    EXPECT_EQ(outcome.calls, 0) << "answered inside the call";
    ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.result->code, ServiceResultObject::kMalformedReply);
    EXPECT_EQ(outcome.result->detail, "服务器开小差了，请稍后再试~");
    EXPECT_FALSE(photo->netURL().has_value());
  }
  // No row reached the server.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(UploadPhotoServiceOverLoopback, ACallerThatStoppedItsUploadsIsNotAnswered) {
  // Community photos are held back by the server; question photos answered.
  server.route("POST", "/upload/pic_upload.json", [](const testing::RecordedRequest& request) {
    Reply reply = Reply::json(uploadReply(0, {{"picUrl", kPicUrl}}));
    const auto* appType = request.part("appType");
    // A one-minute delay keeps the community upload unanswered for the rest of the test.
    if (appType && appType->data == "9") reply.delaySeconds = 60;
    return reply;
  });
  auto stopping = std::make_shared<int>(1);
  Outcome stopped;
  UploadPhotoService::getInstance()->startUploadCommunityPhoto(
      photoWith(testing::jpegWithOrientation(UIImageOrientation::Up)), stopping, stopped.completion());
  // Stops the community caller by pointer right after its start, while its request is held back.
  UploadPhotoService::getInstance()->stopUploadCommunityPhoto(stopping.get());

  Outcome other;
  UploadPhotoService::getInstance()->startUploadPhoto(photoWith(testing::jpegWithOrientation(UIImageOrientation::Up)),
                                                      caller, other.completion());
  // Waiting for the other upload gives the run loop time in which the stopped caller could have
  // been answered.
  ASSERT_TRUE(runUntil([&] { return other.calls > 0; }));
  EXPECT_EQ(other.result->code, 0);
  EXPECT_EQ(stopped.calls, 0);
  // Once stopped and answered, neither caller is left among the service's observers.
  EXPECT_TRUE(UploadPhotoService::getInstance()->observables().empty());
}

}  // namespace upload_photo_service_test
}  // namespace
}  // namespace kelvo
