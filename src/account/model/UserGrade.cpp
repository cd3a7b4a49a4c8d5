#include "account/model/UserGrade.h"

#include <mutex>
#include <string>
#include <utility>

#include "foundation/log/KXLog.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/ValueConversion.h"

namespace kelvo {
namespace {

struct GradeTable {
  bool loaded = false;
  Value entries = Value::array();
  std::shared_ptr<Bundle> bundle;  // null: the main bundle
};

// Class-wide state; main thread only.
GradeTable& gradeTable() {
  static GradeTable table;
  return table;
}

}  // namespace

void UserGrade::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<UserGrade>("UserGrade")
        .property("isMaxLevel", &UserGrade::isMaxLevel)
        .property("level", &UserGrade::level, &UserGrade::setLevel)
        .property("maxExp", &UserGrade::maxExp)
        .property("currentExp", &UserGrade::currentExp);
  });
}

void UserGrade::setLevel(std::int64_t level) {
  level_ = level;
  setCurrentGradeConfig();
}

void UserGrade::setCurrentGradeConfig() {
  lazyInitialization();
  const Value& entries = gradeTable().entries;
  const auto count = static_cast<std::int64_t>(entries.size());
  // Levels count from 1; a level below that (or an empty table) has no
  // entry, so it is held at 0 with no span rather than reading before the
  // table's start.
  if (level_ < 1) level_ = 0;
  isMaxLevel = level_ >= count;
  if (isMaxLevel) level_ = count;
  maxExp = level_ >= 1 ? ValueConversion::integerFromValue(entries[static_cast<std::size_t>(level_ - 1)]) : 0;
}

void UserGrade::lazyInitialization() {
  if (!gradeTable().loaded) loadUserGradeConfig();
}

void UserGrade::loadUserGradeConfig() {
  GradeTable& table = gradeTable();
  table.loaded = true;
  table.entries = Value::array();
  const auto bundle = table.bundle ? table.bundle : Bundle::mainBundle();
  const std::string path = bundle->pathForResource("UserGradeConfig", "plist");
  if (path.empty()) {
    KXLog("UserGrade: no UserGradeConfig.plist in the bundle; every level counts as the highest");
    return;
  }
  auto list = PropertyList::readFile(path);
  if (!list.ok() || !list->is_array()) {
    KXLog("UserGrade: %s is not a list of experience spans; every level counts as the highest", path.c_str());
    return;
  }
  table.entries = std::move(*list);
}

void UserGrade::setBundleForTesting(std::shared_ptr<Bundle> bundle) {
  GradeTable& table = gradeTable();
  table.bundle = std::move(bundle);
  table.loaded = false;
  table.entries = Value::array();
}

}  // namespace kelvo
