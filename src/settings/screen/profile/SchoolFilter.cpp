#include "settings/screen/profile/SchoolFilter.h"

#include <algorithm>
#include <cstdint>

#include "account/model/School.h"

namespace kelvo::SchoolFilter {
namespace {

// Decodes the code point at `pos` and moves past it; a malformed or cut
// short sequence counts its first byte as itself, so a damaged name still
// scans to its end.
char32_t nextSchoolCodePoint(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
  if (extra != 0 && pos + extra >= text.size()) extra = 0;
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (std::size_t i = 1; i <= extra; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  pos += extra + 1;
  return cp;
}

char32_t foldedLetter(char32_t cp) { return cp >= U'A' && cp <= U'Z' ? cp + (U'a' - U'A') : cp; }

std::shared_ptr<School> typedEntry(const std::string& term) {
  auto typed = std::make_shared<School>();
  typed->schoolId = 0;
  typed->setSchoolName(term);
  return typed;
}

}  // namespace

Term::Term(std::string_view term) {
  for (std::size_t pos = 0; pos < term.size();) {
    const std::size_t start = pos;
    const char32_t cp = foldedLetter(nextSchoolCodePoint(term, pos));
    if (std::find(characters_.begin(), characters_.end(), cp) != characters_.end()) continue;
    characters_.push_back(cp);
    if (cp >= U'a' && cp <= U'z') {
      needles_.emplace_back(1, static_cast<char>(cp));
      needles_.emplace_back(1, static_cast<char>(cp - (U'a' - U'A')));
    } else {
      needles_.emplace_back(term.substr(start, pos - start));
    }
  }
}

bool Term::matches(std::string_view name) const {
  // A whole UTF-8 sequence found in valid UTF-8 starts on a character.
  return std::any_of(needles_.begin(), needles_.end(),
                     [&](const std::string& needle) { return name.find(needle) != std::string_view::npos; });
}

void Term::ranges(std::string_view name, std::vector<NSRange>& out) const {
  out.clear();
  std::size_t unit = 0;
  for (std::size_t pos = 0; pos < name.size();) {
    const char32_t cp = nextSchoolCodePoint(name, pos);
    const std::size_t units = cp > 0xFFFF ? 2 : 1;
    if (std::find(characters_.begin(), characters_.end(), foldedLetter(cp)) != characters_.end()) {
      out.push_back(NSRange{unit, units});
    }
    unit += units;
  }
}

Schools reset(const Schools& schools, const std::string& term) {
  Schools rows;
  rows.reserve(schools.size() + 1);
  if (!term.empty()) rows.push_back(typedEntry(term));
  rows.insert(rows.end(), schools.begin(), schools.end());
  return rows;
}

Schools filter(const Schools& schools, const std::string& term) {
  if (term.empty()) return reset(schools, term);
  const Term wanted(term);
  Schools rows;
  rows.reserve(schools.size() + 1);
  rows.push_back(typedEntry(term));
  for (const auto& school : schools) {
    if (school && wanted.matches(school->schoolName())) rows.push_back(school);
  }
  return rows;
}

std::vector<NSRange> highlightRanges(std::string_view name, std::string_view term) {
  std::vector<NSRange> ranges;
  if (!term.empty()) Term(term).ranges(name, ranges);
  return ranges;
}

std::int64_t idForName(const Schools& rows, const std::string& name) {
  for (const auto& row : rows) {
    // The typed entry (id 0) stands for the name itself, not for a listed
    // school of that name, which the server already knows by its id.
    if (row && row->schoolId != 0 && row->schoolName() == name) return row->schoolId;
  }
  return 0;
}

}  // namespace kelvo::SchoolFilter
