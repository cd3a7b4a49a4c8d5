// Posting a question with a camera-sized (12-megapixel) photo against the
// loopback fixture server: the whole flow (JPEG encoding off the main
// thread, the upload, the post) next to the same encoding and two bare
// libcurl POSTs (the multipart upload and the form post). Compare the two
// "per_post" times; the flow should stay within 1.2x of the bare one.
#include <benchmark/benchmark.h>

#include <memory>

#include "capture/model/PhotoSource.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/ProposeQuestionService.h"
#include "support/FixtureServer.h"
#include "PostingBench.h"
#include "TemporarySandboxMain.h"

namespace kelvo {
namespace {

constexpr const char* kPostPath = "/mobile/addWenTi.json";

testing::FixtureServer& server() {
  return bench::postingServer(kPostPath, {{"result", {{"resultCode", {{"code", 0}, {"detail", "ok"}}},
                                                      {"value", {{"id", "q-1"}, {"submitTimeString", "now"}}}}}});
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
    question->content->photo->setImage(bench::cameraImage());
    std::shared_ptr<ServiceResultObject> result;
    service->startProposeSimpleQuestion(question, caller, [&](const auto&, const auto& r) { result = r; });
    if (!RunLoop::main().runUntil([&] { return result != nullptr; }, 60) || result->code != 0) {
      state.SkipWithError("the post did not succeed");
      return;
    }
  }
  bench::perPost(state);
}

void BM_EncodeAndBareCurlPosts(benchmark::State& state) {
  server();
  bench::encodeAndBareCurlPosts(state, server().url(bench::kUploadPath), server().url(kPostPath),
                                "course=0&grade=0&content=bench&imgUrl=http%3A%2F%2Fimg&acceptVoice=1");
}

BENCHMARK(BM_EncodeAndBareCurlPosts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProposeQuestionFlow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
