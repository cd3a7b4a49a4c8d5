// Shared by the benchmarks of posts with a picture against the loopback
// fixture server: a camera-sized picture, the per-post counter, and the
// bare libcurl upload and form post that a flow is measured against.
#pragma once

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"
#include "qa/service/PhotoJpegEncoder.h"
#include "support/FixtureServer.h"

namespace kelvo::bench {

// A 4000 x 3000 picture (12 megapixels) with some detail, as a camera gives
// one; made once.
inline const std::shared_ptr<UIImage>& cameraImage() {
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

inline constexpr const char* kUploadPath = "/upload/pic_upload.json";

// The program's one loopback server, started on first use as the site and
// upload host: the upload answers with a picture address, `postPath` (a
// POST) with `postReply`.
inline testing::FixtureServer& postingServer(const char* postPath, const Value& postReply) {
  static testing::FixtureServer* instance = [&] {
    auto* s = new testing::FixtureServer;
    s->route("POST", kUploadPath,
             testing::Reply::json({{"resultCode", {{"code", 0}, {"detail", "ok"}}},
                                   {"value", {{"picUrl", "http://img.example/p/1.jpg"}}}}));
    s->route("POST", postPath, testing::Reply::json(postReply));
    if (!s->start().ok()) std::abort();
    ServerConfig::shared()->setSiteURL(s->baseUrl());
    ServerConfig::shared()->setUploadURL(s->url("/upload"));
    return s;
  }();
  return *instance;
}

// The "per_post" counter: seconds per iteration.
inline void perPost(benchmark::State& state) {
  state.counters["per_post"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

inline std::size_t discardBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

inline bool performOk(CURL* easy) {
  long status = 0;
  return curl_easy_perform(easy) == CURLE_OK && curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
         status == 200;
}

// What a flow does at the least: the same JPEG encoding, the multipart
// upload and the form post, on one libcurl handle, once per iteration.
inline void encodeAndBareCurlPosts(benchmark::State& state, const std::string& uploadUrl, const std::string& postUrl,
                                   const char* postFields) {
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discardBody);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 60000L);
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
    const bool uploaded = performOk(easy);
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, nullptr);
    curl_mime_free(mime);
    curl_easy_setopt(easy, CURLOPT_URL, postUrl.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postFields);
    if (!uploaded || !performOk(easy)) {
      state.SkipWithError("a request failed");
      break;
    }
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_cleanup(easy);
  perPost(state);
}

}  // namespace kelvo::bench
