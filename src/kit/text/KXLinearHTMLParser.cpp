/*
 * Walks question markup one tag at a time with one scanner over the whole text. nextTag takes the
 * text before the next "<", then the tag up to its ">", and passes that tag text to parserTag or
 * parserCloseTag, which fill curTag_. parserTag also looks ahead for the closing tag and, when it
 * finds one, consumes the content and the closing tag, so scanning resumes past them; otherwise it
 * rewinds. readName and readAttributes read the inside of a tag with a second scanner. The
 * attribute readers interpret curTag_'s values, so they only mean something right after a nextTag
 * that produced a tag.
 */
#include "kit/text/KXLinearHTMLParser.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/foundation/Text.h"

namespace kelvo {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the number at the start of `s` (sign, digits, fraction,
// exponent), 0 when there is none.
std::size_t numberPrefix(std::string_view s) {
  // For "12.5e3px" this returns 6. For ".5" it returns 2. For "1e" it returns 1, because an
  // exponent counts only when a digit follows it.
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  // A lone sign or dot, such as "-" or "-.", is not a number, and any exponent after it is not
  // looked at.
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && isDigit(s[j])) {
      while (j < s.size() && isDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

}  // namespace

std::shared_ptr<KXLinearHTMLParser> KXLinearHTMLParser::htmlParserWithString(const std::optional<std::string>& text) {
  return std::make_shared<KXLinearHTMLParser>(text);
}

// string_ is declared before mainScanner_, so it is filled before the scanner is built from it.
KXLinearHTMLParser::KXLinearHTMLParser(const std::optional<std::string>& text)
    : string_(text.value_or("")), mainScanner_(string_) {}

std::string KXLinearHTMLParser::translateHTMLEscapeCharacter(const std::optional<std::string>& text) {
  return text ? Text::decodeHtmlEntities(*text) : std::string();
}

std::optional<std::string> KXLinearHTMLParser::nextTag() {
  // The previous tag is dropped first. A call that ends in plain text therefore leaves no current
  // tag, and the attribute readers give nullopt or 0.
  curTag_.reset();
  // Returning nullopt here, with isEnd_ set, is the only way nextTag reports input that was
  // already used up.
  if (mainScanner_.isAtEnd()) {
    isEnd_ = true;
    return std::nullopt;
  }
  passedString_.clear();
  std::string scanned;
  if (mainScanner_.scanUpToString("<", &scanned)) passedString_ += scanned;
  // No "<" is left, so the rest is plain text. It is returned unescaped, with isEnd_ set.
  if (mainScanner_.isAtEnd()) {
    isEnd_ = true;
    passedString_ = Text::decodeHtmlEntities(passedString_);
    return passedString_;
  }
  std::string tagText;
  // The scanner stops on the ">" without taking it, and tagText still starts with its "<".
  mainScanner_.scanUpToString(">", &tagText);
  // A "<" with no ">" after it is not a tag. It and the text after it are returned as text.
  if (mainScanner_.isAtEnd()) {
    passedString_ += tagText;
    isEnd_ = true;
    passedString_ = Text::decodeHtmlEntities(passedString_);
    return passedString_;
  }
  // Only the last "<" before the ">" opens a tag.
  for (std::size_t inner; (inner = tagText.find('<', 1)) != std::string::npos;) {
    passedString_.append(tagText, 0, inner);
    tagText.erase(0, inner);
  }
  // A last "/" marks a self-closing tag. Its ">" is stepped over by hand, as for any tag, so the
  // scan resumes past it.
  if (tagText.back() == '/') {
    tagText += '>';
    mainScanner_.setScanLocation(mainScanner_.scanLocation() + 1);
    curTag_ = parserCloseTag(tagText);
  } else if (tagText.back() == '<') {
    // An empty pair of brackets: text, and the ">" opens the next text.
    passedString_ += tagText;
  } else {
    tagText += '>';
    mainScanner_.setScanLocation(mainScanner_.scanLocation() + 1);
    curTag_ = parserTag(tagText);
  }
  // The text is unescaped before it joins parsedString_, so both hold decoded text.
  passedString_ = Text::decodeHtmlEntities(passedString_);
  parsedString_ += passedString_;
  return passedString_;
}

// The name runs to the first space. The scan fails when nothing is read, so the tag gets no name.
// A closing tag "</b>" arrives here as "/b" and is named "b", like its opening tag.
bool KXLinearHTMLParser::readName(NSScanner& inner, KXHtmlTagItem& item) {
  std::string name;
  if (!inner.scanUpToString(" ", &name)) return false;
  if (!name.empty() && name.front() == '/') name.erase(0, 1);
  if (!name.empty() && name.back() == '/') name.pop_back();
  item.tagName = std::move(name);
  return true;
}

// Each pair is read as the text up to "=" and then the text up to the next space. For example,
// width="20" height=30 gives width 20 and height 30.
void KXLinearHTMLParser::readAttributes(NSScanner& inner, KXHtmlTagItem& item) {
  while (!inner.isAtEnd()) {
    std::string key;
    // A word with no "=" after it, or an "=" that ends the tag, stops the reading. Attributes read
    // before it stay.
    if (!inner.scanUpToString("=", &key) || inner.isAtEnd()) return;
    inner.scanString("=");
    std::string value;
    if (!inner.scanUpToString(" ", &value)) return;
    if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                              (value.front() == '\'' && value.back() == '\''))) {
      value = value.substr(1, value.size() - 2);
    }
    // A repeated name keeps its last value.
    item.attributes[key] = value;
  }
}

KXHtmlTagItem KXLinearHTMLParser::parserTag(const std::string& tagText) {
  KXHtmlTagItem item;
  // tagText holds both brackets, so substr(1, size - 2) is exactly the inside.
  NSScanner inner(tagText.substr(1, tagText.size() - 2));
  if (!readName(inner, item)) {
    item.originalContent = tagText;
    return item;
  }
  // The content search moves the shared scanner. Its position is remembered so that a tag with no
  // closing tag leaves the scan right after the tag itself.
  const std::size_t remembered = mainScanner_.scanLocation();
  std::string content;
  std::string closing;
  // The content runs to the first "</" followed by the name. When that comes right away, nothing
  // is scanned and hasContent is false.
  const bool hasContent = mainScanner_.scanUpToString("</" + item.tagName, &content);
  bool closed = false;
  // The closing tag is taken up to its ">", and the ">" is stepped over. Without "</name", or
  // without a ">" after it, the tag counts as unclosed.
  if (!mainScanner_.isAtEnd() && mainScanner_.scanUpToString(">", &closing) && !mainScanner_.isAtEnd()) {
    closing += '>';
    mainScanner_.setScanLocation(mainScanner_.scanLocation() + 1);
    closed = true;
  }
  if (!closed) {
    mainScanner_.setScanLocation(remembered);
    item.originalContent = tagText;
  } else if (hasContent) {
    item.tagContent = content;
    item.originalContent = tagText + content + closing;
  } else {
    item.originalContent = tagText + closing;
  }
  readAttributes(inner, item);
  // value_or makes tagContent present, possibly empty, for every named tag read here. parseHTML's
  // "p" branch depends on this.
  item.tagContent = Text::decodeHtmlEntities(item.tagContent.value_or(""));
  return item;
}

// tagText ends in "/>", so substr(1, size - 3) drops "<" and "/>"; "<br/>" gives "br". There is no
// content lookahead: tagContent stays nullopt and the scan position is left alone.
KXHtmlTagItem KXLinearHTMLParser::parserCloseTag(const std::string& tagText) const {
  KXHtmlTagItem item;
  item.originalContent = tagText;
  NSScanner inner(tagText.substr(1, tagText.size() - 3));
  if (readName(inner, item)) readAttributes(inner, item);
  return item;
}

std::optional<std::string> KXLinearHTMLParser::currentTagName() const {
  return curTag_ ? std::optional(curTag_->tagName) : std::nullopt;
}

std::optional<std::string> KXLinearHTMLParser::currentTagContent() const {
  return curTag_ ? curTag_->tagContent : std::nullopt;
}

std::optional<std::string> KXLinearHTMLParser::currentTagOriginalContent() const {
  return curTag_ ? std::optional(curTag_->originalContent) : std::nullopt;
}

std::optional<std::string> KXLinearHTMLParser::stringValueByAttribute(const std::string& name) const {
  if (!curTag_) return std::nullopt;
  const auto found = curTag_->attributes.find(name);
  if (found == curTag_->attributes.end()) return std::nullopt;
  return found->second;
}

// Leading whitespace is skipped and only the number prefix is parsed. " 12.5px" gives 12.5, and
// "abc" gives 0.
double KXLinearHTMLParser::floatValueByAttribute(const std::string& name) const {
  const auto value = stringValueByAttribute(name);
  if (!value) return 0;
  const std::size_t start = Text::skipWhitespaceAndNewlines(*value, 0);
  const std::string number = value->substr(start, numberPrefix(std::string_view(*value).substr(start)));
  if (number.empty()) return 0;
  // Parsed as a double, then narrowed to single precision. "0.1" comes back as about
  // 0.10000000149, and a positive overflow becomes infinity, which returns 0.
  const float f = static_cast<float>(std::strtod(number.c_str(), nullptr));
  if (std::isinf(f) && f > 0) return 0;
  return static_cast<double>(f);
}

// Digits accumulate, capped at 2147483648, so a long input cannot overflow the long long. "12abc"
// gives 12, and "-99999999999" gives -2147483648.
int KXLinearHTMLParser::integerValueByAttribute(const std::string& name) const {
  const auto value = stringValueByAttribute(name);
  if (!value) return 0;
  std::size_t i = Text::skipWhitespaceAndNewlines(*value, 0);
  bool negative = false;
  if (i < value->size() && ((*value)[i] == '+' || (*value)[i] == '-')) negative = (*value)[i++] == '-';
  long long n = 0;
  constexpr long long kMax = std::numeric_limits<int>::max();
  while (i < value->size() && isDigit((*value)[i])) {
    n = std::min(n * 10 + ((*value)[i++] - '0'), kMax + 1);
  }
  // A negative value is clamped to the int minimum. For example, "-2147483647" stays -2147483647.
  if (negative) return static_cast<int>(std::max(-n, -kMax - 1));
  // The platform's reading saturates; the largest value means "unreadable".
  return n >= kMax ? 0 : static_cast<int>(n);
}

}  // namespace kelvo
