#include "qa/subject/SubjectManager.h"

#include <cstdint>
#include <limits>

#include "account/banner/CommunityBlockTypeManager.h"
#include "account/manager/UserDefaultKeys.h"
#include "community/model/CommunityBlock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "platform/foundation/UserDefaults.h"
#include "qa/subject/Subject.h"
#include "qa/subject/SubjectService.h"

namespace kelvo {
namespace {

constexpr const char* kAll = "全部";
constexpr const char* kIsRewardKey = "kIsReward";
constexpr const char* kIsNoAnswerKey = "IsNoAnswer";
constexpr const char* kGradeIndexKey = "GradeIndex";
constexpr const char* kCourseIndexKey = "CourseInedx";
// The grade whose courses stand for "all grades".
constexpr const char* kAllGradesGrade = "高三";
constexpr const char* kAllGradesSchool = "高中";

bool flagIn(const Value& dictionary, const char* key) {
  auto found = dictionary.find(key);
  if (found == dictionary.end()) return false;
  if (found->is_boolean()) return found->get<bool>();
  if (found->is_number()) return found->get<double>() != 0;
  return false;
}

// Stored as 32-bit integers.
std::int64_t indexIn(const Value& dictionary, const char* key) {
  auto found = dictionary.find(key);
  if (found == dictionary.end()) return 0;
  const auto number = NumberRange::integerInRange(*found);
  // One past the 32-bit range reads as none, like a missing one.
  const bool fits = number && *number >= std::numeric_limits<std::int32_t>::min() &&
                    *number <= std::numeric_limits<std::int32_t>::max();
  return fits ? *number : 0;
}

}  // namespace

std::shared_ptr<SubjectManager> SubjectManager::sharedManager() {
  static const std::shared_ptr<SubjectManager> instance(new SubjectManager);
  return instance;
}

SubjectManager::SubjectManager() = default;
SubjectManager::~SubjectManager() = default;

void SubjectManager::initData() {
  initSubjectsData();
  initSelectedData();
}

void SubjectManager::initSubjectsData() {
  auto catalogue = SubjectService::getInstance();
  grades_ = {kAll};
  subjects_.clear();
  const Subjects* all = catalogue->getSubjectsWithGrade(kAllGradesGrade, kAllGradesSchool);
  subjects_.push_back(all ? *all : Subjects());
  for (const std::string& school : catalogue->getSchools()) {
    for (const std::string& grade : catalogue->getGradesWithSchool(school)) {
      grades_.push_back(grade);
      const Subjects* list = catalogue->getSubjectsWithGrade(grade, school);
      subjects_.push_back(list ? *list : Subjects());
    }
  }
}

void SubjectManager::initSelectedData() {
  auto defaults = UserDefaults::standardUserDefaults();
  const Value saved = defaults->dictionaryForKey(UserDefaultKeys::kFilterResult);
  UserFilterResult result;
  if (saved.is_object()) {
    result.isReward = flagIn(saved, kIsRewardKey);
    result.isNoAnswer = flagIn(saved, kIsNoAnswerKey);
    result.gradeIndex = indexIn(saved, kGradeIndexKey);
    result.courseInedx = indexIn(saved, kCourseIndexKey);
  }
  userFilterResult_ = result;
  userFilterResult_.subjects = getSubjectsSelected();
  communityFilterIndex_ = defaults->integerForKey(UserDefaultKeys::kCommunityFilterResult);
  if (defaults->hasObjectForKey(UserDefaultKeys::kCommunityBlockId)) {
    blockId_ = defaults->integerForKey(UserDefaultKeys::kCommunityBlockId);
  } else {
    const auto& blocks = CommunityBlockTypeManager::getInstance()->getCommunityBlocks();
    blockId_ = blocks.empty() || !blocks.front() ? 0 : blocks.front()->blockId;
  }
}

std::vector<std::string> SubjectManager::getCourseNamesWithGradeIndex(std::int64_t index) const {
  std::vector<std::string> names = {kAll};
  if (index < 0 || static_cast<std::size_t>(index) >= subjects_.size()) return names;
  for (const auto& subject : subjects_[static_cast<std::size_t>(index)]) names.push_back(subject->courseName);
  return names;
}

void SubjectManager::saveFilterResult(const UserFilterResult& result) {
  userFilterResult_.gradeIndex = result.gradeIndex;
  userFilterResult_.courseInedx = result.courseInedx;
  userFilterResult_.isReward = result.isReward;
  userFilterResult_.isNoAnswer = result.isNoAnswer;
  userFilterResult_.subjects = getSubjectsSelected();
  writeFilterResult();
}

void SubjectManager::setGradeIndex(std::int64_t gradeIndex, std::int64_t courseIndex) {
  UserFilterResult result = userFilterResult_;
  result.gradeIndex = gradeIndex;
  result.courseInedx = courseIndex;
  saveFilterResult(result);
}

void SubjectManager::setGradeIndexFromPratice(std::int64_t grade) { setGradeIndex(getRealGradeIndex(grade), 0); }

std::int64_t SubjectManager::getRealGradeIndex(std::int64_t grade) { return grade == 5 ? 1 : grade - 5; }

std::string SubjectManager::getFilterTitle() const {
  const std::int64_t g = gradeIndexInLists();
  const std::int64_t k = courseIndexInLists();
  if (k == 0) return grades_.empty() ? std::string(kAll) + "问题" : grades_[static_cast<std::size_t>(g)] + "问题";
  auto subject = subjectAt(g, k);
  if (g == 0) return subject->courseName + "问题";
  return subject->gradeName + subject->courseName;
}

SubjectManager::Subjects SubjectManager::getSubjectsSelected() const {
  const std::int64_t g = gradeIndexInLists();
  const std::int64_t k = courseIndexInLists();
  if (k == 0) return getSubjectsAllCourse(g);
  return getSubjecsNoAllCourse(g, k);
}

SubjectManager::Subjects SubjectManager::getSubjectsAllCourse(std::int64_t gradeIndex) const {
  if (gradeIndex <= 0 || static_cast<std::size_t>(gradeIndex) >= subjects_.size()) return {};
  return subjects_[static_cast<std::size_t>(gradeIndex)];
}

SubjectManager::Subjects SubjectManager::getSubjecsNoAllCourse(std::int64_t gradeIndex, std::int64_t courseIndex) const {
  auto selected = subjectAt(gradeIndex, courseIndex);
  if (!selected) return {};
  if (gradeIndex >= 1) return {selected};
  Subjects matching;
  addMatchSubjects(matching, *selected);
  return matching;
}

void SubjectManager::addMatchSubjects(Subjects& into, const Subject& selected) const {
  for (std::size_t i = 1; i < subjects_.size(); ++i) {
    for (const auto& subject : subjects_[i]) {
      if (subject->courseName == selected.courseName) {
        into.push_back(subject);
        break;
      }
    }
  }
}

std::shared_ptr<Subject> SubjectManager::subjectAt(std::int64_t gradeIndex, std::int64_t courseIndex) const {
  if (gradeIndex < 0 || static_cast<std::size_t>(gradeIndex) >= subjects_.size() || courseIndex < 1) return nullptr;
  const Subjects& list = subjects_[static_cast<std::size_t>(gradeIndex)];
  if (static_cast<std::size_t>(courseIndex) > list.size()) return nullptr;
  return list[static_cast<std::size_t>(courseIndex - 1)];
}

std::int64_t SubjectManager::gradeIndexInLists() const {
  const std::int64_t g = userFilterResult_.gradeIndex;
  return g < 0 || static_cast<std::size_t>(g) >= grades_.size() ? 0 : g;
}

std::int64_t SubjectManager::courseIndexInLists() const {
  const std::int64_t k = userFilterResult_.courseInedx;
  // A course outside the grade's list, or of a grade outside the lists,
  // reads as all courses.
  if (userFilterResult_.gradeIndex != gradeIndexInLists()) return 0;
  return subjectAt(gradeIndexInLists(), k) ? k : 0;
}

void SubjectManager::writeFilterResult() const {
  UserDefaults::standardUserDefaults()->setObject(Value{{kIsRewardKey, userFilterResult_.isReward},
                                                        {kIsNoAnswerKey, userFilterResult_.isNoAnswer},
                                                        {kGradeIndexKey, userFilterResult_.gradeIndex},
                                                        {kCourseIndexKey, userFilterResult_.courseInedx}},
                                                  UserDefaultKeys::kFilterResult);
}

void SubjectManager::setCommunitySelectedIndex(std::int64_t index) {
  communityFilterIndex_ = index;
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setInteger(index, UserDefaultKeys::kCommunityFilterResult);
  defaults->synchronize();
}

void SubjectManager::setCommunityBlockId(std::int64_t blockId) {
  blockId_ = blockId;
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setInteger(blockId, UserDefaultKeys::kCommunityBlockId);
  defaults->synchronize();
}

}  // namespace kelvo
