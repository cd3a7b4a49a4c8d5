// The subject catalogue: school levels, their grades and the courses taught
// in each, built once from the bundle on first use, and the lookup that turns
// a reply's course and grade numbers into the catalogue's shared Subject.
// Process-wide singleton (getInstance); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class Subject;
class SubjectGrade;
class SubjectSchool;

class SubjectService {
 public:
  // Created on first use; the catalogue is built by the first lookup.
  static std::shared_ptr<SubjectService> getInstance();
  ~SubjectService();

  // The school-level names in catalogue order; a new list each call.
  std::vector<std::string> getSchools();
  // The grade names of the first level named `school`, in order; empty when
  // no level has that name. A new list each call.
  std::vector<std::string> getGradesWithSchool(const std::string& school);
  // The catalogue's own subject list of the first grade named `grade` in the
  // first level named `school`; null when either is not found.
  const std::vector<std::shared_ptr<Subject>>* getSubjectsWithGrade(const std::string& grade,
                                                                    const std::string& school);

  // The catalogue's own Subject of course `courseId` (1-based position among
  // the grade's courses) in grade `gradeId` (1-based position over the
  // grades of all school levels, in level order). Null when either is 0 or
  // past the catalogue's end.
  std::shared_ptr<Subject> getSubject(std::uint64_t courseId, std::uint64_t gradeId);

  // A service of its own built from the list at `configPath`, so that a test
  // can build a catalogue other than the bundle's.
  static std::shared_ptr<SubjectService> makeForTesting(std::string configPath);

 private:
  SubjectService();

  void lazyInitSchools();
  std::shared_ptr<SubjectGrade> getGradeWithId(std::uint64_t gradeId) const;
  std::shared_ptr<SubjectSchool> getSchoolWithName(const std::string& name) const;
  static std::shared_ptr<SubjectGrade> getGradeWithName(const std::string& name, const SubjectSchool& school);

  // Empty for the bundle's list.
  std::string configPath_;
  bool inited_ = false;
  std::vector<std::shared_ptr<SubjectSchool>> schools_;
};

}  // namespace kelvo
