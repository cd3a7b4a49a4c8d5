// Typed reading of nested dictionaries by a dotted key path, such as
// "result.value.picUrl" in a parsed reply. Stateless functions; any thread.
//
// A read returns a pointer into `dictionary` (valid while it is unchanged):
// nullptr when the path leads nowhere or to a value of another kind, or a
// pointer to a null Value when the walk met the null marker (JSON null) on
// its way; otherwise the value found.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/foundation/Value.h"

namespace kelvo::DictionaryExtension {

enum class ValueKind { String, Number, Array, Dictionary };

// Splits the path at every "." and looks each key up in turn, in
// dictionaries only: a key in a list, text or number is missing. Stops at the
// first missing key (nullptr) or null marker (that null).
const Value* valueForPath(const Value& dictionary, std::string_view path);
// valueForPath, but a value of another kind than `kind` gives nullptr after
// a line in the system log; nullptr and the null marker pass unchanged.
const Value* valueForPath(const Value& dictionary, std::string_view path, ValueKind kind);

const Value* stringForPath(const Value& dictionary, std::string_view path);
// Numbers include booleans (a property list's or JSON's true and false).
const Value* numberForPath(const Value& dictionary, std::string_view path);
const Value* arrayForPath(const Value& dictionary, std::string_view path);
const Value* dictionaryForPath(const Value& dictionary, std::string_view path);

// The number at the path as a signed 64-bit integer (a fraction cut toward
// zero, true as 1); 0 when there is no number, the null marker included, so a
// number stored as text reads as 0.
std::int64_t integerForPath(const Value& dictionary, std::string_view path);
// Whether the number at the path is non-zero; false when there is none.
bool booleanForPath(const Value& dictionary, std::string_view path);

}  // namespace kelvo::DictionaryExtension
