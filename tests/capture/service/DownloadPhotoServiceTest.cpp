// Picture downloads end to end: the WebP form from the loopback fixture
// server, the response cache, joined callers and failures.
#include "capture/service/DownloadPhotoService.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "capture/model/PhotoSource.h"
#include "capture/service/CachePhotoService.h"
#include "foundation/data/ImageWebp.h"
#include "foundation/http/HttpCacheManager.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIImage.h"
#include "CaptureTestSupport.h"

namespace kelvo {
namespace {
namespace download_photo_service_test {

using testing::Reply;
using DownloadPhotoServiceOverLoopback = testing::CaptureOverLoopback;

// A lossless WebP of `width` × `height` pixels; noisy pixels make a big file.
std::string webpPicture(int width, int height, bool noisy) {
  // Every byte starts at 255 and the loop below rewrites only the red, green and blue bytes (index
  // % 4 != 3), so each pixel stays fully opaque.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 255);
  // The fixed seed gives the same noisy pixels on every run, so the size that a test asserts for a
  // noisy picture stays the same.
  std::mt19937 random(7);
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    // A quiet picture gets a repeating pattern that compresses well, since i * 7 wraps in eight
    // bits (i = 40 gives 280, stored as 24). A noisy picture gets random bytes, which barely
    // compress.
    if (i % 4 != 3) rgba[i] = noisy ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>(i * 7);
  }
  std::uint8_t* out = nullptr;
  // libwebp allocates the encoded buffer and returns its size. The row stride is width * 4 because
  // there are four bytes per pixel.
  const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out);
  std::string webp(reinterpret_cast<const char*>(out), size);
  // The bytes are copied into the string first, so the buffer can go back to libwebp through its
  // own free call.
  WebPFree(out);
  return webp;
}

Reply webpReply(const std::string& body) { return Reply::text(body, "image/webp"); }

// Records every call of a download completion in order, so a test can check the progress reports
// and the final answer.
struct Calls {
  struct Call {
    std::shared_ptr<PhotoSource> photo;
    // This is taken when the call happens, because the photo is the shared object and its data may
    // change later. Progress reports come while it has no data.
    bool hasData;
    double progress;
  };
  std::vector<Call> calls;

  DownloadPhotoService::Completion completion() {
    // The completion captures this, so the Calls object must live until the download has ended.
    // Each test keeps it on the stack past runUntil.
    return [this](const std::shared_ptr<PhotoSource>& photo, double progress) {
      calls.push_back({photo, photo->data().has_value(), progress});
    };
  }
  // A download has ended when the last call either carried data or gave an empty photo (the
  // failure answer). Progress reports show neither.
  bool ended() const { return !calls.empty() && (calls.back().hasData || calls.back().photo->empty()); }
};

TEST_F(DownloadPhotoServiceOverLoopback, FetchesTheWebpFormWhoseBytesDecode) {
  const std::string webp = webpPicture(12, 9, false);
  // The route is keyed on the .jpg path, yet the request asks for the WebP form through the ?webp
  // query, as checked below.
  server.route("GET", "/pics/a.jpg", webpReply(webp));
  auto photo = std::make_shared<PhotoSource>();
  photo->setNetURL(server.url("/pics/a.jpg"));
  Calls calls;
  // With false, no progress reports come, which is why exactly one call is expected.
  DownloadPhotoService::getInstance()->startDownloadPhoto(photo, false, caller, calls.completion());
  ASSERT_TRUE(runUntil([&] { return calls.ended(); }));

  auto sent = server.lastRequest();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->method, "GET");
  EXPECT_EQ(sent->target, "/pics/a.jpg?webp");
  // Without progress reports: one call, at the end.
  ASSERT_EQ(calls.calls.size(), 1u);
  EXPECT_EQ(calls.calls[0].photo, photo);
  EXPECT_EQ(calls.calls[0].progress, 1.0);
  ASSERT_TRUE(photo->data().has_value());
  EXPECT_EQ(std::string(photo->data()->begin(), photo->data()->end()), webp);
  // Decoding proves that the delivered bytes are a whole WebP of the size that was encoded.
  auto image = ImageWebp::imageWithWebPData(*photo->data());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size().width, 12);
  EXPECT_EQ(image->size().height, 9);
}

TEST_F(DownloadPhotoServiceOverLoopback, ALaterDownloadIsAnsweredFromTheCacheWithoutARequest) {
  const std::string webp = webpPicture(5, 5, false);
  server.route("GET", "/pics/d.jpg", webpReply(webp));
  const std::string url = server.url("/pics/d.jpg");
  Calls first;
  DownloadPhotoService::getInstance()->startDownloadPhotoWithURL(url, false, caller, first.completion());
  ASSERT_TRUE(runUntil([&] { return first.ended(); }));
  // The picture is kept under its WebP address.
  ASSERT_TRUE(runUntil([&] {
    return CachePhotoService::getInstance()->getCachedPhoto(DownloadPhotoService::webpURL(url))->data().has_value();
  }));
  auto cached = CachePhotoService::getInstance()->getCachedPhoto(DownloadPhotoService::webpURL(url));
  EXPECT_EQ(std::string(cached->data()->begin(), cached->data()->end()), webp);
  // Only the WebP address is a key. The address the caller gave finds nothing.
  EXPECT_FALSE(CachePhotoService::getInstance()->getCachedPhoto(url)->data().has_value());

  // Clearing the records lets requests().empty() below show that the second download sent nothing.
  server.clearRecords();
  // A new caller token, so the cached answer does not rest on the first caller still being
  // registered.
  auto later = std::make_shared<int>(3);
  auto photo = std::make_shared<PhotoSource>();
  photo->setNetURL(url);
  Calls second;
  // Progress was asked for, yet one call with progress 1.0 follows, because a cached answer has no
  // transfer to report.
  DownloadPhotoService::getInstance()->startDownloadPhoto(photo, true, later, second.completion());
  ASSERT_TRUE(runUntil([&] { return second.ended(); }));
  EXPECT_TRUE(server.requests().empty());
  ASSERT_EQ(second.calls.size(), 1u);
  EXPECT_EQ(second.calls[0].progress, 1.0);
  EXPECT_EQ(std::string(photo->data()->begin(), photo->data()->end()), webp);
}

TEST_F(DownloadPhotoServiceOverLoopback, AnAddressAlreadyEndingInTheSuffixIsNotSuffixedAgain) {
  server.route("GET", "/pics/b.jpg", webpReply(webpPicture(4, 4, false)));
  Calls calls;
  // The address already ends in ?webp. The target checked below shows the suffix was not appended
  // a second time.
  DownloadPhotoService::getInstance()->startDownloadPhotoWithURL(server.url("/pics/b.jpg?webp"), false, caller,
                                                                 calls.completion());
  ASSERT_TRUE(runUntil([&] { return calls.ended(); }));
  auto sent = server.lastRequest();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->target, "/pics/b.jpg?webp");
  EXPECT_TRUE(calls.calls.back().hasData);
}

TEST_F(DownloadPhotoServiceOverLoopback, ReportsProgressWhenAskedThenTheBytes) {
  // 300 × 300 noisy pixels are 360000 raw bytes. The assert makes sure the file is big enough to
  // arrive in several chunks, so progress can be reported more than once.
  const std::string webp = webpPicture(300, 300, true);
  ASSERT_GT(webp.size(), 200000u);
  server.route("GET", "/pics/big.jpg", webpReply(webp));
  auto photo = std::make_shared<PhotoSource>();
  photo->setNetURL(server.url("/pics/big.jpg"));
  Calls calls;
  DownloadPhotoService::getInstance()->startDownloadPhoto(photo, true, caller, calls.completion());
  ASSERT_TRUE(runUntil([&] { return calls.ended(); }));

  // At least one progress report plus the final call.
  ASSERT_GE(calls.calls.size(), 2u);
  double last = 0;
  // The loop skips the last call. Each earlier call is a progress report without data, and the
  // progress never goes down.
  for (std::size_t i = 0; i + 1 < calls.calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls.calls[i].photo, photo);
    EXPECT_FALSE(calls.calls[i].hasData);
    EXPECT_GE(calls.calls[i].progress, last);
    last = calls.calls[i].progress;
  }
  EXPECT_EQ(calls.calls.back().progress, 1.0);
  EXPECT_EQ(photo->data()->size(), webp.size());
}

TEST_F(DownloadPhotoServiceOverLoopback, TwoCallersOfOnePictureShareOneRequestAndOneMayLeave) {
  const std::string webp = webpPicture(6, 6, false);
  server.route("GET", "/pics/c.jpg", webpReply(webp));
  // Two distinct tokens. The service tells callers apart by pointer, which is why
  // stopDownloadPhoto is given leaving.get().
  auto leaving = std::make_shared<int>(1);
  auto staying = std::make_shared<int>(2);
  auto leavingPhoto = std::make_shared<PhotoSource>();
  leavingPhoto->setNetURL(server.url("/pics/c.jpg"));
  Calls left, stayed;
  DownloadPhotoService::getInstance()->startDownloadPhoto(leavingPhoto, false, leaving, left.completion());
  // This starts before the run loop turns, so it joins the request the first caller opened, as the
  // count of one request shows.
  DownloadPhotoService::getInstance()->startDownloadPhotoWithURL(server.url("/pics/c.jpg"), false, staying,
                                                                 stayed.completion());
  // This stops before any reply can arrive, and it removes only the leaving caller from the joined
  // download.
  DownloadPhotoService::getInstance()->stopDownloadPhoto(leavingPhoto, leaving.get());
  ASSERT_TRUE(runUntil([&] { return stayed.ended(); }));

  EXPECT_EQ(server.requestsTo("/pics/c.jpg").size(), 1u);
  EXPECT_TRUE(left.calls.empty());
  // The leaving caller's photo is never filled. The staying caller's photo is a different object,
  // built by the service from the address.
  EXPECT_FALSE(leavingPhoto->data().has_value());
  ASSERT_EQ(stayed.calls.size(), 1u);
  EXPECT_EQ(std::string(stayed.calls[0].photo->data()->begin(), stayed.calls[0].photo->data()->end()), webp);
}

TEST_F(DownloadPhotoServiceOverLoopback, AFailedDownloadGivesTheEmptyPhotoAndCachesNothing) {
  const std::string webp = webpPicture(40, 40, true);
  Reply cut = webpReply(webp);
  // The body is cut halfway, so the transfer ends short of the advertised length.
  cut.cutBodyAfter = webp.size() / 2;
  struct Row {
    const char* name;
    const char* path;
    Reply reply;
  };
  const std::vector<Row> rows = {
      {"a reply cut short", "/pics/cut.jpg", cut},
      {"no such picture", "/pics/404.jpg", Reply::text("not found", "text/plain", 404)},
      {"no reply at all", "/pics/closed.jpg", Reply::closed()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("GET", row.path, row.reply);
    auto photo = std::make_shared<PhotoSource>();
    photo->setNetURL(server.url(row.path));
    Calls calls;
    DownloadPhotoService::getInstance()->startDownloadPhoto(photo, false, caller, calls.completion());
    ASSERT_TRUE(runUntil([&] { return calls.ended(); }));
    // A failure answers with the shared empty source, not with the caller's own photo.
    EXPECT_EQ(calls.calls.back().photo, PhotoSource::emptySource());
    EXPECT_FALSE(photo->data().has_value());
    // The response cache's reads wait for its pending writes: nothing came.
    const std::string key = DownloadPhotoService::webpURL(server.url(row.path));
    EXPECT_FALSE(HttpCacheManager::sharedManager()->syncGetCache(key).has_value());
    EXPECT_FALSE(CachePhotoService::getInstance()->getCachedPhoto(key)->data().has_value());
  }
}

TEST_F(DownloadPhotoServiceOverLoopback, APhotoWithoutAnAddressRaisesBeforeAnythingStarts) {
  struct Row {
    const char* name;
    std::shared_ptr<PhotoSource> photo;
  };
  // Both a photo without an address and a null photo throw the same exception.
  const std::vector<Row> rows = {{"a photo without an address", std::make_shared<PhotoSource>()},
                                 {"no photo", nullptr}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Calls calls;
    try {
      DownloadPhotoService::getInstance()->startDownloadPhoto(row.photo, true, caller, calls.completion());
      // Reached only if the start returned without throwing.
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), "empty string");
      EXPECT_EQ(e.reason(), "the target of http request is nil");
    }
    // Draining the run loop would run any completion queued before the throw, so the empty record
    // below proves none was queued.
    RunLoop::main().drain();
    EXPECT_TRUE(calls.calls.empty());
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(DownloadPhotoServiceOverLoopback, APhotoWithAnEmptyAddressGetsTheEmptyPhoto) {
  auto photo = std::make_shared<PhotoSource>();
  // An empty address is not a missing one: no exception follows, and the empty photo is delivered
  // instead.
  photo->setNetURL("");
  Calls calls;
  DownloadPhotoService::getInstance()->startDownloadPhoto(photo, true, caller, calls.completion());
  // Even this answer is deferred to the run loop rather than given synchronously.
  EXPECT_TRUE(calls.calls.empty()) << "answered inside the call";
  ASSERT_TRUE(runUntil([&] { return calls.ended(); }));
  ASSERT_EQ(calls.calls.size(), 1u);
  EXPECT_EQ(calls.calls[0].photo, PhotoSource::emptySource());
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace download_photo_service_test
}  // namespace
}  // namespace kelvo
