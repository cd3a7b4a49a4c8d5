#include "qa/subject/SubjectService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "qa/subject/Subject.h"

namespace kelvo {
namespace {

TEST(SubjectService, FindsSubjectsOfTheBundledCatalogueByGradeAndCourseNumbers) {
  struct Row {
    const char* name;
    std::uint64_t course;
    std::uint64_t grade;
    const char* gradeName;
    const char* courseName;
  };
  const Row rows[] = {
      {"first grade of the first level", 1, 1, "一年级", "语文"},
      {"last grade of the first level", 3, 6, "六年级", "英语"},
      // Grades count on across levels: the first level has six.
      {"first grade of the second level", 4, 7, "初一", "物理"},
      {"last grade of the last level", 9, 12, "高三", "地理"},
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
  const Row rows[] = {
      {"grade 0", 1, 0},
      {"course 0", 0, 1},
      {"grade past the last", 1, 13},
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
  auto first = service->getSubject(2, 8);
  auto second = service->getSubject(2, 8);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first.get(), second.get());
  // Equality is by the ids alone.
  EXPECT_TRUE(first->isEqual(Subject(2, "other", 8, "names")));
  EXPECT_FALSE(first->isEqual(Subject(2, first->courseName, 9, first->gradeName)));
}

TEST(SubjectService, MissingOrDamagedListGivesAnEmptyCatalogue) {
  const std::string damaged = Sandbox::documentsPath() + "/Damaged.plist";
  {
    std::FILE* file = std::fopen(damaged.c_str(), "wb");
    ASSERT_NE(file, nullptr);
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
