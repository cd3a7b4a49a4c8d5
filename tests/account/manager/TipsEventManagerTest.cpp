/*
 * Tests the store of seen tips events numbered 1 to 21: it loads a property list from the caches
 * folder on first use, keeps changes in memory and writes them together a quarter second after the
 * first change, or at once when the application goes to the background. A missing or damaged file
 * reads as nothing seen.
 */
#include "account/manager/TipsEventManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {

std::string eventsPath() { return Sandbox::cachesPath() + "/TipsEvent/events.plist"; }

// A missing or unreadable file gives a null Value, which differs from the empty object a full
// reset writes.
Value savedEvents() {
  auto stored = PropertyList::readFile(eventsPath());
  return stored.ok() ? *stored : Value();
}

TEST(TipsEventManager, AFreshInstallationHasSeenNoTip) {
  auto tips = TipsEventManager::sharedManager();
  EXPECT_FALSE(tips->existsTipsEvent(21));
  EXPECT_TRUE(tips->inited());
  EXPECT_TRUE(Files::isDirectory(Sandbox::cachesPath() + "/TipsEvent"));
}

TEST(TipsEventManager, EventsOutsideOneToTwentyOneAreProgrammingErrors) {
  auto tips = TipsEventManager::sharedManager();
  // Both ends just outside the range, plus a negative, must throw from every entry point.
  for (int event : {0, 22, -1}) {
    SCOPED_TRACE(event);
    try {
      tips->existsTipsEvent(event);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), "Invalid Event");
      EXPECT_EQ(e.reason(), "the event is out of boundary");
    }
    EXPECT_THROW(tips->saveTipsEvent(event), Exception);
    EXPECT_THROW(tips->resetTipsEvent(event), Exception);
  }
  EXPECT_FALSE(tips->saving());  // nothing was scheduled
}

TEST(TipsEventManager, ChangesWithinAQuarterSecondAreWrittenTogetherOnce) {
  installManualClock();
  auto tips = TipsEventManager::sharedManager();
  tips->saveTipsEvent(4);
  tips->saveTipsEvent(18);
  RunLoop::main().advance(0.1);
  // At 0.1 s the reset joins the save pending since 0 s without restarting its delay.
  tips->resetTipsEvent(4);
  EXPECT_TRUE(tips->saving());
  EXPECT_FALSE(Files::exists(eventsPath()));

  // 0.1 + 0.15 = 0.25 s from the first change, so the single write happens now; the reset event is
  // written as false rather than removed.
  RunLoop::main().advance(0.15);
  EXPECT_FALSE(tips->saving());
  EXPECT_EQ(savedEvents(), (Value{{"4", false}, {"18", true}}));
  EXPECT_FALSE(tips->existsTipsEvent(4));
  EXPECT_TRUE(tips->existsTipsEvent(18));

  // Resetting everything writes an empty object.
  tips->resetAllTipsEvents();
  RunLoop::main().advance(0.25);
  EXPECT_EQ(savedEvents(), Value::object());
}

// The application may be ended once it is in the background: what waits
// for its quarter second is written then, and only once.
TEST(TipsEventManager, AWaitingSaveIsWrittenWhenTheApplicationGoesToTheBackground) {
  installManualClock();
  auto tips = TipsEventManager::sharedManager();
  tips->saveTipsEvent(16);
  // The notification writes synchronously and leaves no save pending.
  NotificationCenter::defaultCenter()->post(UIApplicationDidEnterBackgroundNotification);
  EXPECT_FALSE(tips->saving());
  EXPECT_EQ(savedEvents(), (Value{{"16", true}}));

  // The delayed save finds nothing left to write.
  ASSERT_TRUE(Files::remove(eventsPath()).ok());
  // The delay from saveTipsEvent still runs out at 0.25 s, yet the removed file stays absent.
  RunLoop::main().advance(0.25);
  EXPECT_FALSE(Files::exists(eventsPath()));
}

TEST(TipsEventManager, EventsSavedByAnEarlierRunAreRead) {
  ASSERT_TRUE(PropertyList::writeFile(eventsPath(), Value{{"1", true}, {"2", false}, {"5", 1}}).ok());
  auto tips = TipsEventManager::sharedManager();
  EXPECT_TRUE(tips->existsTipsEvent(1));
  EXPECT_FALSE(tips->existsTipsEvent(2));
  // A stored 1 counts as seen, like true; an absent key is unseen.
  EXPECT_TRUE(tips->existsTipsEvent(5));
  EXPECT_FALSE(tips->existsTipsEvent(6));
}

TEST(TipsEventManager, ADamagedFileCountsAsNothingSeenAndIsReplacedByTheNextSave) {
  installManualClock();
  // A truncated property list that cannot be parsed.
  ASSERT_TRUE(Files::writeAtomically(eventsPath(), std::string("<plist><dict><key>1</key><tr")).ok());
  auto tips = TipsEventManager::sharedManager();
  EXPECT_FALSE(tips->existsTipsEvent(1));

  tips->saveTipsEvent(2);
  // The next save replaces the damaged file with only the new event.
  RunLoop::main().advance(TipsEventManager::kSaveDelaySeconds);
  EXPECT_EQ(savedEvents(), (Value{{"2", true}}));
}

}  // namespace
}  // namespace kelvo
