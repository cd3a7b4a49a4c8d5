// Onlooker numbers on a manual clock: the start, the growth per server
// minute, the cap, the twelve-hour end, and the store written on entering
// the background and read back by the next launch.
#include "account/common/FakeNumberFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "foundation/util/CommonUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "qa/model/UserQuestion.h"

namespace kelvo {
namespace {

// A phone date on a minute boundary, so that short advances stay in the
// same server minute.
constexpr double kStartDate = 28333333.0 * 60;

std::shared_ptr<UserQuestion> questionWithId(std::optional<std::string> id) {
  auto question = std::make_shared<UserQuestion>();
  question->questionId = std::move(id);
  return question;
}

class FakeNumberFactoryOnManualClock : public ::testing::Test {
 protected:
  void advanceMinutes(double minutes) { RunLoop::main().advance(minutes * 60); }
  std::int64_t stored(const std::string& id, const char* key) const {
    return factory->questionOnlookersStorage().at(id).at(key).get<std::int64_t>();
  }

  std::shared_ptr<ManualClock> clock = installManualClock(kStartDate);
  std::shared_ptr<FakeNumberFactory> factory = FakeNumberFactory::shareFactory();
};

TEST_F(FakeNumberFactoryOnManualClock, NewRecordStartsAt20To39WithAMaximumOf200To299) {
  for (int i = 0; i < 60; ++i) {
    const std::string id = "q" + std::to_string(i);
    const std::int64_t number = factory->addRecordForQuestion(questionWithId(id));
    EXPECT_GE(number, 20);
    EXPECT_LE(number, 39);
    EXPECT_EQ(stored(id, FakeNumberFactory::kOnlookersKey), number);
    EXPECT_GE(stored(id, FakeNumberFactory::kMaxNumberKey), 200);
    EXPECT_LE(stored(id, FakeNumberFactory::kMaxNumberKey), 299);
    EXPECT_EQ(stored(id, FakeNumberFactory::kStartTimeKey), 28333333);
    EXPECT_EQ(stored(id, FakeNumberFactory::kTimestampKey), 28333333);
  }
}

TEST_F(FakeNumberFactoryOnManualClock, NumbersFollowTheServerClockNotThePhones) {
  CommonUtil::updateServerTimeDelta((kStartDate + 600) * 1000);
  factory->addRecordForQuestion(questionWithId("q"));
  EXPECT_EQ(stored("q", FakeNumberFactory::kStartTimeKey), 28333333 + 10);
}

TEST_F(FakeNumberFactoryOnManualClock, GrowsTwoToThreePerMinuteBetweenLooks) {
  auto question = questionWithId("q");
  const std::int64_t first = factory->addRecordForQuestion(question);
  advanceMinutes(0.5);
  EXPECT_EQ(factory->getOnlookerNumberForQuestion(question), first);
  advanceMinutes(10);
  const std::int64_t later = factory->getOnlookerNumberForQuestion(question);
  EXPECT_GE(later - first, 20);
  EXPECT_LE(later - first, 29);
  // Adding again answers the grown number instead of starting over.
  EXPECT_EQ(factory->addRecordForQuestion(question), later);
}

TEST_F(FakeNumberFactoryOnManualClock, RecordEndsTwelveHoursAfterItWasMade) {
  auto question = questionWithId("q");
  factory->addRecordForQuestion(question);
  const std::int64_t maximum = stored("q", FakeNumberFactory::kMaxNumberKey);
  advanceMinutes(720);
  // Twelve hours of growth reach any maximum: the number stops there.
  EXPECT_EQ(factory->getOnlookerNumberForQuestion(question), maximum);
  advanceMinutes(1);
  EXPECT_EQ(factory->getOnlookerNumberForQuestion(question), FakeNumberFactory::kExpired);
  EXPECT_FALSE(factory->questionOnlookersStorage().contains("q"));
  EXPECT_EQ(factory->getOnlookerNumberForQuestion(question), FakeNumberFactory::kNoRecord);
  const std::int64_t fresh = factory->addRecordForQuestion(question);
  EXPECT_GE(fresh, 20);
  EXPECT_LE(fresh, 39);
}

TEST_F(FakeNumberFactoryOnManualClock, QuestionsWithoutIdOrRecordGetMarkers) {
  for (const auto& question : {std::shared_ptr<UserQuestion>(), questionWithId(std::nullopt), questionWithId("")}) {
    EXPECT_EQ(factory->addRecordForQuestion(question), FakeNumberFactory::kNoRecord);
    EXPECT_EQ(factory->getOnlookerNumberForQuestion(question), FakeNumberFactory::kNoRecord);
    EXPECT_FALSE(factory->removeRecordForQuestion(question));
  }
  EXPECT_TRUE(factory->questionOnlookersStorage().empty());
  EXPECT_EQ(factory->getOnlookerNumberForQuestion(questionWithId("never")), FakeNumberFactory::kNoRecord);
}

TEST_F(FakeNumberFactoryOnManualClock, RemovingDropsOnlyThatRecord) {
  factory->addRecordForQuestion(questionWithId("a"));
  factory->addRecordForQuestion(questionWithId("b"));
  EXPECT_TRUE(factory->removeRecordForQuestion(questionWithId("a")));
  EXPECT_FALSE(factory->removeRecordForQuestion(questionWithId("a")));
  EXPECT_EQ(factory->getOnlookerNumberForQuestion(questionWithId("a")), FakeNumberFactory::kNoRecord);
  EXPECT_GE(factory->getOnlookerNumberForQuestion(questionWithId("b")), 20);
}

// Saves the onlooker numbers when the application enters the background, as
// the application's delegate does.
class SavingDelegate : public UIApplicationDelegate {
 public:
  void applicationDidEnterBackground(UIApplication&) override { FakeNumberFactory::shareFactory()->saveStorage(); }
};

TEST_F(FakeNumberFactoryOnManualClock, NumbersSavedOnEnteringTheBackgroundAreReadBackAtTheNextLaunch) {
  auto application = UIApplication::sharedApplication();
  auto delegate = std::make_shared<SavingDelegate>();
  application->setDelegate(delegate);
  application->launch(Value::object());
  const std::int64_t number = factory->addRecordForQuestion(questionWithId("q"));
  EXPECT_FALSE(Files::exists(FakeNumberFactory::storagePath()));

  application->simulateEnterBackground();

  ASSERT_TRUE(Files::exists(FakeNumberFactory::storagePath()));
  auto relaunched = FakeNumberFactory::makeForTesting();
  EXPECT_EQ(relaunched->questionOnlookersStorage(), factory->questionOnlookersStorage());
  EXPECT_EQ(relaunched->getOnlookerNumberForQuestion(questionWithId("q")), number);
  advanceMinutes(5);
  EXPECT_GE(relaunched->getOnlookerNumberForQuestion(questionWithId("q")), number + 10);
}

TEST_F(FakeNumberFactoryOnManualClock, StoredRecordThatIsNotADictionaryCountsAsNoRecord) {
  const Value records = {
      {"broken", 5},
      {"good",
       {{FakeNumberFactory::kTimestampKey, 28333333},
        {FakeNumberFactory::kStartTimeKey, 28333333},
        {FakeNumberFactory::kOnlookersKey, 31},
        {FakeNumberFactory::kMaxNumberKey, 250}}},
  };
  ASSERT_TRUE(PropertyList::writeFile(FakeNumberFactory::storagePath(), records).ok());
  auto loaded = FakeNumberFactory::makeForTesting();
  EXPECT_EQ(loaded->getOnlookerNumberForQuestion(questionWithId("broken")), FakeNumberFactory::kNoRecord);
  EXPECT_EQ(loaded->getOnlookerNumberForQuestion(questionWithId("good")), 31);
}

TEST_F(FakeNumberFactoryOnManualClock, DamagedStoreStartsEmptyAndIsReplacedByTheNextSave) {
  ASSERT_TRUE(Files::writeAtomically(FakeNumberFactory::storagePath(), std::string("bplist00\x01\x02")).ok());
  auto loaded = FakeNumberFactory::makeForTesting();
  EXPECT_TRUE(loaded->questionOnlookersStorage().empty());
  const std::int64_t number = loaded->addRecordForQuestion(questionWithId("q"));
  loaded->saveStorage();
  EXPECT_EQ(FakeNumberFactory::makeForTesting()->getOnlookerNumberForQuestion(questionWithId("q")), number);
}

}  // namespace
}  // namespace kelvo
