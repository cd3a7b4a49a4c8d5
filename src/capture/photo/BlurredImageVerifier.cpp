/*
 * Holds a copy of the blur settings and a pair of functions that read and store today's failure
 * count, and routes both the blocking and the asynchronous check through judge. Only judge touches
 * the count. The asynchronous path scores on a global queue, then calls judge on the main queue.
 */
#include "capture/photo/BlurredImageVerifier.h"

#include <utility>

#include "account/config/BlurVerifyConfig.h"
#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigManager.h"
#include "account/manager/DailyMarkManager.h"
#include "capture/photo/KXBlurredImageEvaluator.h"
#include "platform/foundation/Dispatch.h"

namespace kelvo {

BlurredImageVerifier::BlurredImageVerifier()
    : BlurredImageVerifier(UnifyConfigManager::sharedManager()->getConfigWithName<BlurVerifyConfig>(KXBlurVerifyConfig)) {}

BlurredImageVerifier::BlurredImageVerifier(const std::shared_ptr<const BlurVerifyConfig>& config) {
  // The values are copied: the settings object may change after this.
  if (config) settings_ = {config->blurVerifySwitch, config->blurThreshold, config->blurMaxFailedTime};
  // By default the counter is the daily marks manager; setFailureCounterForTesting replaces both
  // functions.
  counter_.read = [] { return DailyMarkManager::sharedManager()->getDailyBlurVerifyFailedTimes(); };
  counter_.store = [](std::int64_t times) { DailyMarkManager::sharedManager()->setDailyBlurVerifyFailedTimes(times); };
}

void BlurredImageVerifier::setFailureCounterForTesting(std::function<std::int64_t()> read,
                                                       std::function<void(std::int64_t)> store) {
  counter_ = {std::move(read), std::move(store)};
}

std::int64_t BlurredImageVerifier::judge(const Settings& settings, const Counter& counter, std::int64_t score) {
  const std::int64_t failures = counter.read();
  // Checked before the score: with 3 failures and a limit of 3, every photo passes unjudged and
  // the count is left alone. A limit of 0 means nothing is ever judged.
  if (failures >= settings.maxFailedTimes) return kVerdictNotJudged;
  // Strictly below: with a threshold of 100, a score of 99 is blurred and a score of 100 is clear.
  if (score < settings.threshold) {
    counter.store(failures + 1);
    return kVerdictBlurred;
  }
  // A clear photo sets the count back to 0, so only failures since the last clear photo add up
  // toward the limit.
  counter.store(0);
  return kVerdictClear;
}

std::int64_t BlurredImageVerifier::verifyBlurredImage(const std::shared_ptr<UIImage>& image, std::int64_t* score) {
  // Returning before scoring leaves `score` untouched and never reads the count.
  if (!settings_.on) return kVerdictOff;
  const std::int64_t measured = KXBlurredImageEvaluator::blurScoreOfImage(image);
  if (score != nullptr) *score = measured;
  return judge(settings_, counter_, measured);
}

void BlurredImageVerifier::verifyBlurredImageAsync(const std::shared_ptr<UIImage>& image, VerdictHandler completion) {
  if (!settings_.on) {
    dispatchMainAsync([completion = std::move(completion)] {
      // Posted even when off, so `completion` never runs inside this call.
      if (completion) completion(kVerdictOff, 0);
    });
    return;
  }
  // Only values travel: the verifier may be gone before the verdict is made.
  dispatchGlobalAsync([image, settings = settings_, counter = counter_, completion = std::move(completion)]() mutable {
    const std::int64_t score = KXBlurredImageEvaluator::blurScoreOfImage(image);
    dispatchMainAsync([settings, counter = std::move(counter), completion = std::move(completion), score] {
      // Judged here, on the main thread, with the count as it stands now, so
      // verdicts in flight together all count.
      const std::int64_t verdict = judge(settings, counter, score);
      if (completion) completion(verdict, score);
    });
  });
}

}  // namespace kelvo
