// Saving a failed answer with a 1-megapixel picture into a list of 20 held
// failed answers of the same question and text: the store compares it with
// each held one by JPEG bytes. Target: at most 1.5 times one JPEG encoding
// of the picture (BM_EncodeOnePicture), i.e. each held picture is encoded
// once, not again at every save.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>

#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"
#include "qa/draft/AnswerDraft.h"
#include "qa/draft/DraftManager.h"
#include "qa/model/UserQuestion.h"
#include "TemporarySandboxMain.h"

namespace kelvo {
namespace {

constexpr std::size_t kSide = 1000;
constexpr int kHeld = 20;

// A photo-like picture: smooth shading with noise, different per variant.
std::shared_ptr<UIImage> picture(std::uint32_t variant) {
  std::mt19937 random(variant);
  std::uniform_int_distribution<int> noise(-12, 12);
  Bytes rgba(kSide * kSide * 4);
  for (std::size_t y = 0; y < kSide; ++y) {
    for (std::size_t x = 0; x < kSide; ++x) {
      std::uint8_t* p = &rgba[(y * kSide + x) * 4];
      p[0] = static_cast<std::uint8_t>(std::clamp<int>(static_cast<int>(x * 200 / kSide) + noise(random), 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp<int>(static_cast<int>(y * 200 / kSide) + noise(random), 0, 255));
      p[2] = static_cast<std::uint8_t>(std::clamp<int>(static_cast<int>(variant * 37 % 255) + noise(random), 0, 255));
      p[3] = 255;
    }
  }
  return UIImage::imageWithCGImage(CGImage::create(kSide, kSide, std::move(rgba)));
}

std::shared_ptr<AnswerDraft> failedAnswer(std::shared_ptr<UIImage> image) {
  auto draft = std::make_shared<AnswerDraft>();
  draft->qId = "q1";
  draft->content = "第二问的解法";
  draft->setImage(std::move(image));
  return draft;
}

void BM_EncodeOnePicture(benchmark::State& state) {
  const auto image = picture(1000);
  for (auto _ : state) benchmark::DoNotOptimize(UIImageJPEGRepresentation(image, 1.0));
}
BENCHMARK(BM_EncodeOnePicture)->Unit(benchmark::kMillisecond);

void BM_SaveFailedAnswerIntoTwentyHeld(benchmark::State& state) {
  auto manager = DraftManager::getInstance();
  for (int i = 0; i < kHeld; ++i) {
    manager->saveDraft(failedAnswer(picture(static_cast<std::uint32_t>(i))), DraftManager::kDraftTypeFailedAnswer,
                       nullptr);
  }
  // The held pictures were encoded when each was compared on its way in.
  const auto newPicture = picture(999);
  for (auto _ : state) {
    auto draft = failedAnswer(newPicture);  // a new draft: its encoding not yet made
    manager->saveDraft(draft, DraftManager::kDraftTypeFailedAnswer, nullptr);
    state.PauseTiming();
    manager->removeDraft(draft, DraftManager::kDraftTypeFailedAnswer, nullptr);
    state.ResumeTiming();
  }
  auto question = std::make_shared<UserQuestion>();
  question->questionId = "q1";
  const auto taken = manager->getDraftWithUser(nullptr, DraftManager::kDraftTypeFailedAnswer, question);
  if (std::get<DraftList>(taken).size() != kHeld) state.SkipWithError("the list did not keep its 20 drafts");
}
BENCHMARK(BM_SaveFailedAnswerIntoTwentyHeld)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
