/*
 * Tests the blur check on captured photos: a verifier built from a settings section scores a
 * photo, calls it blurred when the score is below the threshold, and counts the day's failures in
 * the daily mark manager. Once the count reaches the section's limit, photos are still scored but
 * no longer judged; a clear verdict resets the count, and a new day starts it at zero. With the
 * switch off or no settings nothing is scored. The fixture fixes time zone and clock and starts
 * each test with no failures.
 */
#include "capture/photo/BlurredImageVerifier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "account/config/BlurVerifyConfig.h"
#include "account/manager/DailyMarkManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIImage.h"
#include "CaptureTestSupport.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

using testing::qualityFixture;

// One day in seconds, used to move the manual clock into the next day.
constexpr double kDay = 86400;
// The scores of the fixtures (pinned in the evaluator's tests).
constexpr std::int64_t kSharpScore = 100;
constexpr std::int64_t kBlurredScore = 31;

// Builds a settings section with the switch, the threshold and the daily failure limit filled in.
std::shared_ptr<BlurVerifyConfig> config(bool on, std::int64_t threshold, std::int64_t maxFailed) {
  auto section = std::make_shared<BlurVerifyConfig>();
  section->blurVerifySwitch = on;
  section->blurThreshold = threshold;
  section->blurMaxFailedTime = maxFailed;
  return section;
}

class BlurredImageVerifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "Asia/Shanghai", 1);
    // With the time zone fixed just above, the manual clock's start gives the same day boundaries
    // on every machine.
    clock = installManualClock(1.7e9);
    DailyMarkManager::sharedManager()->initData();
    // Each test starts on a day without failed photos, whatever an earlier
    // test of the process counted on its day.
    DailyMarkManager::sharedManager()->setDailyBlurVerifyFailedTimes(0);
    sharp = qualityFixture("page-sharp.png");
    blurred = qualityFixture("page-blurred.png");
  }

  // The counter's deferred save runs with the test.
  void TearDown() override { testing::settleMainQueue(); }

  // Reads the day's failure count that the verifier writes.
  static std::int64_t failures() { return DailyMarkManager::sharedManager()->getDailyBlurVerifyFailedTimes(); }

  std::shared_ptr<ManualClock> clock;
  std::shared_ptr<UIImage> sharp;
  std::shared_ptr<UIImage> blurred;
};

TEST_F(BlurredImageVerifierTest, JudgesTheScoreAgainstTheThreshold) {
  struct Row {
    std::string name;
    std::int64_t threshold;
    bool useBlurred;
    std::int64_t verdict;
    std::int64_t failuresAfter;
  };
  // A score equal to the threshold is clear: the blurred page's 31 passes at thresholds 31 and 30
  // but fails at 32, which adds one failure.
  const std::vector<Row> rows = {
      {"score equal to the threshold is clear", kBlurredScore, true, BlurredImageVerifier::kVerdictClear, 0},
      {"one below the score is clear", kBlurredScore - 1, true, BlurredImageVerifier::kVerdictClear, 0},
      {"one above the score is blurred", kBlurredScore + 1, true, BlurredImageVerifier::kVerdictBlurred, 1},
      {"sharp page against a high threshold", kSharpScore, false, BlurredImageVerifier::kVerdictClear, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Reset per row so failuresAfter reflects only that row's photo.
    DailyMarkManager::sharedManager()->setDailyBlurVerifyFailedTimes(0);
    BlurredImageVerifier verifier(config(true, row.threshold, 5));
    std::int64_t score = -1;
    // The score is written through the pointer whatever the verdict.
    EXPECT_EQ(verifier.verifyBlurredImage(row.useBlurred ? blurred : sharp, &score), row.verdict);
    EXPECT_EQ(score, row.useBlurred ? kBlurredScore : kSharpScore);
    EXPECT_EQ(failures(), row.failuresAfter);
  }
}

TEST_F(BlurredImageVerifierTest, CountsFailuresUntilAClearPhotoAndStartsAgainEachDay) {
  BlurredImageVerifier verifier(config(true, 50, 3));
  std::int64_t score = 0;
  EXPECT_EQ(verifier.verifyBlurredImage(blurred, &score), BlurredImageVerifier::kVerdictBlurred);
  EXPECT_EQ(failures(), 1);
  EXPECT_EQ(verifier.verifyBlurredImage(blurred, &score), BlurredImageVerifier::kVerdictBlurred);
  EXPECT_EQ(failures(), 2);
  EXPECT_EQ(verifier.verifyBlurredImage(sharp, &score), BlurredImageVerifier::kVerdictClear);
  EXPECT_EQ(failures(), 0);

  // Three more failures reach the limit of 3: the day's photos are scored
  // but no longer judged, and the count stays.
  for (int i = 0; i < 3; ++i) verifier.verifyBlurredImage(blurred, &score);
  // Setting the score to -1 first shows that the not-judged photo is still scored.
  score = -1;
  EXPECT_EQ(verifier.verifyBlurredImage(sharp, &score), BlurredImageVerifier::kVerdictNotJudged);
  EXPECT_EQ(score, kSharpScore);
  EXPECT_EQ(failures(), 3);

  // The next day starts from 0.
  RunLoop::main().advance(kDay);
  EXPECT_EQ(failures(), 0);
  EXPECT_EQ(verifier.verifyBlurredImage(blurred, &score), BlurredImageVerifier::kVerdictBlurred);
  EXPECT_EQ(failures(), 1);
}

TEST_F(BlurredImageVerifierTest, WithALimitOfZeroScoresButNeverJudges) {
  // A limit of 0 is reached before any photo, so nothing is judged and the count never moves.
  BlurredImageVerifier verifier(config(true, 50, 0));
  for (const auto& image : {blurred, sharp}) {
    std::int64_t score = -1;
    EXPECT_EQ(verifier.verifyBlurredImage(image, &score), BlurredImageVerifier::kVerdictNotJudged);
    EXPECT_EQ(score, image == sharp ? kSharpScore : kBlurredScore);
    EXPECT_EQ(failures(), 0);
  }
}

TEST_F(BlurredImageVerifierTest, SwitchedOffOrWithoutSettingsScoresNothing) {
  DailyMarkManager::sharedManager()->setDailyBlurVerifyFailedTimes(1);
  // A switched-off section, a null section and the default constructor all give kVerdictOff, leave
  // the score untouched at -1 and leave the count at 1.
  for (auto verifier : {std::make_shared<BlurredImageVerifier>(config(false, 50, 5)),
                        std::make_shared<BlurredImageVerifier>(nullptr),
                        // No unified settings are loaded in this sandbox.
                        std::make_shared<BlurredImageVerifier>()}) {
    std::int64_t score = -1;
    EXPECT_EQ(verifier->verifyBlurredImage(blurred, &score), BlurredImageVerifier::kVerdictOff);
    EXPECT_EQ(score, -1);
    EXPECT_EQ(failures(), 1);
  }
}

// The verifier keeps the values it was built with: switching the section off and lowering the
// threshold to 10 afterwards still gives blurred, while a verifier made from the changed section
// is off.
TEST_F(BlurredImageVerifierTest, SettingsChangedAfterwardsDoNotReachAMadeVerifier) {
  auto section = config(true, 50, 5);
  BlurredImageVerifier verifier(section);
  section->blurVerifySwitch = false;
  section->blurThreshold = 10;
  std::int64_t score = 0;
  EXPECT_EQ(verifier.verifyBlurredImage(blurred, &score), BlurredImageVerifier::kVerdictBlurred);
  EXPECT_EQ(BlurredImageVerifier(section).verifyBlurredImage(blurred, &score), BlurredImageVerifier::kVerdictOff);
}

TEST_F(BlurredImageVerifierTest, TheAsynchronousVerdictTouchesTheCounterOnTheMainThreadOnly) {
  BlurredImageVerifier verifier(config(true, 50, 5));
  int offMainAccesses = 0;
  int accesses = 0;
  auto note = [&] {
    ++accesses;
    if (!isMainThread()) ++offMainAccesses;
  };
  // The counter is reached through these hooks so each read and write can be checked for the main
  // thread.
  verifier.setFailureCounterForTesting(
      [&] {
        note();
        return failures();
      },
      [&](std::int64_t times) {
        note();
        DailyMarkManager::sharedManager()->setDailyBlurVerifyFailedTimes(times);
      });

  // Two blurred photos in flight at once: both failures count.
  struct Outcome {
    std::int64_t verdict = -1;
    std::int64_t score = -1;
    bool onMain = false;
  };
  std::vector<Outcome> outcomes;
  for (int i = 0; i < 2; ++i) {
    verifier.verifyBlurredImageAsync(blurred, [&](std::int64_t verdict, std::int64_t score) {
      outcomes.push_back({verdict, score, isMainThread()});
    });
  }
  // Nothing is read or written during the calls themselves; both verdicts arrive later on the main
  // thread.
  EXPECT_EQ(accesses, 0);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcomes.size() == 2; }, 30));
  for (const Outcome& outcome : outcomes) {
    EXPECT_EQ(outcome.verdict, BlurredImageVerifier::kVerdictBlurred);
    EXPECT_EQ(outcome.score, kBlurredScore);
    EXPECT_TRUE(outcome.onMain);
  }
  // Two failures, not one, show that the two checks in flight do not overwrite each other's
  // increment.
  EXPECT_EQ(failures(), 2);
  EXPECT_GT(accesses, 0);
  EXPECT_EQ(offMainAccesses, 0);
}

// Even the off verdict is delivered later, only once the main queue runs, and its score is 0
// rather than left alone.
TEST_F(BlurredImageVerifierTest, TheAsynchronousVerdictOfADisabledCheckComesLater) {
  BlurredImageVerifier verifier(config(false, 50, 5));
  std::vector<std::int64_t> verdicts;
  verifier.verifyBlurredImageAsync(blurred, [&](std::int64_t verdict, std::int64_t score) {
    verdicts.push_back(verdict);
    EXPECT_EQ(score, 0);
  });
  EXPECT_TRUE(verdicts.empty());
  RunLoop::main().drain();
  EXPECT_EQ(verdicts, std::vector<std::int64_t>{BlurredImageVerifier::kVerdictOff});
}

}  // namespace
}  // namespace kelvo
