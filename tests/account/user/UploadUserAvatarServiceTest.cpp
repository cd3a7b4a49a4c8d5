// The avatar upload end to end: the picture compressed off the main thread,
// sent to the upload host as an avatar, its address recorded on the site, and
// the user given the new address only when both steps succeed.
#include "account/user/UploadUserAvatarService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/session/SessionOverLoopback.h"
#include "account/session/UserCenter.h"
#include "capture/model/PhotoSource.h"
#include "capture/service/UploadPhotoService.h"
#include "foundation/http/AFHttpRequestClient.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/ImageCodec.h"

namespace kelvo {
namespace {

using testing::Reply;

constexpr const char* kPicUrl = "http://img.example/head/9.jpg";

// An 8 × 8 picture of one colour.
std::shared_ptr<UIImage> picture() {
  Bytes rgba;
  for (int i = 0; i < 64; ++i) rgba.insert(rgba.end(), {200, 40, 40, 255});
  return UIImage::imageWithCGImage(CGImage::create(8, 8, std::move(rgba)));
}

class UploadUserAvatarServiceTest : public testing::SessionOverLoopback {
 protected:
  UploadUserAvatarServiceTest() { ServerConfig::shared()->setUploadURL(server.url("/upload")); }
  ~UploadUserAvatarServiceTest() override { ServerConfig::shared()->setUploadURL(std::nullopt); }

  static Value uploadReply(long long code, Value value) {
    return {{"resultCode", {{"code", code}, {"detail", "upload"}}}, {"value", std::move(value)}};
  }
  void routeBothSteps(long long uploadCode, long long recordCode) {
    server.route("POST", "/upload/pic_upload.json", Reply::json(uploadReply(uploadCode, {{"picUrl", kPicUrl}})));
    server.route("POST", "/mobile/updateHeadIcon.json", Reply::json(envelope(recordCode)));
  }

  struct Outcome {
    int calls = 0;
    std::shared_ptr<ServiceResultObject> result;
    std::shared_ptr<User> user;
  };
  UploadUserAvatarService::AvatarBlock recordInto(Outcome& outcome) {
    return [&outcome](const std::shared_ptr<ServiceResultObject>& r, const std::shared_ptr<User>& u) {
      ++outcome.calls;
      outcome.result = r;
      outcome.user = u;
    };
  }

  std::shared_ptr<UploadUserAvatarService> service = UploadUserAvatarService::getInstance();
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(UploadUserAvatarServiceTest, UploadsTheJpegAsAnAvatarAndGivesTheUserItsAddress) {
  routeBothSteps(0, 0);
  auto user = std::make_shared<User>();
  user->headURL = "http://img.example/old.jpg";
  Outcome outcome;
  service->startUploadUserAvatar(picture(), user, caller, recordInto(outcome));
  ASSERT_TRUE(waitFor([&] { return outcome.calls > 0; }));

  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.result->code, 0);
  EXPECT_EQ(outcome.user, user);
  EXPECT_EQ(user->headURL, kPicUrl);
  const auto uploads = server.requestsTo("/upload/pic_upload.json");
  ASSERT_EQ(uploads.size(), 1u);
  const auto* file = uploads[0].part("file");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(ImageCodec::decodeJpeg(Bytes(file->data.begin(), file->data.end())).ok());
  const auto* appType = uploads[0].part("appType");
  ASSERT_NE(appType, nullptr);
  EXPECT_EQ(appType->data, "3");
  const auto records = server.requestsTo("/mobile/updateHeadIcon.json");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].formField("picUrl"), kPicUrl);
}

TEST_F(UploadUserAvatarServiceTest, AFailedStepLeavesTheAddressAsItWas) {
  struct Row {
    const char* name;
    long long uploadCode;
    long long recordCode;
  };
  const std::vector<Row> rows = {{"upload refused", -7, 0}, {"record refused", 0, -9}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    routeBothSteps(row.uploadCode, row.recordCode);
    auto user = std::make_shared<User>();
    user->headURL = "http://img.example/old.jpg";
    Outcome outcome;
    service->startUploadUserAvatar(picture(), user, caller, recordInto(outcome));
    ASSERT_TRUE(waitFor([&] { return outcome.calls > 0; }));
    EXPECT_NE(outcome.result->code, 0);
    EXPECT_EQ(outcome.user, user);
    EXPECT_EQ(user->headURL, "http://img.example/old.jpg");
  }
}

TEST_F(UploadUserAvatarServiceTest, WithoutAUserItUsesMyUserOrNone) {
  routeBothSteps(0, 0);
  Outcome loggedOut;
  service->startUploadUserAvatar(picture(), nullptr, caller, recordInto(loggedOut));
  ASSERT_TRUE(waitFor([&] { return loggedOut.calls > 0; }));
  EXPECT_EQ(loggedOut.result->code, 0);
  EXPECT_EQ(loggedOut.user, nullptr);

  routeLogin();
  routeMyInfo();
  bool done = false;
  UserCenter::myUserCenter()->login(kAccount, kDigest, [&](const std::shared_ptr<ServiceResultObject>&) { done = true; });
  ASSERT_TRUE(waitFor([&] { return done; }));
  auto me = UserCenter::myUserCenter()->myUser();
  ASSERT_NE(me, nullptr);
  Outcome loggedIn;
  service->startUploadUserAvatar(picture(), nullptr, caller, recordInto(loggedIn));
  ASSERT_TRUE(waitFor([&] { return loggedIn.calls > 0; }));
  EXPECT_EQ(loggedIn.user, me);
  EXPECT_EQ(me->headURL, kPicUrl);
}

TEST_F(UploadUserAvatarServiceTest, AHeldStepFailsWhenTheRequestTimesOut) {
  // Either step held past the time-out ends the upload with the network
  // failure, as any other request of the client does. The time-out is made
  // short here; the held replies would come a minute later.
  struct Row {
    const char* name;
    bool holdUpload;
  };
  const std::vector<Row> rows = {{"the picture held", true}, {"the record held", false}};
  UploadPhotoService::getInstance();
  AFHttpRequestClient::defaultClient()->setTimeoutInterval(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    routeBothSteps(0, 0);
    Reply held = Reply::json(envelope(0));
    held.delaySeconds = 60;
    server.route("POST", row.holdUpload ? "/upload/pic_upload.json" : "/mobile/updateHeadIcon.json", held);
    auto user = std::make_shared<User>();
    user->headURL = "http://img.example/old.jpg";
    Outcome outcome;
    service->startUploadUserAvatar(picture(), user, caller, recordInto(outcome));
    ASSERT_TRUE(waitFor([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.calls, 1);
    ASSERT_NE(outcome.result, nullptr);
    EXPECT_NE(outcome.result->code, 0);
    EXPECT_EQ(outcome.result->detail, ServiceResultObject::kNetworkFailureDetail);
    EXPECT_EQ(user->headURL, "http://img.example/old.jpg");
  }
  AFHttpRequestClient::defaultClient()->setTimeoutInterval(KXHttpRequestService::kTimeoutInterval);
}

TEST_F(UploadUserAvatarServiceTest, WithoutAPictureNothingHappens) {
  Outcome outcome;
  service->startUploadUserAvatar(nullptr, std::make_shared<User>(), caller, recordInto(outcome));
  // A later upload's completion proves the first one would have come by now.
  routeBothSteps(0, 0);
  Outcome later;
  service->startUploadUserAvatar(picture(), std::make_shared<User>(), caller, recordInto(later));
  ASSERT_TRUE(waitFor([&] { return later.calls > 0; }));
  EXPECT_EQ(outcome.calls, 0);
  EXPECT_EQ(server.requestsTo("/upload/pic_upload.json").size(), 1u);
}

TEST_F(UploadUserAvatarServiceTest, CompressionWritesJpegDataOnlyWhenThereIsAnImage) {
  auto photo = std::make_shared<PhotoSource>();
  photo->setImage(picture());
  bool compressed = false;
  UploadUserAvatarService::compressAvatarPhotoBackground(photo, [&] { compressed = true; });
  ASSERT_TRUE(waitFor([&] { return compressed; }));
  ASSERT_TRUE(photo->data().has_value());
  EXPECT_TRUE(ImageCodec::decodeJpeg(*photo->data()).ok());

  auto empty = std::make_shared<PhotoSource>();
  bool ranAtOnce = false;
  UploadUserAvatarService::compressAvatarPhotoBackground(empty, [&] { ranAtOnce = true; });
  EXPECT_TRUE(ranAtOnce);
  EXPECT_FALSE(empty->data().has_value());
}

}  // namespace
}  // namespace kelvo
