// Property lists (XML and binary) read into and written from `Value`. Data is
// a Value binary; a date is an object whose single key "NSDate" holds seconds
// since 1970 UTC; integers stay 64-bit (signed or unsigned), reals reals.
// Corrupt, truncated, too deep or too large input is an error result.
// Stateless functions; thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo::PropertyList {

enum class Format { Xml, Binary };

inline constexpr const char* kErrorDomain = "PropertyList";
enum ErrorCode : long {
  kCorrupt = 1,      // not a property list, truncated or damaged
  kTooComplex = 2,   // nested deeper than kMaxDepth or expanding past kMaxNodes
  kUnsupported = 3,  // a Value with no property-list form (null, a NUL in a string, a date out of range)
};

// Arrays and dictionaries nested deeper than this are refused on read and write.
inline constexpr std::size_t kMaxDepth = 512;
// A binary list may share an object among many parents; read, each use is a
// copy, so a small file could expand without bound. Past this many nodes it is refused.
inline constexpr std::size_t kMaxNodes = std::size_t{1} << 22;

// The key of the single-key object that stands for a date.
inline constexpr const char* kDateKey = "NSDate";

// Reads either format, told apart by the binary header.
Result<Value> read(const Bytes& bytes);
Result<Value> read(std::string_view bytes);
Result<Value> readFile(const std::string& path);

// Dates are written with the precision of the format: whole seconds in XML,
// the exact seconds in binary. Binary lists hold any finite date, XML lists
// the years 1 to 9999 (whatever an XML list read here can hold); other dates
// are kUnsupported.
Result<Bytes> write(const Value& value, Format format = Format::Xml);
// Whether write would succeed, without making the bytes.
Result<void> check(const Value& value, Format format = Format::Xml);
// Writes atomically (temporary file and rename), creating parent folders.
Result<void> writeFile(const std::string& path, const Value& value, Format format = Format::Xml);
// As writeFile, for a list that can be fetched again (see
// Files::writeCacheFile): no wait for the disk, so after a power loss the
// file may read as damaged, which its reader takes as having none.
Result<void> writeCacheFile(const std::string& path, const Value& value, Format format = Format::Xml);

Value makeDate(double secondsSince1970);
bool isDate(const Value& value);
// The date's seconds since 1970 UTC; 0 when `value` is not a date.
double dateSeconds(const Value& value);

}  // namespace kelvo::PropertyList
