// The launch's warm-up runs on another thread beside the main thread's own
// launch, which does not wait for it: whichever reaches a slow first use
// first does it, and both end up with the same shared result.
#include "shell/app/LaunchWarmUp.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "foundation/json/JsonDeserializer.h"
#include "foundation/util/KXDateUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchTesting.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CGFont.h"

namespace kelvo {
namespace {

TEST(LaunchWarmUp, TheMainThreadAndTheWarmUpMeetOnTheSameResults) {
  startLaunchWarmUp();
  // At once, as the launch goes on without waiting.
  const std::optional<double> today = KXDateUtil::getTodayDate();
  const auto deserializer = JsonDeserializer::shareDeserializer();
  const auto font = CGFont::systemFont();
  ASSERT_TRUE(RunLoop::main().runUntil([] { return globalQueueBusyCountForTesting() == 0; }, 30));

  EXPECT_EQ(JsonDeserializer::shareDeserializer(), deserializer);
  EXPECT_EQ(CGFont::systemFont(), font);
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(today.has_value());
  // The start of the day, whichever thread made the formatter.
  const double now = currentDate();
  EXPECT_LE(*today, now);
  EXPECT_GT(*today, now - 2 * 86400);
  EXPECT_EQ(static_cast<long long>(*today) % 60, 0);
}

}  // namespace
}  // namespace kelvo
