// Builds the subject catalogue from the bundle list "SubjectConfig": reads
// the list whole, maps its flat lists of grades, school levels and courses,
// then links levels to grades and grades to one Subject per course. Made by
// the subject service for the one build and dropped after it; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace kelvo {

class SubjectCourse;
class SubjectGrade;
class SubjectSchool;

class SubjectInitialization {
 public:
  // The bundle resource read by default.
  static constexpr const char* kConfigName = "SubjectConfig";
  static constexpr const char* kConfigType = "plist";
  // The two linking tables: id to the ordered ids it holds.
  static constexpr const char* kSchoolGradeKey = "school_grade";
  static constexpr const char* kGradeCourseKey = "grade_course";

  // Reads and builds from the main bundle's list.
  SubjectInitialization();
  // Reads and builds from the list at `path`. A missing or unreadable list
  // gives an empty catalogue.
  explicit SubjectInitialization(const std::string& path);
  ~SubjectInitialization();

  const std::vector<std::shared_ptr<SubjectSchool>>& getSubjectSchools() const { return schools_; }

 private:
  void loadConfig(const std::string& path);
  void initConfig();
  void insertGradeIntoSchool();
  void insertSubjectIntoGrade();
  // The n-th record (1-based) of a flat list for an id object n (a number or
  // a numeric text); null when there is none.
  std::shared_ptr<SubjectSchool> getSchoolById(const Value& id) const;
  std::shared_ptr<SubjectGrade> getGradeById(const Value& id) const;
  std::shared_ptr<SubjectCourse> getCourseId(const Value& id) const;

  Value config_;
  std::vector<std::shared_ptr<SubjectSchool>> schools_;
  std::vector<std::shared_ptr<SubjectGrade>> grades_;
  std::vector<std::shared_ptr<SubjectCourse>> courses_;
};

}  // namespace kelvo
