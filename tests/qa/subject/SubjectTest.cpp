/*
 * Tests Subject's mapper ids and its equality. Once the class is registered, jsonGradeId and
 * jsonCourseId can be set by name through ClassRegistry. Numeric texts are accepted as ids. Names
 * come from the catalogue only once both ids are set, and a pair the catalogue does not know
 * leaves both names empty. Equality compares the ids alone.
 */
#include "qa/subject/Subject.h"

#include <gtest/gtest.h>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

TEST(Subject, MapperIdsTakeTheirNamesOnceBothAreSet) {
  Subject::registerClass();
  Subject subject;
  // Set by name, as the mapper does, with a numeric text for the grade.
  ClassRegistry::setValueForKey(subject, "jsonGradeId", Value("5"));
  EXPECT_EQ(subject.gradeId, 5);
  // The grade id is stored at once, but names wait until the course id is set too.
  EXPECT_EQ(subject.gradeName, "");
  ClassRegistry::setValueForKey(subject, "jsonCourseId", Value(4));
  EXPECT_EQ(subject.gradeName, "高一");
  EXPECT_EQ(subject.courseName, "物理");
}

TEST(Subject, APairTheCatalogueDoesNotKnowHasNoNames) {
  struct Row {
    const char* name;
    std::int64_t grade;
    std::int64_t course;
  };
  const Row rows[] = {
      {"course past the grade's courses", 1, 4},
      {"grade past the catalogue", 8, 1},
      {"negative grade", -1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starting with names already filled shows that an unknown pair clears them rather than
    // leaving the old ones.
    Subject subject(2, "数学", 2, "初一");
    subject.setJsonGradeId(row.grade);
    subject.setJsonCourseId(row.course);
    EXPECT_EQ(subject.gradeName, "");
    EXPECT_EQ(subject.courseName, "");
  }
}

TEST(Subject, EqualByIdsAlone) {
  EXPECT_TRUE(Subject(2, "数学", 3, "初二") == Subject(2, "x", 3, "y"));
  EXPECT_FALSE(Subject(2, "数学", 3, "初二") == Subject(3, "数学", 3, "初二"));
}

}  // namespace
}  // namespace kelvo
