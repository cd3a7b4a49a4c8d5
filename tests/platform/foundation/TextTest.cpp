/*
 * Tests the UTF-8 text helpers: counting, cutting and replacing by UTF-16 unit index, grouping
 * composed characters, GB18030 byte length, regular expressions that report bad patterns as
 * errors, Chinese collation, percent and HTML entity coding, trimming, case mapping and UTF-8
 * validation. Most tests are tables of named rows walked in a loop, with SCOPED_TRACE naming the
 * row so a failure points at the case rather than only at the loop. The cutting tests share one
 * rule: an index landing inside a surrogate pair or composed character moves back to its start, so
 * pieces stay valid and always rejoin to the whole text.
 */
#include "platform/foundation/Text.h"
#include "platform/foundation/TextReplacement.h"
#include "platform/foundation/ChineseSortKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

// Characters in the Basic Multilingual Plane count one unit, those outside it two. Worked: "a😀中"
// is 1 + 2 + 1 = 4; the family is three emoji at 2 units each plus two joiners at 1 each, so 8. An
// invalid byte counts as a single replacement character, so "a", bad byte, "b" is 3.
TEST(Text, Utf16LengthCountsCharactersOutsideTheBmpAsTwo) {
  struct Row {
    const char* name;
    std::string text;
    std::size_t units;
  };
  const Row rows[] = {
      {"empty", "", 0},
      {"latin", "abc", 3},
      {"cjk", "中文", 2},
      {"emoji", "😀", 2},
      {"mixed", "a😀中", 4},
      {"zwj family: three emoji and two joiners", "👨‍👩‍👧", 8},
      {"precomposed e acute", "\u00E9", 1},
      {"e with combining acute", "e\u0301", 2},
      {"supplementary cjk ideograph", "𠀀", 2},
      {"invalid byte counts as one replacement", "a\xFF" "b", 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Text::utf16Length(row.text), row.units);
  }
}

// Both ends of a cut move back to the start of a pair they land inside. So "from 2" starts at unit
// 1 and keeps the emoji, while range (1,1) runs from 1 to 2, its end moves back to 1, and nothing
// is left. Range (2,2) starts back at 1 and ends at 4, giving "😀b". A length of kNotFound is
// clamped to the end of the text like any other length past it.
TEST(Text, CutsInsideASurrogatePairMoveBackBeforeThePair) {
  // "a😀b": 'a' is unit 0, the emoji units 1-2, 'b' unit 3.
  const std::string text = "a😀b";
  struct Row {
    const char* name;
    std::string got;
    std::string expected;
  };
  const Row rows[] = {
      {"to 1", Text::substringToUtf16Index(text, 1), "a"},
      {"to 2 is inside the pair", Text::substringToUtf16Index(text, 2), "a"},
      {"to 3", Text::substringToUtf16Index(text, 3), "a😀"},
      {"to past the end", Text::substringToUtf16Index(text, 100), text},
      {"from 2 is inside the pair", Text::substringFromUtf16Index(text, 2), "😀b"},
      {"from 3", Text::substringFromUtf16Index(text, 3), "b"},
      {"from past the end", Text::substringFromUtf16Index(text, 100), ""},
      {"range starting inside the pair", Text::substringWithUtf16Range(text, 2, 2), "😀b"},
      {"range ending inside the pair", Text::substringWithUtf16Range(text, 0, 2), "a"},
      {"range that is half a pair", Text::substringWithUtf16Range(text, 1, 1), ""},
      {"range past the end", Text::substringWithUtf16Range(text, 3, 100), "b"},
      {"range with a huge length", Text::substringWithUtf16Range(text, 1, Text::kNotFound), "😀b"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.got, row.expected);
  }
}

// Combining marks, skin-tone modifiers, joiner-linked emoji and the two regional indicators of a
// flag each stay with their base as one piece; "\r\n" is one piece while a lone "\n" is its own.
TEST(Text, ComposedCharactersKeepMarksModifiersAndJoinersWithTheirBase) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
  };
  const Row rows[] = {
      {"empty", "", {}},
      {"plain and Han", "a题", {"a", "题"}},
      {"a surrogate pair", "😀b", {"😀", "b"}},
      {"a combining accent", "e\u0301x", {"e\u0301", "x"}},
      {"a skin tone", "👍🏽!", {"👍🏽", "!"}},
      {"a family joined by ZWJ", "👨‍👩‍👧", {"👨‍👩‍👧"}},
      {"a flag", "🇨🇳", {"🇨🇳"}},
      {"line feeds", "a\n\r\n", {"a", "\n", "\r\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto characters = Text::composedCharacters(row.text);
    // Copying into a vector of strings lets the rows compare whatever container composedCharacters
    // returns.
    EXPECT_EQ(std::vector<std::string>(characters.begin(), characters.end()), row.expected);
  }
}

TEST(Text, CutsInsideAComposedCharacterMoveBackBeforeIt) {
  struct Row {
    const char* name;
    std::string text;
    std::size_t index;
    std::string head;
  };
  const Row rows[] = {
      // "e" is unit 1, its accent unit 2.
      {"between a letter and its accent", "ae\u0301x", 2, "a"},
      {"after the accent", "ae\u0301x", 3, "ae\u0301"},
      // 👍 is units 1-2, the skin tone 3-4.
      {"between an emoji and its skin tone", "a👍🏽b", 3, "a"},
      // 👨 1-2, joiner 3, 👩 4-5, joiner 6, 👧 7-8.
      {"after the joiner of a family", "a👨‍👩‍👧b", 4, "a"},
      {"inside the last member of a family", "a👨‍👩‍👧b", 8, "a"},
      {"after a whole family", "a👨‍👩‍👧b", 9, "a👨‍👩‍👧"},
      // Two regional indicators make one flag: units 0-1 and 2-3.
      {"between the halves of a flag", "🇨🇳!", 2, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Text::substringToUtf16Index(row.text, row.index), row.head);
    // The head and tail must rejoin to the text, so the tail starts exactly where the head was
    // moved back to: nothing is dropped or doubled.
    EXPECT_EQ(Text::substringToUtf16Index(row.text, row.index) + Text::substringFromUtf16Index(row.text, row.index),
              row.text);
  }
  // The range covers only the accent at unit 2, but its start moves back to the "e" at unit 1, so
  // the whole composed character comes out.
  EXPECT_EQ(Text::substringWithUtf16Range("ae\u0301x", 2, 1), "e\u0301");
}

// Unlike cuts, a replacement may split a composed character: it edits exactly the units named, so
// an accent or skin tone can be removed or changed alone. Only a surrogate pair is widened:
// location 2 inside the emoji moves back to unit 1 and the range 1 to 3 removes the whole pair,
// giving "acb". A length past the end stops at the end ("ab" from 1 gives "ax"), and a location
// past the end appends.
TEST(Text, AReplacementTakesExactlyTheUnitsItIsGiven) {
  struct Row {
    const char* name;
    std::string text;
    std::size_t location, length;
    std::string replacement, result;
  };
  const Row rows[] = {
      // "e" is unit 0, its accent unit 1.
      {"the letter under an accent", "e\u0301x", 0, 1, "a", "a\u0301x"},
      {"the accent alone", "e\u0301x", 1, 1, "", "ex"},
      {"an insertion between a letter and its accent", "e\u0301x", 1, 0, "\u0300", "e\u0300\u0301x"},
      // 👍 is units 0-1, the skin tone 2-3.
      {"an emoji's skin tone", "👍🏽!", 2, 2, "", "👍!"},
      // 😀 is units 1-2: a range that starts inside it takes the whole pair.
      {"from inside a surrogate pair", "a😀b", 2, 1, "c", "acb"},
      {"a length past the end", "ab", 1, 100, "x", "ax"},
      {"a location past the end", "ab", 5, 0, "x", "abx"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Text::replacingUtf16Range(row.text, row.location, row.length, row.replacement), row.result);
  }
}

TEST(Text, EveryCutGivesValidPiecesThatJoinBackToTheText) {
  const std::string text = "题😀a中👍🏽b𠀀e\u0301👨‍👩‍👧";
  // Going to one past the length also checks that an index beyond the text is clamped.
  for (std::size_t n = 0; n <= Text::utf16Length(text) + 1; ++n) {
    SCOPED_TRACE(n);
    std::string head = Text::substringToUtf16Index(text, n);
    std::string tail = Text::substringFromUtf16Index(text, n);
    EXPECT_TRUE(Text::isValidUtf8(head));
    EXPECT_TRUE(Text::isValidUtf8(tail));
    // Cuts only ever move back, so the head is never longer than n units.
    EXPECT_LE(Text::utf16Length(head), n);
    EXPECT_EQ(head + tail, text);
  }
}

// ASCII is one byte, common Han and other BMP characters such as the euro sign and é are two,
// characters outside the BMP four. Worked: "a中😀" is 1 + 2 + 4 = 7.
TEST(Text, Gb18030LengthCountsTwoBytesPerCommonHanAndFourOutsideTheBmp) {
  struct Row {
    const char* name;
    std::string text;
    std::size_t bytes;
  };
  const Row rows[] = {
      {"empty", "", 0},
      {"ascii", "abc", 3},
      {"common han", "中文", 4},
      {"emoji", "😀", 4},
      {"euro sign", "€", 2},
      {"latin with accent", "\u00E9", 2},
      {"mixed", "a中😀", 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Text::gb18030Length(row.text), row.bytes);
  }
}

// matches demands the pattern cover the whole text while firstMatch succeeds on any part. Twelve
// digits fail the eleven-digit mobile pattern as a whole but still contain a match; "a*" matches
// the empty text, so an empty match counts as found.
TEST(Text, MatchesRequiresTheWholeTextWhileFirstMatchFindsAPart) {
  struct Row {
    const char* name;
    std::string text;
    std::string pattern;
    bool whole;
    bool found;
  };
  const Row rows[] = {
      {"digits only", "123", "\\d+", true, true},
      {"digits inside letters", "a123b", "\\d+", false, true},
      {"mobile number", "13812345678", "1[3-9]\\d{9}", true, true},
      {"mobile number too long", "138123456789", "1[3-9]\\d{9}", false, true},
      {"han characters", "中文", "[\\u4e00-\\u9fa5]+", true, true},
      {"no match at all", "abc", "\\d", false, false},
      {"empty text against optional pattern", "", "a*", true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto whole = Text::matches(row.text, row.pattern);
    // The error description is streamed into the failure message so a pattern rejected here shows
    // why.
    ASSERT_TRUE(whole.ok()) << whole.error().description;
    EXPECT_EQ(*whole, row.whole);
    auto first = Text::firstMatch(row.text, row.pattern);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->has_value(), row.found);
  }
}

// Unbalanced groups, an unclosed class, a leading quantifier and a reversed repeat count all fail,
// and every regex function reports them rather than throwing.
TEST(Text, InvalidPatternIsAnErrorFromEveryRegexFunction) {
  for (const char* pattern : {"(abc", "[a-", "*x", "a{2,1}"}) {
    SCOPED_TRACE(pattern);
    auto whole = Text::matches("abc", pattern);
    ASSERT_FALSE(whole.ok());
    EXPECT_EQ(whole.error().domain, Text::kErrorDomain);
    EXPECT_EQ(whole.error().code, Text::kInvalidPatternError);
    EXPECT_FALSE(Text::firstMatch("abc", pattern).ok());
    EXPECT_FALSE(Text::allMatches("abc", pattern).ok());
    EXPECT_FALSE(Text::replaceAll("abc", pattern, "x").ok());
    // Cached: the second use gives the same error.
    auto again = Text::matches("abc", pattern);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), whole.error());
  }
}

// Worked units for "😀ab12cd345": emoji 0-1, a 2, b 3, "12" 4-5, c 6, d 7, "34" 8-9, "5" 10. The
// last match has no second digit, so its optional group gets location kNotFound and an empty
// capture; captures[0] is the whole match.
TEST(Text, MatchRangesAreUtf16AndAbsentGroupsAreNotFound) {
  // The emoji takes units 0-1, so "12" starts at unit 4.
  auto all = Text::allMatches("😀ab12cd345", "(\\d)(\\d)?");
  ASSERT_TRUE(all.ok());
  ASSERT_EQ(all->size(), 3u);
  const auto& first = (*all)[0];
  EXPECT_EQ(first.range(), (Text::Utf16Range{4, 2}));
  EXPECT_EQ(first.captures, (std::vector<std::string>{"12", "1", "2"}));
  EXPECT_EQ((*all)[1].range(), (Text::Utf16Range{8, 2}));
  const auto& last = (*all)[2];
  EXPECT_EQ(last.range(), (Text::Utf16Range{10, 1}));
  EXPECT_EQ(last.text(), "5");
  EXPECT_EQ(last.ranges[2].location, Text::kNotFound);
  EXPECT_EQ(last.captures[2], "");

  auto none = Text::allMatches("abc", "\\d");
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());
}

// "$n" inserts group n's text; a backslash before the dollar makes it literal, so "\$$1" gives
// "$5". An empty replacement deletes each match.
TEST(Text, ReplaceAllUsesDollarGroupTemplates) {
  struct Row {
    const char* name;
    std::string text;
    std::string pattern;
    std::string replacement;
    std::string expected;
  };
  const Row rows[] = {
      {"groups reordered", "2024-01-05 and 2023-12-31", "(\\d+)-(\\d+)-(\\d+)", "$3/$2/$1",
       "05/01/2024 and 31/12/2023"},
      {"escaped dollar", "price 5", "(\\d+)", "\\$$1", "price $5"},
      {"html tags stripped", "<p>题目</p><br/>", "<[^>]+>", "", "题目"},
      {"no match leaves the text", "abc", "\\d", "x", "abc"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto replaced = Text::replaceAll(row.text, row.pattern, row.replacement);
    ASSERT_TRUE(replaced.ok()) << replaced.error().description;
    EXPECT_EQ(*replaced, row.expected);
  }
  // A template naming a group the pattern lacks is an error, not a crash.
  EXPECT_FALSE(Text::replaceAll("abc", "(b)", "$9").ok());
}

// Han strings sort by pinyin (a, li, wang, zhang) and all come before Latin ones. Latin letters
// compare ignoring case here, since "alice" precedes "Bob" although a plain byte order would put
// the capital B first.
TEST(Text, ChineseSortFollowsPinyinWithHanBeforeLatin) {
  std::vector<std::string> names = {"张", "王", "李", "阿"};
  Text::sortChinese(names);
  EXPECT_EQ(names, (std::vector<std::string>{"阿", "李", "王", "张"}));

  std::vector<std::string> mixed = {"张三", "Bob", "阿姨", "李四", "alice", "北京"};
  Text::sortChinese(mixed);
  EXPECT_EQ(mixed, (std::vector<std::string>{"阿姨", "北京", "李四", "张三", "alice", "Bob"}));

  EXPECT_LT(Text::compareChinese("阿", "张"), 0);
  EXPECT_GT(Text::compareChinese("张", "阿"), 0);
  EXPECT_EQ(Text::compareChinese("中文", "中文"), 0);

  // The collation keys order as their texts compare.
  mixed.insert(mixed.end(), {"张三", "", "張三", "alice "});
  for (const auto& a : mixed) {
    for (const auto& b : mixed) {
      SCOPED_TRACE(a + " / " + b);
      const std::string keyA = Text::chineseSortKey(a);
      const std::string keyB = Text::chineseSortKey(b);
      // Byte-wise key comparison must give the same sign as compareChinese for every pair, and
      // since the expected values are exactly -1, 0 or 1, compareChinese must return only those.
      EXPECT_EQ(keyA < keyB ? -1 : (keyB < keyA ? 1 : 0), Text::compareChinese(a, b));
    }
  }
}

// Each encoded row also decodes back to its text. UrlQueryValue keeps unreserved ASCII but escapes
// the query delimiters, space, plus, slash and question mark; Legacy also escapes the reserved set
// and characters illegal in URLs. Han is escaped byte by byte in UTF-8: two characters give six
// escapes.
TEST(Text, PercentEncodeEscapesAllButTheSetAndDecodesBack) {
  struct Row {
    const char* name;
    std::string text;
    Text::PercentEncodeSet set;
    std::string encoded;
  };
  using Set = Text::PercentEncodeSet;
  const Row rows[] = {
      {"query value with delimiters and han", "&=# 中文", Set::UrlQueryValue, "%26%3D%23%20%E4%B8%AD%E6%96%87"},
      {"unreserved stay", "aZ09-._~", Set::UrlQueryValue, "aZ09-._~"},
      {"plus slash question", "a+b/c?d", Set::UrlQueryValue, "a%2Bb%2Fc%3Fd"},
      {"legacy escapes the listed characters", "!*'();:@&=+$,/?%#[]", Set::Legacy,
       "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
      {"legacy escapes characters illegal in urls", "\"<>\\^`{|} ", Set::Legacy,
       "%22%3C%3E%5C%5E%60%7B%7C%7D%20"},
      {"legacy keeps unreserved", "aZ09-._~", Set::Legacy, "aZ09-._~"},
      {"legacy escapes han", "&=# 中文", Set::Legacy, "%26%3D%23%20%E4%B8%AD%E6%96%87"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Text::percentEncode(row.text, row.set), row.encoded);
    auto decoded = Text::percentDecode(row.encoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error().description;
    EXPECT_EQ(*decoded, row.text);
  }
}

TEST(Text, PercentDecodeRejectsBrokenEscapesAndKeepsPlus) {
  // Escapes cut short, with non-hex digits, or whose bytes are not valid UTF-8 all fail with
  // kInvalidEscapeError.
  for (const char* bad : {"%", "abc%4", "%zz", "%G0", "%FF", "%E4%B8"}) {
    SCOPED_TRACE(bad);
    auto decoded = Text::percentDecode(bad);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().code, Text::kInvalidEscapeError);
  }
  // Plus stays a literal plus rather than becoming a space, and lower-case hex in "%2b" is
  // accepted.
  auto plus = Text::percentDecode("a+b%2b");
  ASSERT_TRUE(plus.ok());
  EXPECT_EQ(*plus, "a+b+");
}

// Decoding is one pass, so "&amp;lt;" yields "&lt;" and not "<". Names match case-sensitively and
// need the semicolon; numbers may be decimal or hex with x or X. A number that is empty, zero, a
// surrogate, past U+10FFFF or too large to hold is left as written.
TEST(Text, DecodeHtmlEntitiesReplacesKnownOnesOnceAndLeavesTheRest) {
  struct Row {
    const char* name;
    std::string html;
    std::string text;
  };
  const Row rows[] = {
      {"basic five", "&lt;b&gt; &amp; &quot;x&quot; &apos;y&apos;", "<b> & \"x\" 'y'"},
      {"decoded only once", "&amp;lt;", "&lt;"},
      {"decimal and hex", "&#20013;&#x6587;&#X41;", "中文A"},
      {"typography", "&hellip;&mdash;&ndash;&ldquo;&rdquo;&lsquo;&rsquo;", "…—–“”‘’"},
      {"symbols", "&copy;&reg;&times;&divide;&middot;&laquo;&raquo;&deg;&plusmn;", "©®×÷·«»°±"},
      {"nbsp", "a&nbsp;b", "a\u00A0b"},
      // Greek, maths and accented letters: the whole HTML 4 list, case kept.
      {"greek by case", "&Alpha;&alpha;&Omega;&thetasym;", "ΑαΩϑ"},
      {"maths", "&sum;&radic;&infin;&ne;&le;&ge;&isin;&part;", "∑√∞≠≤≥∈∂"},
      {"latin letters", "&eacute;&Uuml;&szlig;&AElig;&yuml;", "éÜßÆÿ"},
      {"arrows and shapes", "&hArr;&loz;&spades;&lceil;", "⇔◊♠⌈"},
      {"wrong case stays", "&AMP; &Eacute", "&AMP; &Eacute"},
      {"emoji by number", "&#128512;", "😀"},
      {"unknown name stays", "&unknown; &foo", "&unknown; &foo"},
      {"bare ampersand stays", "AT&T & co", "AT&T & co"},
      {"missing semicolon stays", "&amp &#65", "&amp &#65"},
      {"empty number stays", "&#; &#x;", "&#; &#x;"},
      {"zero stays", "&#0;", "&#0;"},
      {"surrogate stays", "&#xD800;", "&#xD800;"},
      {"past unicode stays", "&#x110000; &#99999999999999999999;", "&#x110000; &#99999999999999999999;"},
      {"trailing ampersand", "a&", "a&"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Text::decodeHtmlEntities(row.html), row.text);
  }
}

// The five characters are escaped, the apostrophe as the numeric "&#39;"; Han passes through, and
// decoding restores the original text.
TEST(Text, EncodeHtmlEntitiesEscapesTheFiveAndRoundTrips) {
  const std::string text = "<a href=\"x\">Tom & Jerry's 中文</a>";
  const std::string html = Text::encodeHtmlEntities(text);
  EXPECT_EQ(html, "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s 中文&lt;/a&gt;");
  EXPECT_EQ(Text::decodeHtmlEntities(html), text);
}

// Whitespace includes Unicode spaces and line breaks such as the ideographic space, no-break
// space, line separator and next line, but not the zero-width space; only the ends are trimmed.
TEST(Text, TrimRemovesUnicodeWhitespaceAndNewlinesAtBothEnds) {
  struct Row {
    const char* name;
    std::string text;
    std::string trimmed;
  };
  const Row rows[] = {
      {"ascii", " \t a b \r\n", "a b"},
      {"ideographic space", "\u3000中文\u3000", "中文"},
      {"nbsp and line separator", "\u00A0x\u2028", "x"},
      {"next line", "\u0085x\u0085", "x"},
      {"only whitespace", " \n\t ", ""},
      {"empty", "", ""},
      {"zero width space is not whitespace", "\u200Bx", "\u200Bx"},
      {"inner whitespace kept", "a \n b", "a \n b"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Text::trimWhitespaceAndNewlines(row.text), row.trimmed);
  }
}

// Full mapping can change length: "ß" uppercases to "SS". Digits and punctuation pass unchanged,
// and "I" lowercases to a plain "i" without any locale rule.
TEST(Text, CaseMappingIsFullUnicode) {
  EXPECT_EQ(Text::lowercase("ÀÉÎ ABC 中文"), "àéî abc 中文");
  EXPECT_EQ(Text::uppercase("straße"), "STRASSE");
  EXPECT_EQ(Text::uppercase("item1.tel;type=cell:+86 (138)"), "ITEM1.TEL;TYPE=CELL:+86 (138)");
  EXPECT_EQ(Text::lowercase("I"), "i");  // not the Turkish dotless i
}

// Overlong forms, encoded surrogates, truncated sequences, values past U+10FFFF and lone
// continuation bytes are each rejected; the empty string is valid.
TEST(Text, IsValidUtf8RejectsMalformedSequences) {
  struct Row {
    const char* name;
    std::string text;
    bool valid;
  };
  const Row rows[] = {
      {"ascii", "abc", true},
      {"han and emoji", "中文😀", true},
      {"empty", "", true},
      {"overlong slash", "\xC0\xAF", false},
      {"encoded surrogate", "\xED\xA0\x80", false},
      {"truncated han", "\xE4\xB8", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lone continuation byte", "a\x80", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Text::isValidUtf8(row.text), row.valid);
  }
}

}  // namespace
}  // namespace kelvo
