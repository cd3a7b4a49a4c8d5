#include "qa/subject/SubjectInitialization.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "platform/foundation/PropertyList.h"
#include "qa/subject/Subject.h"
#include "qa/subject/SubjectCourse.h"
#include "qa/subject/SubjectGrade.h"
#include "qa/subject/SubjectSchool.h"

namespace kelvo {
namespace {

// The list's ids are numbers, or numeric texts (dictionary keys always are).
std::optional<std::int64_t> idOf(const Value& id) {
  if (id.is_number()) return NumberRange::integerInRange(id);
  if (id.is_string()) {
    const std::string& text = id.get_ref<const std::string&>();
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || errno != 0) return std::nullopt;
    return n;
  }
  return std::nullopt;
}

template <typename T>
std::shared_ptr<T> recordAt(const std::vector<std::shared_ptr<T>>& list, const Value& id) {
  const std::optional<std::int64_t> n = idOf(id);
  if (!n || *n < 1 || static_cast<std::uint64_t>(*n) > list.size()) return nullptr;
  return list[static_cast<std::size_t>(*n - 1)];
}

template <typename T>
std::vector<std::shared_ptr<T>> mapList(const Value& config, const char* name) {
  try {
    return JsonDeserializer::shareDeserializer()->deserialize(config, name).objectsAs<T>();
  } catch (const Exception& e) {
    KXLog("subject catalogue: mapping %s failed: %s", name, e.what());
    return {};
  }
}

}  // namespace

SubjectInitialization::SubjectInitialization()
    : SubjectInitialization(Bundle::mainBundle()->pathForResource(kConfigName, kConfigType)) {}

SubjectInitialization::SubjectInitialization(const std::string& path) {
  loadConfig(path);
  initConfig();
}

SubjectInitialization::~SubjectInitialization() = default;

void SubjectInitialization::loadConfig(const std::string& path) {
  if (path.empty()) {
    KXLog("subject catalogue: no %s.%s in the bundle", kConfigName, kConfigType);
    return;
  }
  Result<Value> read = PropertyList::readFile(path);
  if (!read.ok() || !read.value().is_object()) {
    KXLog("subject catalogue: %s is unreadable or not a dictionary", path.c_str());
    return;
  }
  config_ = std::move(read.value());
}

void SubjectInitialization::initConfig() {
  if (!config_.is_object()) return;
  SubjectCourse::registerClass();
  SubjectGrade::registerClass();
  SubjectSchool::registerClass();
  grades_ = mapList<SubjectGrade>(config_, "parseSubjectGrade");
  schools_ = mapList<SubjectSchool>(config_, "parseSubjectSchool");
  courses_ = mapList<SubjectCourse>(config_, "parseSubjectCourse");
  insertGradeIntoSchool();
  insertSubjectIntoGrade();
}

void SubjectInitialization::insertGradeIntoSchool() {
  auto table = config_.find(kSchoolGradeKey);
  if (table == config_.end() || !table->is_object()) return;
  for (const auto& [key, gradeIds] : table->items()) {
    std::shared_ptr<SubjectSchool> school = getSchoolById(Value(key));
    if (!school || !gradeIds.is_array()) continue;
    school->grades.clear();
    for (const Value& gradeId : gradeIds) {
      if (auto grade = getGradeById(gradeId)) school->grades.push_back(std::move(grade));
    }
  }
}

void SubjectInitialization::insertSubjectIntoGrade() {
  auto table = config_.find(kGradeCourseKey);
  if (table == config_.end() || !table->is_object()) return;
  for (const auto& [key, courseIds] : table->items()) {
    std::shared_ptr<SubjectGrade> grade = getGradeById(Value(key));
    if (!grade || !courseIds.is_array()) continue;
    grade->subjects.clear();
    for (const Value& courseId : courseIds) {
      if (auto course = getCourseId(courseId)) {
        grade->subjects.push_back(
            Subject::subjectWithCourseId(course->courseId, course->courseName, grade->gradeId, grade->gradeName));
      }
    }
  }
}

std::shared_ptr<SubjectSchool> SubjectInitialization::getSchoolById(const Value& id) const {
  return recordAt(schools_, id);
}

std::shared_ptr<SubjectGrade> SubjectInitialization::getGradeById(const Value& id) const {
  return recordAt(grades_, id);
}

std::shared_ptr<SubjectCourse> SubjectInitialization::getCourseId(const Value& id) const {
  return recordAt(courses_, id);
}

}  // namespace kelvo
