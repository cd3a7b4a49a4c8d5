// Lists of texts in the models (ids, answers, options) to and from the list
// values the JSON mapper sets by name. Free functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace kelvo::TextList {

// The texts of a list value in order: texts as they are, integers as their
// decimal text, other numbers as JSON writes them; anything else (and a
// value that is not a list) gives nothing.
std::vector<std::string> fromValue(const Value& list);
Value toValue(const std::vector<std::string>& texts);

}  // namespace kelvo::TextList
