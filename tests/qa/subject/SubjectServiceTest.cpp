/*
 * Tests the shared subject catalogue read from a property list. The list has schools, grades and
 * courses, linked by school_grade and grade_course tables. getSubject finds a subject by course id
 * and then grade id, and it hands back the catalogue's own shared object. Name lists come back as
 * copies, while getSubjectsWithGrade returns a pointer into the catalogue, or null when the grade
 * is not in that school. makeForTesting builds a catalogue from any path, and a missing or
 * unreadable file gives an empty one.
 */
#include "qa/subject/SubjectService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "qa/subject/Subject.h"

namespace kelvo {
namespace {

TEST(SubjectService, FindsSubjectsOfTheBundledCatalogueByGradeAndCourseNumbers) {
  struct Row {
    const char* name;
    // The course comes before the grade here, the order getSubject takes them in.
    std::uint64_t course;
    std::uint64_t grade;
    const char* gradeName;
    const char* courseName;
  };
  // Grade ids run across levels: 1 is the primary level, 2 to 4 the second level and 5 to 7 the
  // last.
  const Row rows[] = {
      // The primary level is one grade.
      {"the one grade of the first level", 3, 1, "小学", "英语"},
      // Grades count on across levels.
      {"first grade of the second level", 4, 2, "初一", "物理"},
      {"last grade of the second level", 1, 4, "初三", "语文"},
      {"first grade of the last level", 2, 5, "高一", "数学"},
      {"last grade of the last level", 9, 7, "高三", "地理"},
  };
  auto service = SubjectService::getInstance();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto subject = service->getSubject(row.course, row.grade);
    ASSERT_NE(subject, nullptr);
    EXPECT_EQ(subject->gradeId, static_cast<std::int64_t>(row.grade));
    EXPECT_EQ(subject->courseId, static_cast<std::int64_t>(row.course));
    EXPECT_EQ(subject->gradeName, row.gradeName);
    EXPECT_EQ(subject->courseName, row.courseName);
  }
}

TEST(SubjectService, NumbersOutsideTheCatalogueFindNothing) {
  struct Row {
    const char* name;
    std::uint64_t course;
    std::uint64_t grade;
  };
  // Course 4 in grade 1 is past the three primary courses, and grade 8 is past the last grade, 7.
  const Row rows[] = {
      {"grade 0", 1, 0},
      {"course 0", 0, 1},
      {"grade past the last", 1, 8},
      {"course past the grade's courses", 4, 1},
      {"huge grade", 1, UINT64_MAX},
  };
  auto service = SubjectService::getInstance();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(service->getSubject(row.course, row.grade), nullptr);
  }
}

TEST(SubjectService, HandsOutTheCataloguesOwnSubjectEveryTime) {
  auto service = SubjectService::getInstance();
  auto first = service->getSubject(2, 3);
  auto second = service->getSubject(2, 3);
  ASSERT_NE(first, nullptr);
  // Two lookups give one object, so a change to it would be seen by every holder.
  EXPECT_EQ(first.get(), second.get());
  // Equality is by the ids alone.
  EXPECT_TRUE(first->isEqual(Subject(2, "other", 3, "names")));
  // Changing only the grade id makes the subjects unequal, even with the same names.
  EXPECT_FALSE(first->isEqual(Subject(2, first->courseName, 4, first->gradeName)));
}

TEST(SubjectService, NameListsAreFreshCopiesOfTheCatalogue) {
  auto service = SubjectService::getInstance();
  std::vector<std::string> schools = service->getSchools();
  EXPECT_EQ(schools, (std::vector<std::string>{"小学", "初中", "高中"}));
  // Clearing the returned copy leaves the catalogue's own list untouched.
  schools.clear();
  EXPECT_EQ(service->getSchools().size(), 3u);
  EXPECT_EQ(service->getGradesWithSchool("初中"), (std::vector<std::string>{"初一", "初二", "初三"}));
  EXPECT_TRUE(service->getGradesWithSchool("大学").empty());
}

TEST(SubjectService, SubjectsOfAGradeAreTheCataloguesOwn) {
  auto service = SubjectService::getInstance();
  const auto* subjects = service->getSubjectsWithGrade("高三", "高中");
  ASSERT_NE(subjects, nullptr);
  ASSERT_EQ(subjects->size(), 9u);
  // Position 3 of 高三 is course 4, the same object getSubject returns for grade 7.
  EXPECT_EQ((*subjects)[3].get(), service->getSubject(4, 7).get());
  // A grade given under the wrong school finds nothing, even though the grade exists.
  EXPECT_EQ(service->getSubjectsWithGrade("高三", "初中"), nullptr);
  EXPECT_EQ(service->getSubjectsWithGrade("高四", "高中"), nullptr);
}

TEST(SubjectService, MissingOrDamagedListGivesAnEmptyCatalogue) {
  const std::string damaged = Sandbox::documentsPath() + "/Damaged.plist";
  {
    std::FILE* file = std::fopen(damaged.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The file is cut off partway through a key, so it does not parse as a property list.
    std::fputs("<?xml version=\"1.0\"?><plist><dict><key>grades", file);
    std::fclose(file);
  }
  for (const std::string& path : {Sandbox::documentsPath() + "/Missing.plist", damaged}) {
    SCOPED_TRACE(path);
    auto service = SubjectService::makeForTesting(path);
    EXPECT_EQ(service->getSubject(1, 1), nullptr);
  }
}

TEST(SubjectService, ReadsIdsGivenAsNumericTexts) {
  const Value config = {
      {"schools", {{{"id", 1}, {"name", "甲"}}}},
      {"grades", {{{"id", 1}, {"name", "一"}}, {{"id", 2}, {"name", "二"}}}},
      {"courses", {{{"id", 1}, {"name", "语文"}}, {{"id", 2}, {"name", "数学"}}}},
      {"school_grade", {{"1", {"1", "2"}}}},
      {"grade_course", {{"1", {1}}, {"2", {"1", "2"}}}},
  };
  const std::string path = Sandbox::documentsPath() + "/Texts.plist";
  ASSERT_TRUE(PropertyList::writeFile(path, config).ok());
  auto service = SubjectService::makeForTesting(path);
  auto subject = service->getSubject(2, 2);
  ASSERT_NE(subject, nullptr);
  EXPECT_EQ(subject->gradeName, "二");
  EXPECT_EQ(subject->courseName, "数学");
  EXPECT_EQ(service->getSubject(2, 1), nullptr);
}

}  // namespace
}  // namespace kelvo
