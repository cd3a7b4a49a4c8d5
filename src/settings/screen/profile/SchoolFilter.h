// The school chooser's rows for a search term: the typed name first (id 0),
// then every listed school whose name holds any one of the term's
// characters (each looked for on its own, letters without regard to case),
// in list order; and for each listed row the UTF-16 ranges of those
// characters, which the row colours. Stateless.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/NSRange.h"

namespace kelvo {

class School;

namespace SchoolFilter {

using Schools = std::vector<std::shared_ptr<School>>;

// The rows with no filtering: the typed entry (when `term` is non-empty)
// followed by every school.
Schools reset(const Schools& schools, const std::string& term);
// The rows for `term`: the typed entry, then the schools sharing a
// character with it. An empty term gives reset's rows.
Schools filter(const Schools& schools, const std::string& term);
// A search term taken apart once: its characters, each as the UTF-8 bytes
// to look for (a letter in both cases), so that every name is scanned
// without decoding it.
class Term {
 public:
  explicit Term(std::string_view term);
  bool empty() const { return characters_.empty(); }
  // Whether `name` holds any of the characters.
  bool matches(std::string_view name) const;
  // Each occurrence in `name` of any of the characters, as UTF-16 ranges
  // in order, into `out` (cleared first).
  void ranges(std::string_view name, std::vector<NSRange>& out) const;

 private:
  std::vector<char32_t> characters_;  // letters folded to lower case
  std::vector<std::string> needles_;  // UTF-8, both cases of a letter
};

// Each occurrence in `name` of any of the term's characters (letters
// folded), as UTF-16 ranges in order; none for an empty term.
std::vector<NSRange> highlightRanges(std::string_view name, std::string_view term);
// The id to save for `name`: that of the first listed school (the typed
// entry skipped) whose name is exactly `name`, else 0, a school new to
// the server.
std::int64_t idForName(const Schools& rows, const std::string& name);

}  // namespace SchoolFilter
}  // namespace kelvo
