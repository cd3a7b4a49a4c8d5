#include "daily/PracticeDayCountManager.h"

#include <utility>

#include "foundation/log/KXLog.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {

std::string PracticeDayCountManager::filePath() { return Sandbox::documentsPath() + "/" + kFileName; }

PracticeDayCountManager::PracticeDayCountManager() : userPracticeInfos_(std::make_unique<Value>(Value::object())) {
  const std::string path = filePath();
  if (!Files::exists(path)) return;
  auto stored = PropertyList::readFile(path);
  if (stored.ok() && stored->is_object()) {
    *userPracticeInfos_ = std::move(*stored);
  } else {
    KXLog("PracticeDayCountManager: %s is not a dictionary; starting an empty record", path.c_str());
  }
}

PracticeDayCountManager::~PracticeDayCountManager() { saveToFile(); }

void PracticeDayCountManager::cleanType() {
  Value& record = *userPracticeInfos_;
  record.erase(kQuestionCacheKey);
  for (auto& entry : record) {
    if (entry.is_object()) entry.erase(kTypeKey);
  }
  saveToFile();
}

void PracticeDayCountManager::saveToFile() {
  std::lock_guard lock(mutex_);
  auto written = PropertyList::writeFile(filePath(), *userPracticeInfos_);
  if (!written.ok()) KXLog("PracticeDayCountManager: %s", written.error().description.c_str());
}

}  // namespace kelvo
