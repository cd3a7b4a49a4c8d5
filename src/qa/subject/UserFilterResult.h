// The question-list filter selection: reward only, unanswered only, the grade
// and course positions in the filter's lists and the subject pairs they
// stand for. A plain value copied freely; the subject manager keeps the
// saved one, the filter sheet a working copy. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class Subject;

struct UserFilterResult {
  bool isReward = false;
  bool isNoAnswer = false;
  // Position in the manager's grade list; 0 = all grades.
  std::int64_t gradeIndex = 0;
  // Position in the selected grade's course-name list; 0 = all courses.
  std::int64_t courseInedx = 0;
  // The catalogue's grade and course pairs of the selection; empty for no
  // restriction.
  std::vector<std::shared_ptr<Subject>> subjects;
};

}  // namespace kelvo
