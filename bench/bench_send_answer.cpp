// Sending an answer with a camera-sized (12-megapixel) picture against the
// loopback fixture server: the whole send of the answer's sending entity
// (JPEG encoding on a global queue, the upload, the post, the result
// handled) next to the same encoding and two bare libcurl POSTs (the
// multipart upload and the form post). Compare the two "per_post" times;
// the send should stay within 1.2x of the bare one.
#include <benchmark/benchmark.h>

#include <memory>

#include "account/model/User.h"
#include "platform/foundation/RunLoop.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "question/data/ViewingAnswer.h"
#include "PostingBench.h"
#include "TemporarySandboxMain.h"

namespace kelvo {
namespace {

constexpr const char* kPostPath = "/mobile/aa.json";

testing::FixtureServer& server() {
  return bench::postingServer(kPostPath, {{"result", {{"resultCode", {{"code", 0}, {"detail", "ok"}}},
                                                      {"value", {{"answerId", 88}}}}}});
}

void BM_SendAnswer(benchmark::State& state) {
  server();
  auto question = std::make_shared<UserQuestion>();
  question->questionId = "401";
  auto answerer = std::make_shared<User>();
  answerer->userId = "20817";
  for (auto _ : state) {
    auto answer = std::make_shared<UserAnswer>();
    answer->question = question;
    answer->answerer = answerer;
    answer->content = UserTalking::talkingWithText("bench", std::nullopt);
    auto entry = std::make_shared<ViewingAnswer>(answer, bench::cameraImage());
    entry->send();
    if (!RunLoop::main().runUntil([&] { return entry->state() != ViewingAnswer::kStateSending; }, 60) ||
        entry->state() != ViewingAnswer::kStateSent) {
      state.SkipWithError("the answer was not sent");
      return;
    }
  }
  bench::perPost(state);
}

void BM_EncodeAndBareCurlPosts(benchmark::State& state) {
  server();
  bench::encodeAndBareCurlPosts(state, server().url(bench::kUploadPath), server().url(kPostPath),
                                "qid=401&content=bench&imgUrl=http%3A%2F%2Fimg");
}

BENCHMARK(BM_EncodeAndBareCurlPosts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SendAnswer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
