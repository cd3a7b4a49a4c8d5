#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// The file the shipped bundle identifier names.
std::string preferencesFile() { return Sandbox::preferencesPath() + "/com.morrant.kelvo.plist"; }

std::shared_ptr<UserDefaults> reopen() {
  UserDefaults::resetStandardUserDefaultsForTesting();
  return UserDefaults::standardUserDefaults();
}

// Each test starts from a fresh installation (no preferences, whatever an
// earlier test wrote or broke there), and the writes due at the end of its
// turn run with it.
class UserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(Sandbox::preferencesPath());
    UserDefaults::resetStandardUserDefaultsForTesting();
  }
  void TearDown() override { testing::settleMainQueue(0); }
};

TEST_F(UserDefaultsTest, EverySetIsOnDiskForTheNextProcess) {
  auto defaults = UserDefaults::standardUserDefaults();
  EXPECT_EQ(defaults->path(), preferencesFile());
  defaults->setString("小明", "name");
  defaults->setInteger(-9000000000, "big");
  defaults->setBool(true, "flag");
  defaults->setDouble(0.25, "ratio");
  defaults->setObject(Value::binary(Bytes{0, 9, 255}), "token");
  defaults->setObject(Value{{"grade", 7}, {"subjects", Value::array({"math", "art"})}}, "profile");
  defaults->setObject(PropertyList::makeDate(1700000000), "seen");
  defaults->setString("short-lived", "gone");
  defaults->removeObjectForKey("gone");
  defaults->setString("also short-lived", "gone too");
  defaults->setObject(Value(), "gone too");
  RunLoop::main().drain();  // the end of the turn
  UserDefaults::waitForWritesForTesting();

  // What a fresh process would find: the file alone, read from scratch.
  auto onDisk = PropertyList::readFile(preferencesFile());
  ASSERT_TRUE(onDisk.ok()) << onDisk.error().description;
  EXPECT_EQ(onDisk->size(), 7u);

  auto again = reopen();
  ASSERT_NE(again, defaults);
  EXPECT_EQ(again->stringForKey("name"), "小明");
  EXPECT_EQ(again->integerForKey("big"), -9000000000);
  EXPECT_TRUE(again->boolForKey("flag"));
  EXPECT_EQ(again->doubleForKey("ratio"), 0.25);
  EXPECT_EQ(again->dataForKey("token"), (Bytes{0, 9, 255}));
  EXPECT_EQ(again->dictionaryForKey("profile")["subjects"][1], "art");
  EXPECT_TRUE(PropertyList::isDate(again->objectForKey("seen")));
  EXPECT_FALSE(again->hasObjectForKey("gone"));
  EXPECT_FALSE(again->hasObjectForKey("gone too"));
  EXPECT_TRUE(again->synchronize());
}

TEST_F(UserDefaultsTest, TheSetsOfOneTurnReachTheFileTogetherWhenTheTurnEnds) {
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setString("first", "a");
  ASSERT_TRUE(defaults->writeNow());
  // Code that saves after each of its sets still writes once.
  for (int i = 0; i < 30; ++i) {
    defaults->setInteger(i, "n");
    EXPECT_TRUE(defaults->synchronize());
  }
  defaults->setString("second", "a");
  std::thread([defaults] { defaults->setBool(true, "from another thread"); }).join();

  // A process killed now loses this turn's sets, and only those.
  auto killedNow = PropertyList::readFile(preferencesFile());
  ASSERT_TRUE(killedNow.ok());
  EXPECT_EQ(*killedNow, (Value{{"a", "first"}}));

  RunLoop::main().drain();
  UserDefaults::waitForWritesForTesting();
  auto afterTheTurn = PropertyList::readFile(preferencesFile());
  ASSERT_TRUE(afterTheTurn.ok());
  EXPECT_EQ(*afterTheTurn, (Value{{"a", "second"}, {"n", 29}, {"from another thread", true}}));
  EXPECT_TRUE(defaults->synchronize());
}

// A set of what is stored already changes nothing; a value equal as a
// number but of another kind (an integer for a real, at any depth) is a
// change the file must show.
TEST_F(UserDefaultsTest, ANumberOfAnotherKindIsWrittenEvenWhenItIsEqual) {
  struct Row {
    const char* name;
    Value before;
    Value after;
  };
  const std::vector<Row> rows = {
      {"the same integer", Value(3), Value(3)},
      {"an integer for a real", Value(2.0), Value(2)},
      {"a real for an integer", Value(2), Value(2.0)},
      {"an integer for a real in a list", Value::array({1.0, "a"}), Value::array({1, "a"})},
      {"an integer for a real in a dictionary", Value{{"k", 1.0}, {"s", "a"}}, Value{{"k", 1}, {"s", "a"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(row.before, "n");
    ASSERT_TRUE(defaults->writeNow());
    defaults->setObject(row.after, "n");
    RunLoop::main().drain();
    const Value stored = reopen()->objectForKey("n");
    EXPECT_EQ(stored.dump(), row.after.dump());
  }
}

TEST_F(UserDefaultsTest, TypedGettersConvertLikeThePlatform) {
  struct Row {
    const char* name;
    Value stored;  // null: nothing stored
    std::optional<std::string> text;
    std::int64_t integer;
    bool flag;
    double real;
  };
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const Row rows[] = {
      {"absent", Value(), std::nullopt, 0, false, 0},
      {"digits", "12", "12", 12, true, 12},
      {"spaces, sign, trailing junk", "  -7abc", "  -7abc", -7, true, -7},
      {"YES", "YES", "YES", 0, true, 0},
      {"true", "true", "true", 0, true, 0},
      {"no", "no", "no", 0, false, 0},
      {"zero", "0", "0", 0, false, 0},
      {"leading zeros", "007", "007", 7, true, 7},
      {"decimal text", "3.9", "3.9", 3, true, 3.9},
      {"exponent text", "1e3", "1e3", 1, true, 1000},
      {"words", "abc", "abc", 0, false, 0},
      {"too many digits", "99999999999999999999", "99999999999999999999", kMax, true, 1e20},
      {"bool true", true, "1", 1, true, 1},
      {"bool false", false, "0", 0, false, 0},
      {"integer", -5, "-5", -5, true, -5},
      {"real", 2.75, "2.75", 2, true, 2.75},
      {"real printed in its shortest form", 0.1, "0.1", 0, true, 0.1},
      {"unsigned past int64", std::numeric_limits<std::uint64_t>::max(), "18446744073709551615", kMax,
       true, 18446744073709551615.0},
      {"dictionary", Value{{"a", 1}}, std::nullopt, 0, false, 0},
      {"array", Value::array({1}), std::nullopt, 0, false, 0},
      {"data", Value::binary(Bytes{'1'}), std::nullopt, 0, false, 0},
  };
  auto defaults = UserDefaults::standardUserDefaults();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    defaults->setObject(row.stored, "key");
    EXPECT_EQ(defaults->stringForKey("key"), row.text);
    EXPECT_EQ(defaults->integerForKey("key"), row.integer);
    EXPECT_EQ(defaults->boolForKey("key"), row.flag);
    EXPECT_DOUBLE_EQ(defaults->doubleForKey("key"), row.real);
  }
}

TEST_F(UserDefaultsTest, CollectionAndDataGettersAnswerOnlyForTheirOwnKind) {
  struct Row {
    const char* name;
    Value stored;
    bool dictionary;
    bool array;
    bool data;
  };
  const Row rows[] = {
      {"dictionary", Value{{"a", 1}}, true, false, false},
      {"empty dictionary", Value::object(), true, false, false},
      {"array", Value::array({1, 2}), false, true, false},
      {"data", Value::binary(Bytes{1}), false, false, true},
      {"date", PropertyList::makeDate(5), false, false, false},
      {"string", "{\"a\":1}", false, false, false},
  };
  auto defaults = UserDefaults::standardUserDefaults();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    defaults->setObject(row.stored, "key");
    EXPECT_EQ(!defaults->dictionaryForKey("key").is_null(), row.dictionary);
    EXPECT_EQ(!defaults->arrayForKey("key").is_null(), row.array);
    EXPECT_EQ(defaults->dataForKey("key").has_value(), row.data);
  }
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerButAreNeverWritten) {
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->registerDefaults(Value{{"volume", 5}, {"theme", "light"}});
  defaults->registerDefaults(Value{{"volume", 8}});
  defaults->setString("dark", "theme");

  EXPECT_EQ(defaults->integerForKey("volume"), 8);
  EXPECT_FALSE(defaults->hasObjectForKey("volume"));
  EXPECT_EQ(defaults->stringForKey("theme"), "dark");
  EXPECT_EQ(defaults->dictionaryRepresentation(), (Value{{"volume", 8}, {"theme", "dark"}}));

  defaults->removeObjectForKey("theme");
  EXPECT_EQ(defaults->stringForKey("theme"), "light");

  auto again = reopen();
  EXPECT_TRUE(again->objectForKey("volume").is_null());
  EXPECT_TRUE(again->objectForKey("theme").is_null());
  EXPECT_THROW(again->registerDefaults(Value::array()), Exception);
}

TEST_F(UserDefaultsTest, ADamagedFileIsReportedAndKeptAside) {
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setString("precious", "answer");
  defaults->setInteger(3, "count");
  ASSERT_TRUE(defaults->writeNow());
  auto whole = Files::read(preferencesFile());
  ASSERT_TRUE(whole.ok());
  // A write cut short by a crash of some other writer.
  const Bytes truncated(whole->begin(), whole->begin() + whole->size() / 2);
  ASSERT_TRUE(Files::writeAtomically(preferencesFile(), truncated).ok());

  ::testing::internal::CaptureStderr();
  auto reopened = reopen();
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find(preferencesFile()), std::string::npos) << report;
  EXPECT_TRUE(reopened->dictionaryRepresentation().empty());

  reopened->setString("fresh", "after");
  EXPECT_EQ(*Files::read(preferencesFile() + ".corrupt"), truncated);
  EXPECT_EQ(reopen()->stringForKey("after"), "fresh");
}

TEST_F(UserDefaultsTest, AValueWithoutAPropertyListFormIsRefusedWithALogLineAndChangesNothing) {
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setString("kept", "key");
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(defaults->setObject(Value{{"list", Value::array({1, nullptr})}}, "key"));
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("key"), std::string::npos) << report;
  EXPECT_EQ(defaults->stringForKey("key"), "kept");
  EXPECT_EQ(reopen()->stringForKey("key"), "kept");
  // Refusing one value leaves the rest writable.
  reopen()->setString("next", "other");
  EXPECT_EQ(reopen()->stringForKey("other"), "next");
}

TEST_F(UserDefaultsTest, FilesHoldingAnyDateTheyCanBeReadWithStayWritable) {
  struct Row {
    const char* name;
    PropertyList::Format format;
    double seconds;
    bool kept;  // false: the XML file cannot hold it, so it is dropped
  };
  const Row rows[] = {
      {"xml, 2100", PropertyList::Format::Xml, 4102444800.0, true},
      {"binary, 1800", PropertyList::Format::Binary, -5364662400.0, true},
      {"binary, the year 33658", PropertyList::Format::Binary, 1e12, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Value stored{{"expiry", PropertyList::makeDate(row.seconds)}, {"name", "小明"}};
    ASSERT_TRUE(PropertyList::writeFile(preferencesFile(), stored, row.format).ok());
    ::testing::internal::CaptureStderr();
    auto defaults = reopen();
    defaults->setInteger(7, "launches");
    const std::string report = ::testing::internal::GetCapturedStderr();

    auto relaunched = reopen();
    EXPECT_EQ(relaunched->integerForKey("launches"), 7);
    EXPECT_EQ(relaunched->stringForKey("name"), "小明");
    if (row.kept) {
      EXPECT_EQ(PropertyList::dateSeconds(relaunched->objectForKey("expiry")), row.seconds);
    } else {
      EXPECT_TRUE(relaunched->objectForKey("expiry").is_null());
      EXPECT_NE(report.find("dropping expiry"), std::string::npos) << report;
    }
  }
}

TEST_F(UserDefaultsTest, LeftoversOfInterruptedWritesGoOnTheNextLaunch) {
  UserDefaults::standardUserDefaults()->setString("v", "k");
  const std::string leftover = preferencesFile() + ".tmp-q1W2e3";
  ASSERT_TRUE(Files::writeAtomically(leftover, std::string("<?xml half")).ok());
  EXPECT_EQ(reopen()->stringForKey("k"), "v");
  EXPECT_FALSE(Files::exists(leftover));
}

TEST_F(UserDefaultsTest, AFailedWriteIsKeptAndSynchronizeRetriesIt) {
  auto defaults = UserDefaults::standardUserDefaults();
  // A folder where the file belongs makes the rename fail.
  ASSERT_TRUE(Files::createDirectory(preferencesFile()).ok());
  ::testing::internal::CaptureStderr();
  defaults->setString("v", "k");
  EXPECT_FALSE(defaults->writeNow());
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("cannot write"), std::string::npos) << report;
  EXPECT_EQ(defaults->stringForKey("k"), "v");

  ASSERT_TRUE(Files::remove(preferencesFile()).ok());
  EXPECT_TRUE(defaults->writeNow());
  EXPECT_EQ(reopen()->stringForKey("k"), "v");
}

// The turn's write happens on the writer thread; when it fails, what it
// held waits for the next synchronize, and a newer turn's bytes win.
TEST_F(UserDefaultsTest, AWriteThatFailedOnTheWriterThreadIsRetriedBySynchronize) {
  auto defaults = UserDefaults::standardUserDefaults();
  ASSERT_TRUE(Files::createDirectory(preferencesFile()).ok());
  ::testing::internal::CaptureStderr();
  defaults->setString("v", "k");
  RunLoop::main().drain();
  UserDefaults::waitForWritesForTesting();
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("cannot write"), std::string::npos) << report;

  ASSERT_TRUE(Files::remove(preferencesFile()).ok());
  EXPECT_TRUE(defaults->synchronize());
  RunLoop::main().drain();
  UserDefaults::waitForWritesForTesting();
  auto onDisk = PropertyList::readFile(preferencesFile());
  ASSERT_TRUE(onDisk.ok()) << onDisk.error().description;
  EXPECT_EQ(*onDisk, (Value{{"k", "v"}}));

  // Handed off, then overtaken by writeNow: the file ends with the newest.
  defaults->setString("w", "k");
  RunLoop::main().drain();
  defaults->setString("x", "k");
  ASSERT_TRUE(defaults->writeNow());
  UserDefaults::waitForWritesForTesting();
  EXPECT_EQ(*PropertyList::readFile(preferencesFile()), (Value{{"k", "x"}}));
}

TEST_F(UserDefaultsTest, ChangesFromManyThreadsAllReachTheFile) {
  auto defaults = UserDefaults::standardUserDefaults();
  constexpr int kThreads = 4;
  constexpr int kKeysEach = 20;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([defaults, t] {
      for (int i = 0; i < kKeysEach; ++i) {
        defaults->setInteger(i, "t" + std::to_string(t) + "-" + std::to_string(i));
        (void)defaults->integerForKey("t0-0");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  auto again = reopen();
  EXPECT_EQ(again->dictionaryRepresentation().size(), std::size_t{kThreads * kKeysEach});
  EXPECT_EQ(again->integerForKey("t3-19"), 19);
}

}  // namespace
}  // namespace kelvo
