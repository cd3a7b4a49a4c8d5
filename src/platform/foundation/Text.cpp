/*
 * Provides UTF-8 text helpers built on ICU. They map UTF-16 indices to byte offsets (snapping cuts
 * to composed characters), run regular expressions through a shared cache of compiled patterns,
 * collate Chinese, percent-escape and decode, decode and encode HTML entities, trim whitespace and
 * change case. Text stays UTF-8 and is turned into icu::UnicodeString only where ICU needs UTF-16:
 * matching, case mapping, sort keys and the GB18030 count. The costly ICU objects are made once
 * per thread (break iterator, collator, converter) or shared under a mutex (compiled patterns).
 * Failures come back as Result errors in kErrorDomain.
 */
#include "platform/foundation/Text.h"

#include "platform/foundation/ChineseSortKey.h"
#include "platform/foundation/TextReplacement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/utext.h>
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

// A view of the same bytes as unsigned, which is what the U8_NEXT walks below read; nothing is
// copied.
const std::uint8_t* bytesOf(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Ill-formed UTF-8 becomes U+FFFD here, one unit each, which is why utf16Length and the index
// walks count an ill-formed sequence as one unit.
icu::UnicodeString toUnicode(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The byte offset of `offset` moved back to the start of the composed
// character (grapheme cluster) it falls inside; a boundary stays. The break
// iterator is made once per thread: cuts run per keystroke and per label.
std::size_t clusterStartAtOrBefore(std::string_view utf8, std::size_t offset) {
  // Offset 0 and the end are always boundaries, and a larger offset is past the text, so none of
  // them needs the iterator.
  if (offset == 0 || offset >= utf8.size()) return offset;
  // Built on the first call in each thread; if ICU fails, the null iterator makes every later call
  // on that thread return the offset unchanged.
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  if (!iterator) return offset;
  UErrorCode status = U_ZERO_ERROR;
  // UTF-8 text read in place, so the boundaries are byte offsets.
  UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<std::int64_t>(utf8.size()), &status);
  if (U_FAILURE(status)) {
    utext_close(text);
    return offset;
  }
  iterator->setText(text, status);
  std::size_t start = offset;
  // Example: "e" followed by U+0301 is the bytes 65 CC 81; offset 1 sits between the base and its
  // mark, is not a boundary, and preceding() returns 0.
  if (U_SUCCESS(status) && !iterator->isBoundary(static_cast<std::int32_t>(offset))) {
    const std::int32_t before = iterator->preceding(static_cast<std::int32_t>(offset));
    if (before != icu::BreakIterator::DONE) start = static_cast<std::size_t>(before);
  }
  // The iterator keeps no hold on the text once it is given an empty one.
  UText* none = utext_openUTF8(nullptr, "", 0, &status);
  iterator->setText(none, status);
  utext_close(none);
  // Closed only after the iterator was pointed at the empty text, so the iterator never refers to
  // a closed UText.
  utext_close(text);
  return start;
}

// The byte offset at which the first `utf16Index` units end; a cut inside a
// surrogate pair (or an ill-formed sequence) moves back to its start.
std::size_t codePointOffsetOfUtf16Index(std::string_view utf8, std::size_t utf16Index) {
  // Counts UTF-16 units code point by code point. Example: "a😀b" (1 + 4 + 1 bytes): index 1 gives
  // byte 1, index 2 falls inside the emoji's pair and gives byte 1, and index 3 gives byte 5.
  const std::uint8_t* s = bytesOf(utf8);
  std::size_t length = utf8.size();
  std::size_t i = 0;
  std::size_t units = 0;
  while (i < length) {
    std::size_t start = i;
    UChar32 c;
    // U8_NEXT moves i past one sequence and sets c negative when the sequence is ill-formed.
    U8_NEXT(s, i, length, c);
    // An ill-formed sequence stands for one U+FFFD, a single unit.
    std::size_t width = c >= 0 ? static_cast<std::size_t>(U16_LENGTH(c)) : 1;
    // The character that would cross the index is left out whole, so the result is always the
    // start of a code point.
    if (units + width > utf16Index) return start;
    units += width;
  }
  // An index at or past the text's UTF-16 length maps to its byte length.
  return length;
}

// The same, moved further back to the start of the composed character a cut
// would split (a base and its combining marks, an emoji sequence joined or
// modified).
std::size_t byteOffsetOfUtf16Index(std::string_view utf8, std::size_t utf16Index) {
  const std::size_t offset = codePointOffsetOfUtf16Index(utf8, utf16Index);
  // The end of the text is a boundary already, so only offsets inside it are moved to a cluster
  // start.
  return offset < utf8.size() ? clusterStartAtOrBefore(utf8, offset) : offset;
}

// ---- Regular expressions ----

using CompiledPattern = std::variant<std::shared_ptr<const icu::RegexPattern>, Error>;

// Compiled patterns, shared across threads: a RegexPattern may create
// matchers concurrently. The client uses a handful of constant patterns, so
// the cache is simply emptied if it ever grows past its bound.
class PatternCache {
 public:
  // Looks up the pattern under the lock but compiles outside it, so a slow compile does not hold
  // up other threads. Two threads compiling the same pattern each return their own result, and
  // emplace keeps whichever was stored first. Compile errors are cached as well, so an invalid
  // pattern is not compiled again.
  CompiledPattern get(std::string_view pattern) {
    std::string key(pattern);
    {
      std::lock_guard lock(mutex_);
      if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    }
    CompiledPattern compiled = compile(key);
    std::lock_guard lock(mutex_);
    // Dropping every entry leaves callers unaffected: each one holds its own shared_ptr copy of
    // the pattern it got.
    if (entries_.size() >= kMaxEntries) entries_.clear();
    entries_.emplace(std::move(key), compiled);
    return compiled;
  }

 private:
  static constexpr std::size_t kMaxEntries = 256;

  // Flags 0 gives ICU's defaults (case-sensitive, no multiline).
  static CompiledPattern compile(const std::string& pattern) {
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(toUnicode(pattern), 0, parseError, status));
    // The message names ICU's error code and the offset in the pattern where parsing stopped.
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

// Used both when a matcher cannot be made and when a match fails, under the same error code as an
// invalid pattern.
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
  // The matcher reads this string rather than a copy of it, so `input` is declared before the
  // matcher and outlives it; body also takes it to cut captures out.
  icu::UnicodeString input = toUnicode(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(regex->matcher(input, status));
  if (U_FAILURE(status) || !matcher) return matchError(pattern, status);
  return body(*matcher, input);
}

// Entry 0 is the whole match and entry g is capture group g, with UTF-16 positions into `input`.
Result<RegexMatch> matchOf(icu::RegexMatcher& matcher, const icu::UnicodeString& input) {
  RegexMatch match;
  std::int32_t groups = matcher.groupCount();
  for (std::int32_t g = 0; g <= groups; ++g) {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t start = matcher.start(g, status);
    std::int32_t end = matcher.end(g, status);
    if (U_FAILURE(status)) return makeError(kErrorDomain, kInvalidPatternError, u_errorName(status));
    // A group that took no part in the match reports -1; an empty range and an empty capture keep
    // every later group at its own index.
    if (start < 0) {
      match.ranges.push_back(Utf16Range{});
      match.captures.emplace_back();
      continue;
    }
    match.ranges.push_back(Utf16Range{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)});
    // tempSubStringBetween aliases `input` instead of copying it; only the UTF-8 result is kept.
    match.captures.push_back(toUtf8(input.tempSubStringBetween(start, end)));
  }
  return match;
}

// ---- Collation ----

// A collator per thread: creating one is costly, sharing one needs care.
icu::Collator* chineseCollator() {
  // A failed creation leaves null for this thread, and each caller then falls back to byte order.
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

// RFC 3986's unreserved characters: letters, digits and "-._~".
constexpr bool isUnreserved(unsigned c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

constexpr bool contains(std::string_view set, unsigned c) {
  return set.find(static_cast<char>(c)) != std::string_view::npos;
}

// Only unreserved bytes stay as they are; every other byte, including each byte of a multi-byte
// UTF-8 character, is escaped.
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
  // Only 0x21 to 0x7E can be allowed, so space, control bytes and every byte from 0x80 up are
  // always escaped, as is "%" itself, listed among those the caller escapes.
  for (unsigned c = 0x21; c < 0x7F; ++c) {
    allowed[c] = !contains(kIllegalInUrl, c) && !contains(kEscapedByCaller, c);
  }
  return allowed;
}

// Both tables are computed at compile time, since every helper they use is constexpr.
constexpr ByteSet kUrlQueryValueAllowed = unreservedSet();
constexpr ByteSet kLegacyAllowed = legacySet();

// Returns -1 for any non-hex character. numericEntity also compares the digit against its base, so
// "a" stops a decimal entity.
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

// The named entities of HTML 4 (and "apos"), sorted by name for a binary
// search; names are case-sensitive ("Alpha" and "alpha" differ).
constexpr NamedEntity kNamedEntities[] = {
    {"AElig", 0x00C6}, {"Aacute", 0x00C1}, {"Acirc", 0x00C2}, {"Agrave", 0x00C0},
    {"Alpha", 0x0391}, {"Aring", 0x00C5}, {"Atilde", 0x00C3}, {"Auml", 0x00C4},
    {"Beta", 0x0392}, {"Ccedil", 0x00C7}, {"Chi", 0x03A7}, {"Dagger", 0x2021},
    {"Delta", 0x0394}, {"ETH", 0x00D0}, {"Eacute", 0x00C9}, {"Ecirc", 0x00CA},
    {"Egrave", 0x00C8}, {"Epsilon", 0x0395}, {"Eta", 0x0397}, {"Euml", 0x00CB},
    {"Gamma", 0x0393}, {"Iacute", 0x00CD}, {"Icirc", 0x00CE}, {"Igrave", 0x00CC},
    {"Iota", 0x0399}, {"Iuml", 0x00CF}, {"Kappa", 0x039A}, {"Lambda", 0x039B},
    {"Mu", 0x039C}, {"Ntilde", 0x00D1}, {"Nu", 0x039D}, {"OElig", 0x0152},
    {"Oacute", 0x00D3}, {"Ocirc", 0x00D4}, {"Ograve", 0x00D2}, {"Omega", 0x03A9},
    {"Omicron", 0x039F}, {"Oslash", 0x00D8}, {"Otilde", 0x00D5}, {"Ouml", 0x00D6},
    {"Phi", 0x03A6}, {"Pi", 0x03A0}, {"Prime", 0x2033}, {"Psi", 0x03A8},
    {"Rho", 0x03A1}, {"Scaron", 0x0160}, {"Sigma", 0x03A3}, {"THORN", 0x00DE},
    {"Tau", 0x03A4}, {"Theta", 0x0398}, {"Uacute", 0x00DA}, {"Ucirc", 0x00DB},
    {"Ugrave", 0x00D9}, {"Upsilon", 0x03A5}, {"Uuml", 0x00DC}, {"Xi", 0x039E},
    {"Yacute", 0x00DD}, {"Yuml", 0x0178}, {"Zeta", 0x0396}, {"aacute", 0x00E1},
    {"acirc", 0x00E2}, {"acute", 0x00B4}, {"aelig", 0x00E6}, {"agrave", 0x00E0},
    {"alefsym", 0x2135}, {"alpha", 0x03B1}, {"amp", 0x0026}, {"and", 0x2227},
    {"ang", 0x2220}, {"apos", 0x0027}, {"aring", 0x00E5}, {"asymp", 0x2248},
    {"atilde", 0x00E3}, {"auml", 0x00E4}, {"bdquo", 0x201E}, {"beta", 0x03B2},
    {"brvbar", 0x00A6}, {"bull", 0x2022}, {"cap", 0x2229}, {"ccedil", 0x00E7},
    {"cedil", 0x00B8}, {"cent", 0x00A2}, {"chi", 0x03C7}, {"circ", 0x02C6},
    {"clubs", 0x2663}, {"cong", 0x2245}, {"copy", 0x00A9}, {"crarr", 0x21B5},
    {"cup", 0x222A}, {"curren", 0x00A4}, {"dArr", 0x21D3}, {"dagger", 0x2020},
    {"darr", 0x2193}, {"deg", 0x00B0}, {"delta", 0x03B4}, {"diams", 0x2666},
    {"divide", 0x00F7}, {"eacute", 0x00E9}, {"ecirc", 0x00EA}, {"egrave", 0x00E8},
    {"empty", 0x2205}, {"emsp", 0x2003}, {"ensp", 0x2002}, {"epsilon", 0x03B5},
    {"equiv", 0x2261}, {"eta", 0x03B7}, {"eth", 0x00F0}, {"euml", 0x00EB},
    {"euro", 0x20AC}, {"exist", 0x2203}, {"fnof", 0x0192}, {"forall", 0x2200},
    {"frac12", 0x00BD}, {"frac14", 0x00BC}, {"frac34", 0x00BE}, {"frasl", 0x2044},
    {"gamma", 0x03B3}, {"ge", 0x2265}, {"gt", 0x003E}, {"hArr", 0x21D4},
    {"harr", 0x2194}, {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0x00ED},
    {"icirc", 0x00EE}, {"iexcl", 0x00A1}, {"igrave", 0x00EC}, {"image", 0x2111},
    {"infin", 0x221E}, {"int", 0x222B}, {"iota", 0x03B9}, {"iquest", 0x00BF},
    {"isin", 0x2208}, {"iuml", 0x00EF}, {"kappa", 0x03BA}, {"lArr", 0x21D0},
    {"lambda", 0x03BB}, {"lang", 0x2329}, {"laquo", 0x00AB}, {"larr", 0x2190},
    {"lceil", 0x2308}, {"ldquo", 0x201C}, {"le", 0x2264}, {"lfloor", 0x230A},
    {"lowast", 0x2217}, {"loz", 0x25CA}, {"lrm", 0x200E}, {"lsaquo", 0x2039},
    {"lsquo", 0x2018}, {"lt", 0x003C}, {"macr", 0x00AF}, {"mdash", 0x2014},
    {"micro", 0x00B5}, {"middot", 0x00B7}, {"minus", 0x2212}, {"mu", 0x03BC},
    {"nabla", 0x2207}, {"nbsp", 0x00A0}, {"ndash", 0x2013}, {"ne", 0x2260},
    {"ni", 0x220B}, {"not", 0x00AC}, {"notin", 0x2209}, {"nsub", 0x2284},
    {"ntilde", 0x00F1}, {"nu", 0x03BD}, {"oacute", 0x00F3}, {"ocirc", 0x00F4},
    {"oelig", 0x0153}, {"ograve", 0x00F2}, {"oline", 0x203E}, {"omega", 0x03C9},
    {"omicron", 0x03BF}, {"oplus", 0x2295}, {"or", 0x2228}, {"ordf", 0x00AA},
    {"ordm", 0x00BA}, {"oslash", 0x00F8}, {"otilde", 0x00F5}, {"otimes", 0x2297},
    {"ouml", 0x00F6}, {"para", 0x00B6}, {"part", 0x2202}, {"permil", 0x2030},
    {"perp", 0x22A5}, {"phi", 0x03C6}, {"pi", 0x03C0}, {"piv", 0x03D6},
    {"plusmn", 0x00B1}, {"pound", 0x00A3}, {"prime", 0x2032}, {"prod", 0x220F},
    {"prop", 0x221D}, {"psi", 0x03C8}, {"quot", 0x0022}, {"rArr", 0x21D2},
    {"radic", 0x221A}, {"rang", 0x232A}, {"raquo", 0x00BB}, {"rarr", 0x2192},
    {"rceil", 0x2309}, {"rdquo", 0x201D}, {"real", 0x211C}, {"reg", 0x00AE},
    {"rfloor", 0x230B}, {"rho", 0x03C1}, {"rlm", 0x200F}, {"rsaquo", 0x203A},
    {"rsquo", 0x2019}, {"sbquo", 0x201A}, {"scaron", 0x0161}, {"sdot", 0x22C5},
    {"sect", 0x00A7}, {"shy", 0x00AD}, {"sigma", 0x03C3}, {"sigmaf", 0x03C2},
    {"sim", 0x223C}, {"spades", 0x2660}, {"sub", 0x2282}, {"sube", 0x2286},
    {"sum", 0x2211}, {"sup", 0x2283}, {"sup1", 0x00B9}, {"sup2", 0x00B2},
    {"sup3", 0x00B3}, {"supe", 0x2287}, {"szlig", 0x00DF}, {"tau", 0x03C4},
    {"there4", 0x2234}, {"theta", 0x03B8}, {"thetasym", 0x03D1}, {"thinsp", 0x2009},
    {"thorn", 0x00FE}, {"tilde", 0x02DC}, {"times", 0x00D7}, {"trade", 0x2122},
    {"uArr", 0x21D1}, {"uacute", 0x00FA}, {"uarr", 0x2191}, {"ucirc", 0x00FB},
    {"ugrave", 0x00F9}, {"uml", 0x00A8}, {"upsih", 0x03D2}, {"upsilon", 0x03C5},
    {"uuml", 0x00FC}, {"weierp", 0x2118}, {"xi", 0x03BE}, {"yacute", 0x00FD},
    {"yen", 0x00A5}, {"yuml", 0x00FF}, {"zeta", 0x03B6}, {"zwj", 0x200D},
    {"zwnj", 0x200C},
};

// The longest name above ("thetasym").
constexpr std::size_t kMaxEntityName = 8;

// U8_APPEND_UNSAFE does no checks, so callers pass only values that passed isScalarValue or come
// from the entity table; at most four bytes are written.
void appendUtf8(std::string& out, UChar32 c) {
  std::uint8_t buffer[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, c);
  out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// Rejects 0, the surrogates and anything past U+10FFFF, so "&#0;" and "&#xD800;" stay in the text
// as written.
bool isScalarValue(std::uint32_t c) { return c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// Decodes the numeric entity whose text after "&#" starts `rest`; returns the
// code point and the length consumed through ";", or nullopt.
std::optional<std::pair<UChar32, std::size_t>> numericEntity(std::string_view rest) {
  // Example: for "&#x41;" `rest` is "x41;", which gives base 16, value 0x41 and stops at ";" with
  // i = 3, returning (0x41, 4). "65;" returns (65, 3). "x;" has no digits and is rejected.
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
  // The ";" is required; "&#65" followed by anything else is left as text.
  if (i == digitsStart || i >= rest.size() || rest[i] != ';' || !isScalarValue(value)) return std::nullopt;
  return std::pair{static_cast<UChar32>(value), i + 1};
}

// ---- Whitespace ----

bool isWhitespaceOrNewline(UChar32 c) {
  // A negative c comes from an ill-formed sequence; it counts as content, so trimming keeps it.
  if (c < 0) return false;
  // Tab, line feed, vertical tab, form feed, carriage return, and NEL (U+0085), which lies above
  // ASCII and so is checked before the shortcut.
  if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
  // The only other ASCII one is the space; no need to ask ICU.
  if (c < 0x80) return c == ' ';
  auto type = u_charType(c);
  // Space, line and paragraph separators (Zs, Zl, Zp), which cover no-break and ideographic
  // spaces.
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

}  // namespace

// ---- UTF-16 units ----

std::vector<std::string_view> composedCharacters(std::string_view utf8) {
  // The pieces are views into the caller's buffer and are valid only while it lives. Empty text
  // gives no pieces, and an ICU failure gives the whole text as one piece.
  std::vector<std::string_view> characters;
  if (utf8.empty()) return characters;
  UErrorCode status = U_ZERO_ERROR;
  // UTF-8 text read in place, so the boundaries are byte offsets.
  UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<std::int64_t>(utf8.size()), &status);
  // A new iterator is made on each call, unlike the per-thread one clusterStartAtOrBefore keeps.
  std::unique_ptr<icu::BreakIterator> iterator(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !iterator) {
    utext_close(text);
    characters.push_back(utf8);
    return characters;
  }
  iterator->setText(text, status);
  std::int32_t start = iterator->first();
  for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next()) {
    characters.push_back(utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  }
  // The iterator goes before the UText it reads is closed.
  iterator.reset();
  utext_close(text);
  return characters;
}

// Counts as codePointOffsetOfUtf16Index does. Example: "a😀" is 1 + 2 = 3 units, and one stray 0xFF
// byte is 1.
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

// Uses the same byte offset as substringFromUtf16Index, so the two pieces for one index always
// join back into the original text.
std::string substringToUtf16Index(std::string_view utf8, std::size_t utf16Index) {
  return std::string(utf8.substr(0, byteOffsetOfUtf16Index(utf8, utf16Index)));
}

std::string substringFromUtf16Index(std::string_view utf8, std::size_t utf16Index) {
  return std::string(utf8.substr(byteOffsetOfUtf16Index(utf8, utf16Index)));
}

std::string substringWithUtf16Range(std::string_view utf8, std::size_t location, std::size_t length) {
  // The sum is capped at kNotFound instead of wrapping when `length` is huge; a capped end reaches
  // the end of the text.
  std::size_t end = length > kNotFound - location ? kNotFound : location + length;
  std::size_t from = byteOffsetOfUtf16Index(utf8, location);
  std::size_t to = byteOffsetOfUtf16Index(utf8, end);
  return std::string(utf8.substr(from, to - from));
}

// Cuts at code-point offsets without cluster snapping, so only surrogate pairs are kept whole.
// Example: "a😀b" with location 2 and length 1 gives from = 1 and to = 5, so the whole emoji is
// replaced.
std::string replacingUtf16Range(std::string_view utf8, std::size_t location, std::size_t length,
                               std::string_view replacement) {
  const std::size_t end = length > kNotFound - location ? kNotFound : location + length;
  const std::size_t from = codePointOffsetOfUtf16Index(utf8, location);
  // The end offset is never allowed before the start offset.
  const std::size_t to = std::max(from, codePointOffsetOfUtf16Index(utf8, end));
  std::string replaced;
  replaced.reserve(from + replacement.size() + (utf8.size() - to));
  replaced.append(utf8.substr(0, from)).append(replacement).append(utf8.substr(to));
  return replaced;
}

// The UTF-16 index replacingUtf16Range actually cuts at. Example: "a😀b" with index 2 gives 1, the
// start of the pair.
std::size_t replacementCutIndex(std::string_view utf8, std::size_t utf16Index) {
  return utf16Length(utf8.substr(0, codePointOffsetOfUtf16Index(utf8, utf16Index)));
}

std::size_t gb18030Length(std::string_view utf8) {
  // One converter per thread, closed by ucnv_close when the thread ends; if it cannot be opened,
  // the UTF-8 byte count is returned instead.
  thread_local std::unique_ptr<UConverter, void (*)(UConverter*)> converter = [] {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* opened = ucnv_open("GB18030", &status);
    return std::unique_ptr<UConverter, void (*)(UConverter*)>(U_SUCCESS(status) ? opened : nullptr, ucnv_close);
  }();
  if (!converter) return utf8.size();
  // Clears any state a previous call left in this thread's converter.
  ucnv_reset(converter.get());
  icu::UnicodeString text = toUnicode(utf8);
  UErrorCode status = U_ZERO_ERROR;
  // Preflight: with no buffer the converter only counts.
  std::int32_t length = text.extract(nullptr, 0, converter.get(), status);
  return static_cast<std::size_t>(std::max(length, 0));
}

// Empty text is valid; the first sequence U8_NEXT reports as ill-formed makes the text invalid.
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
  // matches() needs the whole text to match; firstMatch finds a match anywhere.
  return withMatcher<bool>(text, pattern, [&](icu::RegexMatcher& matcher, const icu::UnicodeString&) -> Result<bool> {
    UErrorCode status = U_ZERO_ERROR;
    bool matched = matcher.matches(status);
    if (U_FAILURE(status)) return matchError(pattern, status);
    return matched;
  });
}

// Finding nothing is a success holding nullopt; an error means the pattern or the match failed.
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
                            // Each find starts after the previous match; the loop also ends on a
                            // failure, which the status check after it reports.
                            while (matcher.find(status)) {
                              auto match = matchOf(matcher, input);
                              if (!match) return match.error();
                              all.push_back(std::move(match).value());
                            }
                            if (U_FAILURE(status)) return matchError(pattern, status);
                            return all;
                          });
}

// The template uses ICU's replacement syntax: "$1" stands for group 1, and a backslash quotes the
// next character.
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

// Appends a byte key whose byte order matches compareChinese. Without the closing zero byte, keys
// of several texts can be appended one after another.
void appendChineseSortKey(std::string_view text, std::string& keys) {
  if (icu::Collator* collator = chineseCollator()) {
    const icu::UnicodeString unicode = toUnicode(text);
    // A name's key fits the buffer; a longer text's is made again at its size.
    std::array<std::uint8_t, 128> buffer;
    const std::int32_t length = collator->getSortKey(unicode, buffer.data(), static_cast<std::int32_t>(buffer.size()));
    // getSortKey returns the full length, terminator included, even when the buffer is too small,
    // so a length over 128 means the buffer holds only part of the key.
    if (length > 0 && static_cast<std::size_t>(length) <= buffer.size()) {
      // Without the key's closing zero byte.
      keys.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(length) - 1);
      return;
    }
    // Example: a key of 200 bytes grows `keys` by 200, is written into place, and pop_back drops
    // its zero byte, adding 199. If the second call gives another length, the growth is undone and
    // the raw text is used.
    if (length > 0) {
      const std::size_t start = keys.size();
      keys.resize(start + static_cast<std::size_t>(length));
      if (collator->getSortKey(unicode, reinterpret_cast<std::uint8_t*>(keys.data() + start), length) == length) {
        keys.pop_back();
        return;
      }
      keys.resize(start);
    }
  }
  // Without a collator the raw UTF-8 bytes serve as the key, which orders texts by code point, as
  // compareChinese does then.
  keys.append(text);
}

std::string chineseSortKey(std::string_view text) {
  std::string key;
  appendChineseSortKey(text, key);
  return key;
}

void sortChinese(std::vector<std::string>& texts) {
  // Texts that compare equal keep their input order; every comparison collates both strings in
  // full.
  std::stable_sort(texts.begin(), texts.end(),
                   [](const std::string& a, const std::string& b) { return compareChinese(a, b) < 0; });
}

// ---- Percent escapes ----

namespace {

// Escapes use uppercase hex. Example: "a b" with the unreserved set gives "a%20b", and "é" (bytes
// C3 A9) gives "%C3%A9".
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
  // Any set other than Legacy gets the unreserved set.
  return escapeBytes(text, set == PercentEncodeSet::Legacy ? kLegacyAllowed : kUrlQueryValueAllowed);
}

std::string percentEncodeLegacy(std::string_view text, std::string_view legalCharactersToEscape) {
  // The older function never left a bare "%" alone: it would read as the
  // start of an escape.
  constexpr std::string_view kIllegalInUrl = "\"<>\\^`{|}%";
  // Built on each call because the caller chooses which characters to escape.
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
    // An escape needs two more characters. Example: "%4" at the end of the text is an error rather
    // than a literal; "+" stays as it is.
    bool complete = i + 2 < text.size();
    int high = complete ? hexValue(text[i + 1]) : -1;
    int low = complete ? hexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) {
      return makeError(kErrorDomain, kInvalidEscapeError,
                       "invalid percent escape at byte " + std::to_string(i) + " of \"" + std::string(text) + "\"");
    }
    // Any byte from 0 to 255 can come out, which is why the whole result is checked for UTF-8
    // below.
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
  // An "&" that starts no known entity is copied as is, and the scan resumes right after it.
  // Examples: "&&amp;" gives "&&", "&foo;" stays, and "&#65;" gives "A".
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
        // Skips "&#" (2 characters) and the digits through ";".
        i = amp + 2 + numeric->second;
        continue;
      }
    } else if (std::size_t semicolon = rest.substr(0, kMaxEntityName + 1).find(';');
               semicolon != std::string_view::npos) {
      std::string_view name = rest.substr(0, semicolon);
      // A binary search of the sorted table; names are compared case-sensitively.
      auto entity = std::lower_bound(std::begin(kNamedEntities), std::end(kNamedEntities), name,
                                     [](const NamedEntity& e, std::string_view n) { return e.name < n; });
      if (entity != std::end(kNamedEntities) && entity->name == name) {
        appendUtf8(out, static_cast<UChar32>(entity->codePoint));
        // Example: for "&amp;" the semicolon is at 3, so i moves five characters past the "&".
        i = amp + 1 + semicolon + 1;
        continue;
      }
    }
    out.push_back('&');
    i = amp + 1;
  }
  // Copies what follows the last "&", or the whole text when it has none.
  if (i < text.size()) out.append(text.substr(i));
  return out;
}

// Works byte by byte: multi-byte UTF-8 bytes are 0x80 or more and pass through. Every entity
// written here is decoded back by decodeHtmlEntities, so encoding and then decoding gives back the
// input.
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
  // Starts as an empty range; it stays empty (start >= end) when the text is empty or all
  // whitespace, and an empty string is returned.
  std::size_t start = length;
  std::size_t end = 0;
  std::size_t i = 0;
  while (i < length) {
    std::size_t characterStart = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (isWhitespaceOrNewline(c)) continue;
    // start keeps the first non-whitespace character's offset, and end moves to the close of each
    // later one, so inner whitespace is kept.
    start = std::min(start, characterStart);
    end = i;
  }
  if (start >= end) return {};
  return std::string(text.substr(start, end - start));
}

std::size_t skipWhitespaceAndNewlines(std::string_view text, std::size_t from) {
  const std::uint8_t* s = bytesOf(text);
  const std::size_t length = text.size();
  // A `from` past the end is treated as the end. The result is the offset of the first
  // non-whitespace character, or the length when there is none.
  std::size_t i = std::min(from, length);
  while (i < length) {
    std::size_t characterStart = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (!isWhitespaceOrNewline(c)) return characterStart;
  }
  return length;
}

std::string lowercase(std::string_view text) {
  icu::UnicodeString u = toUnicode(text);
  // Root-locale mapping: no language-specific rules such as Turkish dotted and dotless i.
  return toUtf8(u.toLower(icu::Locale::getRoot()));
}

std::string uppercase(std::string_view text) {
  // ASCII text (codes, names of fields) upper-cases letter by letter, as the
  // root locale does, without the trip through UTF-16.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string upper(text);
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
  }
  // Full case mapping can lengthen the text, "ß" becoming "SS".
  icu::UnicodeString u = toUnicode(text);
  return toUtf8(u.toUpper(icu::Locale::getRoot()));
}

}  // namespace kelvo::Text
