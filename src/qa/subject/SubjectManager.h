// The question-list filter's grade and course lists, the saved filter with
// the subjects and title it stands for, and the community screens' grade
// index and board id, all kept in user defaults ("FilterResult",
// "CommunityFilterResult", "CommunityBlockId"). Process-wide singleton
// (sharedManager); the lists are built once by initData. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qa/subject/UserFilterResult.h"

namespace kelvo {

class Subject;

class SubjectManager {
 public:
  using Subjects = std::vector<std::shared_ptr<Subject>>;

  static std::shared_ptr<SubjectManager> sharedManager();
  ~SubjectManager();

  // Builds the lists from the catalogue, then loads the saved selection and
  // the community values. Called once at start-up.
  void initData();
  void initSubjectsData();
  void initSelectedData();

  // "全部", then every grade of the catalogue in order: entry n (n >= 1) is
  // the grade with catalogue id n.
  const std::vector<std::string>& getGradeNames() const { return grades_; }
  // "全部", then the course names of grade entry `index`; "全部" alone for
  // an index outside the list.
  std::vector<std::string> getCourseNamesWithGradeIndex(std::int64_t index) const;

  const UserFilterResult& getFilterResult() const { return userFilterResult_; }
  // Takes the four choices of `result`, recomputes the subjects and writes
  // "FilterResult".
  void saveFilterResult(const UserFilterResult& result);
  void setGradeIndex(std::int64_t gradeIndex, std::int64_t courseIndex);
  // Selects the filter grade of a practice grade number (5 to 9), all courses.
  void setGradeIndexFromPratice(std::int64_t grade);
  // 1 for 5 and 6 (the primary grade); g - 5 otherwise.
  static std::int64_t getRealGradeIndex(std::int64_t grade);

  // "全部问题" for no restriction; "<grade>问题" for a grade; "<course>问题"
  // for a course in every grade; "<grade><course>" for both. A saved
  // position outside today's lists reads as 0.
  std::string getFilterTitle() const;
  bool isAllGrade() const { return userFilterResult_.gradeIndex == 0; }
  bool isAllCourse() const { return userFilterResult_.courseInedx == 0; }
  // The subjects of the saved selection (see UserFilterResult::subjects).
  Subjects getSubjectsSelected() const;

  std::int64_t getCommunitySelectedIndex() const { return communityFilterIndex_; }
  // Stores and writes "CommunityFilterResult" at once.
  void setCommunitySelectedIndex(std::int64_t index);
  std::int64_t getCommunityBlockId() const { return blockId_; }
  // Stores and writes "CommunityBlockId" at once.
  void setCommunityBlockId(std::int64_t blockId);

 private:
  SubjectManager();

  Subjects getSubjectsAllCourse(std::int64_t gradeIndex) const;
  Subjects getSubjecsNoAllCourse(std::int64_t gradeIndex, std::int64_t courseIndex) const;
  void addMatchSubjects(Subjects& into, const Subject& selected) const;
  // The subject at `courseIndex` - 1 of grade entry `gradeIndex`; null
  // outside the lists.
  std::shared_ptr<Subject> subjectAt(std::int64_t gradeIndex, std::int64_t courseIndex) const;
  // The saved positions, each 0 when outside today's lists.
  std::int64_t gradeIndexInLists() const;
  std::int64_t courseIndexInLists() const;
  void writeFilterResult() const;

  std::vector<std::string> grades_;
  std::vector<Subjects> subjects_;
  UserFilterResult userFilterResult_;
  std::int64_t communityFilterIndex_ = 0;
  std::int64_t blockId_ = 0;
};

}  // namespace kelvo
