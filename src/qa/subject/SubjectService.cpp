#include "qa/subject/SubjectService.h"

#include <utility>

#include "qa/subject/Subject.h"
#include "qa/subject/SubjectGrade.h"
#include "qa/subject/SubjectInitialization.h"
#include "qa/subject/SubjectSchool.h"

namespace kelvo {

std::shared_ptr<SubjectService> SubjectService::getInstance() {
  static const std::shared_ptr<SubjectService> instance(new SubjectService);
  return instance;
}

std::shared_ptr<SubjectService> SubjectService::makeForTesting(std::string configPath) {
  std::shared_ptr<SubjectService> service(new SubjectService);
  service->configPath_ = std::move(configPath);
  return service;
}

SubjectService::SubjectService() = default;
SubjectService::~SubjectService() = default;

void SubjectService::lazyInitSchools() {
  if (inited_) return;
  const SubjectInitialization loader =
      configPath_.empty() ? SubjectInitialization() : SubjectInitialization(configPath_);
  schools_ = loader.getSubjectSchools();
  inited_ = true;
}

std::shared_ptr<SubjectGrade> SubjectService::getGradeWithId(std::uint64_t gradeId) const {
  std::uint64_t total = 0;
  for (const auto& school : schools_) {
    const std::uint64_t count = school->grades.size();
    total += count;
    if (total >= gradeId) {
      // 1-based position inside this level; 0 only for grade id 0.
      const std::uint64_t position = gradeId - (total - count);
      if (position == 0) return nullptr;
      return school->grades[position - 1];
    }
  }
  return nullptr;
}

std::vector<std::string> SubjectService::getSchools() {
  lazyInitSchools();
  std::vector<std::string> names;
  for (const auto& school : schools_) names.push_back(school->schoolName);
  return names;
}

std::vector<std::string> SubjectService::getGradesWithSchool(const std::string& school) {
  lazyInitSchools();
  std::vector<std::string> names;
  if (auto found = getSchoolWithName(school)) {
    for (const auto& grade : found->grades) names.push_back(grade->gradeName);
  }
  return names;
}

const std::vector<std::shared_ptr<Subject>>* SubjectService::getSubjectsWithGrade(const std::string& grade,
                                                                                  const std::string& school) {
  lazyInitSchools();
  std::shared_ptr<SubjectSchool> found = getSchoolWithName(school);
  if (!found) return nullptr;
  std::shared_ptr<SubjectGrade> named = getGradeWithName(grade, *found);
  return named ? &named->subjects : nullptr;
}

std::shared_ptr<SubjectSchool> SubjectService::getSchoolWithName(const std::string& name) const {
  for (const auto& school : schools_) {
    if (school->schoolName == name) return school;
  }
  return nullptr;
}

std::shared_ptr<SubjectGrade> SubjectService::getGradeWithName(const std::string& name, const SubjectSchool& school) {
  for (const auto& grade : school.grades) {
    if (grade->gradeName == name) return grade;
  }
  return nullptr;
}

std::shared_ptr<Subject> SubjectService::getSubject(std::uint64_t courseId, std::uint64_t gradeId) {
  lazyInitSchools();
  std::shared_ptr<SubjectGrade> grade = getGradeWithId(gradeId);
  // A zero or too large course number finds nothing rather than failing.
  if (!grade || courseId == 0 || courseId > grade->subjects.size()) return nullptr;
  return grade->subjects[courseId - 1];
}

}  // namespace kelvo
