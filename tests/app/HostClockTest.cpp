#include "HostClock.h"

#include <gtest/gtest.h>

namespace kelvo::host {
namespace {

// Turns until the real clock has passed `seconds`.
void realPasses(double seconds) {
  const RealClock real;
  while (real.now() <= seconds) {
  }
}

// The phone's time is the real clock's, less what the host held: it starts
// on the real scale (timers already set keep their times), stands still
// while held, however long, and goes on from where it stood.
TEST(HostClock, StandsStillWhileHeldAndGoesOnFromWhereItStood) {
  const RealClock real;
  HostClock clock;
  const double realBefore = real.now();
  const double start = clock.now();
  EXPECT_GE(start, realBefore);
  EXPECT_LE(start, real.now());

  clock.hold();
  const double held = clock.now();
  realPasses(held);
  EXPECT_EQ(clock.now(), held);
  // Holds nest: an inner one's end lets nothing go.
  clock.hold();
  clock.letGo();
  realPasses(real.now());
  EXPECT_EQ(clock.now(), held);

  const double realAtLetGo = real.now();
  clock.letGo();
  const double after = clock.now();
  EXPECT_GE(after, held);
  EXPECT_LE(after, held + (real.now() - realAtLetGo));
  // A let-go with no hold changes nothing.
  clock.letGo();
  const double later = clock.now();
  EXPECT_GE(later, after);
  EXPECT_LE(later, held + (real.now() - realAtLetGo));
}

// A gesture's ceiling: the clock goes no further, however long the real
// time runs on; the time past it is dropped when it is raised or lifted,
// so the clock goes on from it; and it never takes the clock back.
TEST(HostClock, StopsAtItsCeilingAndGoesOnFromItWithoutCatchingUp) {
  const RealClock real;
  HostClock clock;
  const double start = clock.now();
  ASSERT_TRUE(clock.setCeiling(start + 0.01));
  realPasses(real.now() + 0.05);
  EXPECT_EQ(clock.now(), start + 0.01);

  clock.setCeiling(start + 0.02);
  const double raised = clock.now();
  EXPECT_GE(raised, start + 0.01);
  realPasses(real.now() + 0.05);
  EXPECT_EQ(clock.now(), start + 0.02);

  const double realAtLift = real.now();
  clock.liftCeiling();
  realPasses(real.now() + 0.01);
  const double after = clock.now();
  EXPECT_GT(after, start + 0.02);
  EXPECT_LE(after, start + 0.02 + (real.now() - realAtLift));

  clock.setCeiling(after - 1);
  EXPECT_GE(clock.now(), after);
}

}  // namespace
}  // namespace kelvo::host
