// The school grades of a user's profile: 0 unset, 1 to 6 primary school, 7
// to 9 junior high, 10 to 12 senior high, and the three school stages the
// grade chooser lists with the grades of each. The one list every screen
// that names a grade reads. Stateless.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::GradeNames {

inline constexpr const char* kPrimary = "小学";
inline constexpr const char* kJunior = "初中";
inline constexpr const char* kSenior = "高中";

// The twelve names, grade n at index n - 1.
const std::vector<std::string>& all();
// The name of grade 1 to 12; nothing for any other number (0 is unset, and
// a number past 12 from the server names no grade).
std::optional<std::string> nameOf(std::int64_t grade);

// The stages in the order the chooser lists them: primary, junior, senior.
const std::vector<std::string>& stages();
// The grade names of a stage, in row order; empty for an unknown stage.
std::vector<std::string> gradesOf(const std::string& stage);
// The grade number of a row of a stage's list: row + 1 in primary school,
// row + 7 in junior high, row + 10 otherwise.
std::int64_t gradeNumber(const std::string& stage, std::int64_t row);

}  // namespace kelvo::GradeNames
