/*
 * Tests the linear markup scanner on the text the view feeds it, which is the input after
 * HTMLTableTag has rewritten table markup. scan() calls nextTag until the parser reports its end.
 * For each call it records the plain text passed before the tag and the tag's name, content,
 * original markup and attributes, so each row's Step list spells out the whole walk. Further tests
 * cover how numeric attributes are read, how passed text accumulates and which table tags the
 * rewrite converts.
 */
#include "kit/text/KXLinearHTMLParser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kit/text/HTMLTableTag.h"

namespace kelvo {
namespace {

// One nextTag call: what it passed and the tag it read ("-" for none).
struct Step {
  // Only passed is required; a Step with just text means a call that read no tag. content
  // separates the two cases: a self-closing tag has none (nullopt), while a tag read without its
  // closing tag has an empty string.
  Step(std::string passed, std::string tag = "-", std::optional<std::string> content = std::nullopt,
       std::string original = "", std::map<std::string, std::string> attributes = {})
      : passed(std::move(passed)), tag(std::move(tag)), content(std::move(content)), original(std::move(original)),
        attributes(std::move(attributes)) {}
  std::string passed;
  std::string tag;
  std::optional<std::string> content;
  std::string original;
  std::map<std::string, std::string> attributes;
  // The defaulted comparison checks all five fields, so EXPECT_EQ on two Step vectors compares the
  // full walk. The printer below shows any step that differs.
  bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& s) {
  out << "{passed '" << s.passed << "' tag '" << s.tag << "' content ";
  out << (s.content ? "'" + *s.content + "'" : std::string("none")) << " original '" << s.original << "' attrs";
  for (const auto& [k, v] : s.attributes) out << " " << k << "=" << v;
  return out << "}";
}

std::vector<Step> scan(const std::string& text) {
  // Rewritten the same way the view rewrites its text, so table rows reach the parser as tabs and
  // line breaks.
  KXLinearHTMLParser parser(HTMLTableTag::stringByTransformTableTag(text));
  std::vector<Step> steps;
  while (!parser.isAtEnd()) {
    auto passed = parser.nextTag();
    // A nullopt from nextTag ends the scan even when isAtEnd has not yet reported true.
    if (!passed) break;
    Step step{*passed};
    if (const auto& tag = parser.currentTag()) {
      step.tag = tag->tagName;
      step.content = tag->tagContent;
      step.original = tag->originalContent;
      step.attributes = tag->attributes;
    }
    steps.push_back(step);
    // Capped at 21 steps, so a parser that stops advancing fails the row instead of looping
    // forever.
    if (steps.size() > 20) break;  // a scanner that stops moving
  }
  return steps;
}

TEST(KXLinearHTMLParser, ScansMarkupAsTheViewReadsIt) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<Step> steps;
  };
  // The map is ordered by key. Single and double quotes are both stripped from values.
  const std::map<std::string, std::string> picture = {{"height", "20"}, {"src", "http://h/p.jpg"}, {"width", "10"}};
  const Row rows[] = {
      {"line break", "a<br/>b", {{"a", "br", std::nullopt, "<br/>"}, {"b"}}},
      {"name keeps its case", "a<BR/>b", {{"a", "BR", std::nullopt, "<BR/>"}, {"b"}}},
      // Whitespace before a tag stays, whitespace after it goes.
      {"styled word", "x <b>bold</b> y", {{"x ", "b", "bold", "<b>bold</b>"}, {"y"}}},
      {"no nesting", "<b>1<i>2</i>3</b>", {{"", "b", "1<i>2</i>3", "<b>1<i>2</i>3</b>"}}},
      {"self-closing picture",
       "<img src=\"http://h/p.jpg\" width=\"10\" height='20'/>",
       {{"", "img", std::nullopt, "<img src=\"http://h/p.jpg\" width=\"10\" height='20'/>", picture}}},
      {"picture without closing tag",
       "<img src=\"http://h/p.jpg\" width=\"10\" height=\"20\">after",
       {{"", "img", "", "<img src=\"http://h/p.jpg\" width=\"10\" height=\"20\">", picture}, {"after"}}},
      // The leading tab is skipped; the one between the cells stays.
      {"table row", "<table border=1><tr><td>a</td><td>b</td></tr></table>",
       {{"a\tb", "br", std::nullopt, "<br/>"}}},
      {"references unescaped", "1 &lt; 2&amp;&#x41;", {{"1 < 2&A"}}},
      {"lone opening bracket", "a < b", {{"a < b"}}},
      {"empty brackets", "a<>b", {{"a<"}, {">b"}}},
      {"closing tag cut short", "<b>bold</b", {{"", "b", "", "<b>"}, {"bold</b"}}},
      {"only the last bracket opens", "a<b<u>x</u>", {{"a<b", "u", "x", "<u>x</u>"}}},
      {"stray closing tag", "x</u>y", {{"x", "u", "", "</u>"}, {"y"}}},
      {"blank brackets", "a< >b", {{"a", "", std::nullopt, "< >"}, {"b"}}},
      {"other tag with content", "<font color=red>hi &amp; bye</font>",
       {{"", "font", "hi & bye", "<font color=red>hi &amp; bye</font>", {{"color", "red"}}}}},
      {"empty text", "", {}},
      {"spaces only", "  \n\t ", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(scan(row.text), row.steps);
  }
}

TEST(KXLinearHTMLParser, AttributeNumbersReadFromTheirStart) {
  // Numbers are read from the start of the value: "12.5px" gives 12.5 and "42x" gives 42. A value
  // with no leading number, or a missing attribute, gives 0.
  KXLinearHTMLParser parser(std::string("<img width=\"12.5px\" height=abc a=1e99 n=2147483647 m=42x k=-7/>"));
  parser.nextTag();
  ASSERT_TRUE(parser.currentTag());
  EXPECT_EQ(parser.floatValueByAttribute("width"), 12.5);
  EXPECT_EQ(parser.floatValueByAttribute("height"), 0);
  EXPECT_EQ(parser.floatValueByAttribute("a"), 0);
  EXPECT_EQ(parser.floatValueByAttribute("missing"), 0);
  EXPECT_EQ(parser.integerValueByAttribute("n"), 0);
  EXPECT_EQ(parser.integerValueByAttribute("m"), 42);
  EXPECT_EQ(parser.integerValueByAttribute("k"), -7);
  EXPECT_EQ(parser.stringValueByAttribute("missing"), std::nullopt);
  EXPECT_EQ(parser.stringValueByAttribute("height"), "abc");
}

TEST(KXLinearHTMLParser, PassedTextAccumulatesAndNoTagAfterTheEnd) {
  KXLinearHTMLParser parser(std::string("one<br>two<br/>three"));
  while (!parser.isAtEnd()) parser.nextTag();
  // The accumulated text joins what earlier calls passed, without any tag markup.
  EXPECT_EQ(parser.meaninglessContent(), "onetwo");
  EXPECT_EQ(parser.nextTag(), std::nullopt);
  EXPECT_EQ(parser.currentTagName(), std::nullopt);
}

TEST(HTMLTableTag, ConvertsOnlyTheExactRowAndCellTags) {
  // A cell becomes a leading tab, a row end becomes <br/>, and the table tags are dropped.
  EXPECT_EQ(HTMLTableTag::stringByTransformTableTag("<table><tr><td>a</td></tr></table>"), "\ta<br/>");
  // Opening tags that carry attributes are left as written, while the bare closing </td> is still
  // removed.
  EXPECT_EQ(HTMLTableTag::stringByTransformTableTag("<tr class=x><td align=c>a</td>"),
            "<tr class=x><td align=c>a");
  // An unclosed table tag is not converted.
  EXPECT_EQ(HTMLTableTag::stringByTransformTableTag("x<table"), "x<table");
}

}  // namespace
}  // namespace kelvo
