#include "settings/screen/profile/GradeNames.h"

namespace kelvo::GradeNames {
namespace {

constexpr std::int64_t kFirstJunior = 7;
constexpr std::int64_t kFirstSenior = 10;

std::int64_t firstGradeOf(const std::string& stage) {
  if (stage == kPrimary) return 1;
  if (stage == kJunior) return kFirstJunior;
  return kFirstSenior;
}

}  // namespace

const std::vector<std::string>& all() {
  static const std::vector<std::string> names = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级",
                                                 "七年级", "八年级", "九年级", "高一",   "高二",   "高三"};
  return names;
}

std::optional<std::string> nameOf(std::int64_t grade) {
  if (grade < 1 || grade > static_cast<std::int64_t>(all().size())) return std::nullopt;
  return all()[static_cast<std::size_t>(grade - 1)];
}

const std::vector<std::string>& stages() {
  static const std::vector<std::string> list = {kPrimary, kJunior, kSenior};
  return list;
}

std::vector<std::string> gradesOf(const std::string& stage) {
  if (stage != kPrimary && stage != kJunior && stage != kSenior) return {};
  const std::int64_t first = firstGradeOf(stage);
  const std::int64_t last = stage == kPrimary ? kFirstJunior - 1 : stage == kJunior ? kFirstSenior - 1 : 12;
  return {all().begin() + (first - 1), all().begin() + last};
}

std::int64_t gradeNumber(const std::string& stage, std::int64_t row) { return row + firstGradeOf(stage); }

}  // namespace kelvo::GradeNames
