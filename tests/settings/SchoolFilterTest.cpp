// The school chooser's rows and red ranges for a term.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/model/School.h"
#include "settings/screen/profile/SchoolFilter.h"

namespace kelvo {
namespace {

std::shared_ptr<School> school(const std::string& name, std::int64_t id) {
  auto s = std::make_shared<School>();
  s->schoolId = id;
  s->setSchoolName(name);
  return s;
}

TEST(SchoolFilter, RedRangesCountUtf16UnitsAndFoldLettersOnly) {
  struct Row {
    const char* name;
    const char* term;
    std::vector<NSRange> ranges;
  };
  const Row rows[] = {
      {"文澜中学", "中学", {NSMakeRange(2, 1), NSMakeRange(3, 1)}},
      // An emoji takes two units: what follows it is counted past them.
      {"A\U0001F600a学", "a学", {NSMakeRange(0, 1), NSMakeRange(3, 1), NSMakeRange(4, 1)}},
      {"\U0001F600x", "\U0001F600", {NSMakeRange(0, 2)}},
      // Full-width letters are other characters, not a case of the Latin ones.
      {"Ａa", "A", {NSMakeRange(1, 1)}},
      {"学军中学", "", {}},
      {"学军中学", "小", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SchoolFilter::highlightRanges(row.name, row.term), row.ranges);
  }
}

TEST(SchoolFilter, RowsKeepListOrderAndTheIdIsThatOfTheFirstListedNamesake) {
  const SchoolFilter::Schools list = {school("学军中学", 502), school("文澜中学", 501), school("学军中学", 507)};
  const auto rows = SchoolFilter::filter(list, "军");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->schoolId, 0);
  EXPECT_EQ(rows[0]->schoolName(), "军");
  EXPECT_EQ(rows[1], list[0]);
  EXPECT_EQ(rows[2], list[2]);
  EXPECT_EQ(SchoolFilter::idForName(rows, "学军中学"), 502);
  EXPECT_EQ(SchoolFilter::idForName(rows, "军"), 0) << "only the typed row has that name";
  EXPECT_EQ(SchoolFilter::reset(list, "").size(), 3u);
}

}  // namespace
}  // namespace kelvo
