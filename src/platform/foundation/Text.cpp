#include "platform/foundation/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/parseerr.h>
#include <unicode/regex.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace kelvo::Text {
namespace {

const std::uint8_t* bytesOf(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

icu::UnicodeString toUnicode(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The byte offset at which the first `utf16Index` units end. A cut inside a
// supplementary character (2 units) stops before it.
std::size_t byteOffsetOfUtf16Index(std::string_view utf8, std::size_t utf16Index) {
  const std::uint8_t* s = bytesOf(utf8);
  std::size_t length = utf8.size();
  std::size_t i = 0;
  std::size_t units = 0;
  while (i < length) {
    std::size_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    // An ill-formed sequence stands for one U+FFFD, a single unit.
    std::size_t width = c >= 0 ? static_cast<std::size_t>(U16_LENGTH(c)) : 1;
    if (units + width > utf16Index) return start;
    units += width;
  }
  return length;
}

// ---- Regular expressions ----

using CompiledPattern = std::variant<std::shared_ptr<const icu::RegexPattern>, Error>;

// Compiled patterns, shared across threads: a RegexPattern may create
// matchers concurrently. The client uses a handful of constant patterns, so
// the cache is simply emptied if it ever grows past its bound.
class PatternCache {
 public:
  CompiledPattern get(std::string_view pattern) {
    std::string key(pattern);
    {
      std::lock_guard lock(mutex_);
      if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    }
    CompiledPattern compiled = compile(key);
    std::lock_guard lock(mutex_);
    if (entries_.size() >= kMaxEntries) entries_.clear();
    entries_.emplace(std::move(key), compiled);
    return compiled;
  }

 private:
  static constexpr std::size_t kMaxEntries = 256;

  static CompiledPattern compile(const std::string& pattern) {
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(toUnicode(pattern), 0, parseError, status));
    if (U_FAILURE(status) || !compiled) {
      return makeError(kErrorDomain, kInvalidPatternError,
                       "invalid regular expression \"" + pattern + "\": " + u_errorName(status) +
                           " at offset " + std::to_string(parseError.offset));
    }
    return compiled;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, CompiledPattern> entries_;
};

PatternCache& patternCache() {
  static auto* cache = new PatternCache;  // never destroyed: usable from exiting threads
  return *cache;
}

Error matchError(std::string_view pattern, UErrorCode status) {
  return makeError(kErrorDomain, kInvalidPatternError,
                   "regular expression \"" + std::string(pattern) + "\" failed: " + u_errorName(status));
}

// Runs `body` with a matcher of `pattern` over `text`; body returns the result.
template <typename T, typename Body>
Result<T> withMatcher(std::string_view text, std::string_view pattern, Body body) {
  CompiledPattern compiled = patternCache().get(pattern);
  if (auto* error = std::get_if<Error>(&compiled)) return *error;
  const auto& regex = std::get<0>(compiled);
  icu::UnicodeString input = toUnicode(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(regex->matcher(input, status));
  if (U_FAILURE(status) || !matcher) return matchError(pattern, status);
  return body(*matcher, input);
}

Result<RegexMatch> matchOf(icu::RegexMatcher& matcher, const icu::UnicodeString& input) {
  RegexMatch match;
  std::int32_t groups = matcher.groupCount();
  for (std::int32_t g = 0; g <= groups; ++g) {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t start = matcher.start(g, status);
    std::int32_t end = matcher.end(g, status);
    if (U_FAILURE(status)) return makeError(kErrorDomain, kInvalidPatternError, u_errorName(status));
    if (start < 0) {
      match.ranges.push_back(Utf16Range{});
      match.captures.emplace_back();
      continue;
    }
    match.ranges.push_back(Utf16Range{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)});
    match.captures.push_back(toUtf8(input.tempSubStringBetween(start, end)));
  }
  return match;
}

// ---- Collation ----

// A collator per thread: creating one is costly, sharing one needs care.
icu::Collator* chineseCollator() {
  thread_local std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale("zh"), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return collator.get();
}

// ---- Percent escapes ----

using ByteSet = std::array<bool, 256>;

constexpr bool isUnreserved(unsigned c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

constexpr bool contains(std::string_view set, unsigned c) {
  return set.find(static_cast<char>(c)) != std::string_view::npos;
}

constexpr ByteSet unreservedSet() {
  ByteSet allowed{};
  for (unsigned c = 0; c < 256; ++c) allowed[c] = isUnreserved(c);
  return allowed;
}

// Characters the older escaping function left alone: printable ASCII that is
// legal in a URL, minus those the caller asked to escape.
constexpr ByteSet legacySet() {
  constexpr std::string_view kIllegalInUrl = "\"<>\\^`{|}";
  constexpr std::string_view kEscapedByCaller = "!*'();:@&=+$,/?%#[]";
  ByteSet allowed{};
  for (unsigned c = 0x21; c < 0x7F; ++c) {
    allowed[c] = !contains(kIllegalInUrl, c) && !contains(kEscapedByCaller, c);
  }
  return allowed;
}

constexpr ByteSet kUrlQueryValueAllowed = unreservedSet();
constexpr ByteSet kLegacyAllowed = legacySet();

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ---- HTML entities ----

struct NamedEntity {
  std::string_view name;
  char32_t codePoint;
};

constexpr NamedEntity kNamedEntities[] = {
    {"amp", U'&'},       {"lt", U'<'},         {"gt", U'>'},         {"quot", U'"'},
    {"apos", U'\''},     {"nbsp", 0x00A0},     {"copy", 0x00A9},     {"reg", 0x00AE},
    {"times", 0x00D7},   {"divide", 0x00F7},   {"hellip", 0x2026},   {"mdash", 0x2014},
    {"ndash", 0x2013},   {"lsquo", 0x2018},    {"rsquo", 0x2019},    {"ldquo", 0x201C},
    {"rdquo", 0x201D},   {"middot", 0x00B7},   {"laquo", 0x00AB},    {"raquo", 0x00BB},
    {"deg", 0x00B0},     {"plusmn", 0x00B1},   {"cent", 0x00A2},     {"pound", 0x00A3},
    {"yen", 0x00A5},     {"euro", 0x20AC},     {"sect", 0x00A7},     {"para", 0x00B6},
    {"trade", 0x2122},   {"bull", 0x2022},     {"ensp", 0x2002},     {"emsp", 0x2003},
    {"thinsp", 0x2009},  {"larr", 0x2190},     {"uarr", 0x2191},     {"rarr", 0x2192},
    {"darr", 0x2193},    {"frac14", 0x00BC},   {"frac12", 0x00BD},   {"frac34", 0x00BE},
    {"sup2", 0x00B2},    {"sup3", 0x00B3},
};

// The longest entity name worth scanning for.
constexpr std::size_t kMaxEntityName = 8;

void appendUtf8(std::string& out, UChar32 c) {
  std::uint8_t buffer[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, c);
  out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

bool isScalarValue(std::uint32_t c) { return c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// Decodes the numeric entity whose text after "&#" starts `rest`; returns the
// code point and the length consumed through ";", or nullopt.
std::optional<std::pair<UChar32, std::size_t>> numericEntity(std::string_view rest) {
  std::size_t i = 0;
  int base = 10;
  if (i < rest.size() && (rest[i] == 'x' || rest[i] == 'X')) {
    base = 16;
    ++i;
  }
  std::size_t digitsStart = i;
  std::uint32_t value = 0;
  while (i < rest.size()) {
    int digit = hexValue(rest[i]);
    if (digit < 0 || digit >= base) break;
    // Saturate: any value past the Unicode range is rejected below.
    value = value > 0x10FFFF ? value : value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    ++i;
  }
  if (i == digitsStart || i >= rest.size() || rest[i] != ';' || !isScalarValue(value)) return std::nullopt;
  return std::pair{static_cast<UChar32>(value), i + 1};
}

// ---- Whitespace ----

bool isWhitespaceOrNewline(UChar32 c) {
  if (c < 0) return false;
  if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
  auto type = u_charType(c);
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

}  // namespace

// ---- UTF-16 units ----

std::size_t utf16Length(std::string_view utf8) {
  const std::uint8_t* s = bytesOf(utf8);
  std::size_t length = utf8.size();
  std::size_t i = 0;
  std::size_t units = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT(s, i, length, c);
    units += c >= 0 ? static_cast<std::size_t>(U16_LENGTH(c)) : 1;
  }
  return units;
}

std::string substringToUtf16Index(std::string_view utf8, std::size_t utf16Index) {
  return std::string(utf8.substr(0, byteOffsetOfUtf16Index(utf8, utf16Index)));
}

std::string substringFromUtf16Index(std::string_view utf8, std::size_t utf16Index) {
  return std::string(utf8.substr(byteOffsetOfUtf16Index(utf8, utf16Index)));
}

std::string substringWithUtf16Range(std::string_view utf8, std::size_t location, std::size_t length) {
  std::size_t end = length > kNotFound - location ? kNotFound : location + length;
  std::size_t from = byteOffsetOfUtf16Index(utf8, location);
  std::size_t to = byteOffsetOfUtf16Index(utf8, end);
  return std::string(utf8.substr(from, to - from));
}

std::size_t gb18030Length(std::string_view utf8) {
  thread_local std::unique_ptr<UConverter, void (*)(UConverter*)> converter = [] {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* opened = ucnv_open("GB18030", &status);
    return std::unique_ptr<UConverter, void (*)(UConverter*)>(U_SUCCESS(status) ? opened : nullptr, ucnv_close);
  }();
  if (!converter) return utf8.size();
  ucnv_reset(converter.get());
  icu::UnicodeString text = toUnicode(utf8);
  UErrorCode status = U_ZERO_ERROR;
  // Preflight: with no buffer the converter only counts.
  std::int32_t length = text.extract(nullptr, 0, converter.get(), status);
  return static_cast<std::size_t>(std::max(length, 0));
}

bool isValidUtf8(std::string_view text) {
  const std::uint8_t* s = bytesOf(text);
  std::size_t length = text.size();
  std::size_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

// ---- Regular expressions ----

Result<bool> matches(std::string_view text, std::string_view pattern) {
  return withMatcher<bool>(text, pattern, [&](icu::RegexMatcher& matcher, const icu::UnicodeString&) -> Result<bool> {
    UErrorCode status = U_ZERO_ERROR;
    bool matched = matcher.matches(status);
    if (U_FAILURE(status)) return matchError(pattern, status);
    return matched;
  });
}

Result<std::optional<RegexMatch>> firstMatch(std::string_view text, std::string_view pattern) {
  using Found = std::optional<RegexMatch>;
  return withMatcher<Found>(text, pattern,
                            [&](icu::RegexMatcher& matcher, const icu::UnicodeString& input) -> Result<Found> {
                              UErrorCode status = U_ZERO_ERROR;
                              bool found = matcher.find(status);
                              if (U_FAILURE(status)) return matchError(pattern, status);
                              if (!found) return Found{};
                              auto match = matchOf(matcher, input);
                              if (!match) return match.error();
                              return Found{std::move(match).value()};
                            });
}

Result<std::vector<RegexMatch>> allMatches(std::string_view text, std::string_view pattern) {
  using All = std::vector<RegexMatch>;
  return withMatcher<All>(text, pattern,
                          [&](icu::RegexMatcher& matcher, const icu::UnicodeString& input) -> Result<All> {
                            All all;
                            UErrorCode status = U_ZERO_ERROR;
                            while (matcher.find(status)) {
                              auto match = matchOf(matcher, input);
                              if (!match) return match.error();
                              all.push_back(std::move(match).value());
                            }
                            if (U_FAILURE(status)) return matchError(pattern, status);
                            return all;
                          });
}

Result<std::string> replaceAll(std::string_view text, std::string_view pattern,
                               std::string_view replacementTemplate) {
  return withMatcher<std::string>(
      text, pattern, [&](icu::RegexMatcher& matcher, const icu::UnicodeString&) -> Result<std::string> {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString replaced = matcher.replaceAll(toUnicode(replacementTemplate), status);
        if (U_FAILURE(status)) {
          return makeError(kErrorDomain, kInvalidPatternError,
                           "replacing \"" + std::string(pattern) + "\" with \"" + std::string(replacementTemplate) +
                               "\" failed: " + u_errorName(status));
        }
        return toUtf8(replaced);
      });
}

// ---- Chinese collation ----

int compareChinese(std::string_view a, std::string_view b) {
  if (icu::Collator* collator = chineseCollator()) {
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result =
        collator->compareUTF8(icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
                              icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
    if (U_SUCCESS(status)) return static_cast<int>(result);
  }
  // Without collation data, fall back to code point order (what UTF-8 bytes give).
  int byteOrder = a.compare(b);
  return byteOrder < 0 ? -1 : (byteOrder > 0 ? 1 : 0);
}

void sortChinese(std::vector<std::string>& texts) {
  std::stable_sort(texts.begin(), texts.end(),
                   [](const std::string& a, const std::string& b) { return compareChinese(a, b) < 0; });
}

// ---- Percent escapes ----

namespace {

std::string escapeBytes(std::string_view text, const ByteSet& allowed) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (allowed[c]) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

}  // namespace

std::string percentEncode(std::string_view text, PercentEncodeSet set) {
  return escapeBytes(text, set == PercentEncodeSet::Legacy ? kLegacyAllowed : kUrlQueryValueAllowed);
}

std::string percentEncodeLegacy(std::string_view text, std::string_view legalCharactersToEscape) {
  // The older function never left a bare "%" alone: it would read as the
  // start of an escape.
  constexpr std::string_view kIllegalInUrl = "\"<>\\^`{|}%";
  ByteSet allowed{};
  for (unsigned c = 0x21; c < 0x7F; ++c) {
    allowed[c] = !contains(kIllegalInUrl, c) && !contains(legalCharactersToEscape, c);
  }
  return escapeBytes(text, allowed);
}

Result<std::string> percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    bool complete = i + 2 < text.size();
    int high = complete ? hexValue(text[i + 1]) : -1;
    int low = complete ? hexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) {
      return makeError(kErrorDomain, kInvalidEscapeError,
                       "invalid percent escape at byte " + std::to_string(i) + " of \"" + std::string(text) + "\"");
    }
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  if (!isValidUtf8(out)) {
    return makeError(kErrorDomain, kInvalidEscapeError,
                     "percent escapes of \"" + std::string(text) + "\" do not decode to UTF-8");
  }
  return out;
}

// ---- HTML entities ----

std::string decodeHtmlEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t amp = text.find('&', i);
    if (amp == std::string_view::npos) break;
    out.append(text.substr(i, amp - i));
    std::string_view rest = text.substr(amp + 1);
    if (!rest.empty() && rest[0] == '#') {
      if (auto numeric = numericEntity(rest.substr(1))) {
        appendUtf8(out, numeric->first);
        i = amp + 2 + numeric->second;
        continue;
      }
    } else if (std::size_t semicolon = rest.substr(0, kMaxEntityName + 1).find(';');
               semicolon != std::string_view::npos) {
      std::string_view name = rest.substr(0, semicolon);
      auto entity = std::find_if(std::begin(kNamedEntities), std::end(kNamedEntities),
                                 [&](const NamedEntity& e) { return e.name == name; });
      if (entity != std::end(kNamedEntities)) {
        appendUtf8(out, static_cast<UChar32>(entity->codePoint));
        i = amp + 1 + semicolon + 1;
        continue;
      }
    }
    out.push_back('&');
    i = amp + 1;
  }
  if (i < text.size()) out.append(text.substr(i));
  return out;
}

std::string encodeHtmlEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// ---- Whitespace and case ----

std::string trimWhitespaceAndNewlines(std::string_view text) {
  const std::uint8_t* s = bytesOf(text);
  std::size_t length = text.size();
  std::size_t start = length;
  std::size_t end = 0;
  std::size_t i = 0;
  while (i < length) {
    std::size_t characterStart = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (isWhitespaceOrNewline(c)) continue;
    start = std::min(start, characterStart);
    end = i;
  }
  if (start >= end) return {};
  return std::string(text.substr(start, end - start));
}

std::string lowercase(std::string_view text) {
  icu::UnicodeString u = toUnicode(text);
  return toUtf8(u.toLower(icu::Locale::getRoot()));
}

std::string uppercase(std::string_view text) {
  icu::UnicodeString u = toUnicode(text);
  return toUtf8(u.toUpper(icu::Locale::getRoot()));
}

}  // namespace kelvo::Text
