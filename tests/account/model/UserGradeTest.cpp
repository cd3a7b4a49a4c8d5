#include "account/model/UserGrade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

// A bundle folder in the sandbox holding `table` as UserGradeConfig.plist,
// and the grade reading from it.
void useGradeTable(const Value& table) {
  const std::string root = Sandbox::tmpPath() + "/grade-bundle";
  ASSERT_TRUE(PropertyList::writeFile(root + "/UserGradeConfig.plist", table).ok());
  UserGrade::setBundleForTesting(std::make_shared<Bundle>(root));
}

void useGradeTableBytes(const std::string& bytes) {
  const std::string root = Sandbox::tmpPath() + "/grade-bundle";
  ASSERT_TRUE(Files::writeAtomically(root + "/UserGradeConfig.plist", bytes).ok());
  UserGrade::setBundleForTesting(std::make_shared<Bundle>(root));
}

struct Expected {
  std::int64_t level;
  bool isMaxLevel;
  std::int64_t maxExp;
};

void expectGrade(std::int64_t level, Expected expected) {
  UserGrade grade;
  grade.setLevel(level);
  EXPECT_EQ(grade.level(), expected.level);
  EXPECT_EQ(grade.isMaxLevel, expected.isMaxLevel);
  EXPECT_EQ(grade.maxExp, expected.maxExp);
}

const Value kTenLevels = Value::array({10, 25, 45, 70, 100, 140, 190, 250, 320, 400});

TEST(UserGrade, LevelsTakeTheirSpanAndTheTopLevelIsTheTablesLast) {
  useGradeTable(kTenLevels);
  struct Row {
    const char* name;
    std::int64_t level;
    Expected expected;
  };
  const Row rows[] = {
      {"first level", 1, {1, false, 10}},
      {"a middle level", 3, {3, false, 45}},
      {"the last level", 10, {10, true, 400}},
      {"above the table is lowered to its last", 15, {10, true, 400}},
      // Below the first level there is no span: held at 0 rather than
      // reading before the table.
      {"no level", 0, {0, false, 0}},
      {"a negative level", -3, {0, false, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    expectGrade(row.level, row.expected);
  }
}

TEST(UserGrade, WithoutAUsableTableEveryLevelIsTheHighestWithNoSpan) {
  struct Row {
    const char* name;
    const char* bytes;  // nullptr: no file at all
  };
  const Row rows[] = {
      {"missing file", nullptr},
      {"empty table", "<plist version=\"1.0\"><array/></plist>"},
      {"a dictionary, not a list", "<plist version=\"1.0\"><dict><key>1</key><integer>10</integer></dict></plist>"},
      {"truncated file", "<plist version=\"1.0\"><array><integer>10</integer><integ"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.bytes) {
      useGradeTableBytes(row.bytes);
    } else {
      UserGrade::setBundleForTesting(std::make_shared<Bundle>(Sandbox::tmpPath() + "/no-bundle"));
    }
    expectGrade(5, {0, true, 0});
    expectGrade(-1, {0, true, 0});
  }
}

TEST(UserGrade, HolesInTheTableSpanNothingAndNumericTextCounts) {
  useGradeTable(Value::array({100, "250", Value::object({{"exp", 300}}), "abc", 3.7, " 42 points"}));
  struct Row {
    const char* name;
    std::int64_t level;
    Expected expected;
  };
  const Row rows[] = {
      {"a number", 1, {1, false, 100}},
      {"numeric text", 2, {2, false, 250}},
      {"a dictionary is a hole", 3, {3, false, 0}},
      {"non-numeric text is a hole", 4, {4, false, 0}},
      {"a real is cut to its whole part", 5, {5, false, 3}},
      {"text read up to its first non-digit", 6, {6, true, 42}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    expectGrade(row.level, row.expected);
  }
}

TEST(UserGrade, TheTableIsReadOncePerProcess) {
  useGradeTable(kTenLevels);
  expectGrade(2, {2, false, 25});

  // A changed file is not read again.
  const std::string root = Sandbox::tmpPath() + "/grade-bundle";
  ASSERT_TRUE(PropertyList::writeFile(root + "/UserGradeConfig.plist", Value::array({1, 2})).ok());
  expectGrade(2, {2, false, 25});
  expectGrade(12, {10, true, 400});
}

TEST(UserGrade, TheBundledTableCoversTheFirstLevels) {
  UserGrade grade;
  grade.setLevel(1);
  EXPECT_FALSE(grade.isMaxLevel);
  EXPECT_GT(grade.maxExp, 0);
  grade.setLevel(1000);
  EXPECT_TRUE(grade.isMaxLevel);
  EXPECT_GT(grade.level(), 1);
  EXPECT_GT(grade.maxExp, 0);
}

}  // namespace
}  // namespace kelvo
