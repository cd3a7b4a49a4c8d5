// Small text helpers: a text's UTF-8 bytes and the empty-text test that
// callers apply to values read from replies. Stateless functions; any thread.
#pragma once

#include <string_view>

#include "platform/foundation/Value.h"

namespace kelvo::StringExtension {

Bytes UTF8Data(std::string_view text);

// True for nothing (nullptr), for a value that is not text (the null marker,
// a number...) and for the empty text; false for any other text.
bool isEmptyString(const Value* value);
bool isEmptyString(const Value& value);

}  // namespace kelvo::StringExtension
