// Names grades from the bundle list "CommunityGrade.plist": the name at
// position n is grade n's, position 0 standing for every grade, in the
// order of the subject catalogue's grade list. Process-wide (getInstance),
// the list read once when it is made. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class CommunityGradeService {
 public:
  static constexpr const char* kFileName = "CommunityGrade";

  static std::shared_ptr<CommunityGradeService> getInstance();

  // The names from `path`; none when it is missing, damaged or not a list
  // (logged); entries that are not texts are kept as "" so positions hold.
  explicit CommunityGradeService(const std::string& path);

  // The name of grade `gradeId`; nullopt when it is negative or not below
  // the list's length.
  std::optional<std::string> getGradeNameWithGradeId(std::int64_t gradeId) const;
  const std::vector<std::string>& gradeNames() const { return gradeNames_; }

 private:
  std::vector<std::string> gradeNames_;
};

}  // namespace kelvo
