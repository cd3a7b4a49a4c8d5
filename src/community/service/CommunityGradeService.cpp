#include "community/service/CommunityGradeService.h"

#include "foundation/log/KXLog.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace kelvo {

std::shared_ptr<CommunityGradeService> CommunityGradeService::getInstance() {
  static const std::shared_ptr<CommunityGradeService> instance =
      std::make_shared<CommunityGradeService>(Bundle::mainBundle()->pathForResource(kFileName, "plist"));
  return instance;
}

CommunityGradeService::CommunityGradeService(const std::string& path) {
  auto list = path.empty() ? Result<Value>(makeError("CommunityGradeService", 1, "no file"))
                            : PropertyList::readFile(path);
  if (!list || !list->is_array()) {
    KXLog("community grades: no readable list %s.plist", kFileName);
    return;
  }
  for (const Value& name : *list) gradeNames_.push_back(name.is_string() ? name.get<std::string>() : std::string());
}

std::optional<std::string> CommunityGradeService::getGradeNameWithGradeId(std::int64_t gradeId) const {
  if (gradeId < 0 || static_cast<std::uint64_t>(gradeId) >= gradeNames_.size()) return std::nullopt;
  return gradeNames_[static_cast<std::size_t>(gradeId)];
}

}  // namespace kelvo
