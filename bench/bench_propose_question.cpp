// Posting a question with a camera-sized (12-megapixel) photo against the
// loopback fixture server: the whole flow (JPEG encoding off the main
// thread, the upload, the post) next to the same encoding and two bare
// libcurl POSTs (the multipart upload and the form post). Compare the two
// "per_post" times; the flow should stay within 1.2x of the bare one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <curl/curl.h>

#include "capture/model/PhotoSource.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/PhotoJpegEncoder.h"
#include "qa/service/ProposeQuestionService.h"
#include "support/FixtureServer.h"
#include "TemporarySandboxMain.h"

namespace kelvo {
namespace {

constexpr const char* kUploadPath = "/upload/pic_upload.json";
constexpr const char* kPostPath = "/mobile/addWenTi.json";

testing::FixtureServer& server() {
  static testing::FixtureServer* instance = [] {
    auto* s = new testing::FixtureServer;
    s->route("POST", kUploadPath,
             testing::Reply::json({{"resultCode", {{"code", 0}, {"detail", "ok"}}},
                                   {"value", {{"picUrl", "http://img.example/p/1.jpg"}}}}));
    s->route("POST", kPostPath,
             testing::Reply::json({{"result", {{"resultCode", {{"code", 0}, {"detail", "ok"}}},
                                               {"value", {{"id", "q-1"}, {"submitTimeString", "now"}}}}}}));
    if (!s->start().ok()) std::abort();
    ServerConfig::shared()->setSiteURL(s->baseUrl());
    ServerConfig::shared()->setUploadURL(s->url("/upload"));
    return s;
  }();
  return *instance;
}

// A 4000 x 3000 picture with some detail, as a camera gives one.
const std::shared_ptr<UIImage>& cameraImage() {
  static const std::shared_ptr<UIImage> image = [] {
    constexpr std::size_t kWidth = 4000, kHeight = 3000;
    Bytes rgba(kWidth * kHeight * 4);
    for (std::size_t y = 0; y < kHeight; ++y) {
      for (std::size_t x = 0; x < kWidth; ++x) {
        std::uint8_t* p = &rgba[(y * kWidth + x) * 4];
        p[0] = static_cast<std::uint8_t>(x ^ y);
        p[1] = static_cast<std::uint8_t>((x * 3) >> 4);
        p[2] = static_cast<std::uint8_t>((y * 5) >> 4);
        p[3] = 255;
      }
    }
    return UIImage::imageWithCGImage(CGImage::create(kWidth, kHeight, std::move(rgba)));
  }();
  return image;
}

void perPost(benchmark::State& state) {
  state.counters["per_post"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ProposeQuestionFlow(benchmark::State& state) {
  server();
  auto service = ProposeQuestionService::getInstance();
  auto caller = std::make_shared<int>(0);
  for (auto _ : state) {
    auto question = std::make_shared<UserQuestion>();
    question->content = std::make_shared<UserTalking>();
    question->content->text = "bench";
    question->content->photo = std::make_shared<PhotoSource>();
    question->content->photo->setImage(cameraImage());
    std::shared_ptr<ServiceResultObject> result;
    service->startProposeSimpleQuestion(question, caller, [&](const auto&, const auto& r) { result = r; });
    if (!RunLoop::main().runUntil([&] { return result != nullptr; }, 60) || result->code != 0) {
      state.SkipWithError("the post did not succeed");
      return;
    }
  }
  perPost(state);
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

bool perform(CURL* easy) {
  long status = 0;
  return curl_easy_perform(easy) == CURLE_OK && curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
         status == 200;
}

void BM_EncodeAndBareCurlPosts(benchmark::State& state) {
  server();
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 60000L);
  const std::string uploadUrl = server().url(kUploadPath);
  const std::string postUrl = server().url(kPostPath);
  for (auto _ : state) {
    const Bytes jpeg = UIImageJPEGRepresentation(cameraImage(), PhotoJpegEncoder::kQuality);
    curl_mime* mime = curl_mime_init(easy);
    curl_mimepart* field = curl_mime_addpart(mime);
    curl_mime_name(field, "appType");
    curl_mime_data(field, "1", CURL_ZERO_TERMINATED);
    curl_mimepart* file = curl_mime_addpart(mime);
    curl_mime_name(file, "file");
    curl_mime_filename(file, "file.jpg");
    curl_mime_type(file, "image/jpeg");
    curl_mime_data(file, reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    curl_easy_setopt(easy, CURLOPT_URL, uploadUrl.c_str());
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
    const bool uploaded = perform(easy);
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, nullptr);
    curl_mime_free(mime);
    curl_easy_setopt(easy, CURLOPT_URL, postUrl.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "course=0&grade=0&content=bench&imgUrl=http%3A%2F%2Fimg&acceptVoice=1");
    if (!uploaded || !perform(easy)) {
      state.SkipWithError("a request failed");
      break;
    }
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_cleanup(easy);
  perPost(state);
}

BENCHMARK(BM_EncodeAndBareCurlPosts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProposeQuestionFlow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
