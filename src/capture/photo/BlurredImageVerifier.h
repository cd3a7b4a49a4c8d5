// Decides whether a photo from the own camera is sharp enough: scores it with
// the blur evaluator and judges the score under the blur settings of the
// unified settings, with a daily limit of failed checks. The settings are
// taken once, when the verifier is made: settings fetched later do not reach
// it. The day's count of failed checks lives in the daily marks manager,
// which is main-thread state. Owned by its caller (the photo manager).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kelvo {

class BlurVerifyConfig;
class UIImage;

class BlurredImageVerifier {
 public:
  // Verdicts.
  static constexpr std::int64_t kVerdictOff = 0;        // check switched off: nothing scored or counted
  static constexpr std::int64_t kVerdictClear = 1;      // score at or above the threshold; count back to 0
  static constexpr std::int64_t kVerdictBlurred = 2;    // score below the threshold; count raised by 1
  static constexpr std::int64_t kVerdictNotJudged = 3;  // today's failures reached the limit; count kept

  // Called on the main queue with the verdict and the score (0 when off).
  using VerdictHandler = std::function<void(std::int64_t verdict, std::int64_t score)>;

  // Main thread. Takes the "blurVerifyConfig" section of the unified settings
  // as they are now; a missing section means the check is off.
  BlurredImageVerifier();
  // Main thread. Takes `config`'s values now; null means the check is off.
  explicit BlurredImageVerifier(const std::shared_ptr<const BlurVerifyConfig>& config);

  // Main thread. Scores the photo on this thread (unless the check is off),
  // writes the score to `score` (when not null), updates today's failure
  // count and returns the verdict.
  std::int64_t verifyBlurredImage(const std::shared_ptr<UIImage>& image, std::int64_t* score);

  // Main thread. The same judgement without blocking: the photo is scored on
  // a global queue, then today's failure count is read, judged and stored on
  // the main queue, where `completion` gets the verdict and the score. The
  // counter is touched on the main thread only, and each verdict reads the
  // count that earlier verdicts stored. With the check off, `completion` still
  // comes on a later turn of the main queue.
  void verifyBlurredImageAsync(const std::shared_ptr<UIImage>& image, VerdictHandler completion);

  // Replaces the daily marks manager as the keeper of today's count; both
  // functions are called on the main thread only.
  void setFailureCounterForTesting(std::function<std::int64_t()> read, std::function<void(std::int64_t)> store);

 private:
  struct Settings {
    bool on = false;
    std::int64_t threshold = 0;
    std::int64_t maxFailedTimes = 0;
  };
  struct Counter {
    std::function<std::int64_t()> read;
    std::function<void(std::int64_t)> store;
  };

  // Steps after scoring: reads today's count, stores the new one, returns
  // the verdict.
  static std::int64_t judge(const Settings& settings, const Counter& counter, std::int64_t score);

  Settings settings_;
  Counter counter_;
};

}  // namespace kelvo
