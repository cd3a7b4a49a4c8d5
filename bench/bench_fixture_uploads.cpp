// The demo server's memory over a long run of uploads: 1,000 posts of a
// 1 MB picture to a loopback fixture server set up as the host sets up its
// demo (connections kept, bodies up to 32 MB). Besides the time, the
// counters give the process's resident and peak resident megabytes before
// and after the run and the bytes the server's records hold: none of them
// should grow with the bodies posted. The target: the peak resident size
// grows by at most 64 MB over the run (the gigabyte posted would be kept
// whole otherwise).
//   build-bench/bench/bench_fixture_uploads
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "support/FixtureServer.h"

namespace {

using kelvo::testing::FixtureServer;
using kelvo::testing::RecordedRequest;
using kelvo::testing::Reply;

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// A figure of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double statusMegabytes(const char* name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(name) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  }
  return 0;
}

// The bytes of bodies, parts and form values a record holds.
std::size_t heldBytes(const std::vector<RecordedRequest>& records) {
  std::size_t bytes = 0;
  for (const auto& record : records) {
    bytes += record.body.size();
    for (const auto& part : record.parts) bytes += part.data.size();
    for (const auto& [name, value] : record.formFields) bytes += name.size() + value.size();
  }
  return bytes;
}

void BM_ThousandPicturePosts(benchmark::State& state) {
  const int posts = static_cast<int>(state.range(0));
  FixtureServer server;
  server.keepConnectionsAlive(2, 64);
  server.limitBodies(32u << 20);
  server.route("POST", "/pic_upload.json", [](const RecordedRequest& request) {
    const auto* part = request.part("file");
    return Reply::text(part ? std::to_string(part->data.size()) : "0");
  });
  if (!server.start()) {
    state.SkipWithError("the server does not start");
    return;
  }
  const std::string picture(1 << 20, '\x5a');
  CURL* curl = curl_easy_init();
  const std::string url = server.url("/pic_upload.json");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
  const double residentBefore = statusMegabytes("VmRSS");
  const double peakBefore = statusMegabytes("VmHWM");
  for (auto _ : state) {
    for (int i = 0; i < posts; ++i) {
      curl_mime* mime = curl_mime_init(curl);
      curl_mimepart* part = curl_mime_addpart(mime);
      curl_mime_name(part, "appType");
      curl_mime_data(part, "1", CURL_ZERO_TERMINATED);
      part = curl_mime_addpart(mime);
      curl_mime_name(part, "file");
      curl_mime_filename(part, "picture.jpg");
      curl_mime_type(part, "image/jpeg");
      curl_mime_data(part, picture.data(), picture.size());
      curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
      if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("a post failed");
      curl_mime_free(mime);
    }
  }
  curl_easy_cleanup(curl);
  const auto records = server.requests();
  state.counters["rss_before_mb"] = residentBefore;
  state.counters["rss_after_mb"] = statusMegabytes("VmRSS");
  state.counters["peak_before_mb"] = peakBefore;
  state.counters["peak_after_mb"] = statusMegabytes("VmHWM");
  state.counters["peak_growth_mb"] = statusMegabytes("VmHWM") - peakBefore;
  state.counters["records"] = static_cast<double>(records.size());
  state.counters["record_body_bytes"] = static_cast<double>(heldBytes(records));
}
BENCHMARK(BM_ThousandPicturePosts)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
