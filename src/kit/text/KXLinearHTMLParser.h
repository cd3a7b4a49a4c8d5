// The forward-only scanner of question markup: passes the text before each
// tag and reads the tag behind it, its content running to the first closing
// tag of the same name (tags do not nest). Malformed markup never fails:
// what cannot be read as a tag stays text. Whitespace right after a tag and
// at the start is skipped. Made per text by its reader (the rich text view);
// main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/text/KXHtmlTagItem.h"
#include "platform/foundation/NSScanner.h"

namespace kelvo {

class KXLinearHTMLParser {
 public:
  // A scanner at the start of `text` (of an empty text for nullopt).
  static std::shared_ptr<KXLinearHTMLParser> htmlParserWithString(const std::optional<std::string>& text);
  explicit KXLinearHTMLParser(const std::optional<std::string>& text);

  const std::string& originalString() const { return string_; }

  // Passes the next run of text (unescaped; possibly empty) and reads the
  // tag behind it into the current tag (none when the text ended before a
  // complete tag). nullopt once the input was consumed.
  std::optional<std::string> nextTag();
  bool isAtEnd() const { return isEnd_; }

  // The text passed by the last nextTag, and all passed so far.
  const std::string& passedContent() const { return passedString_; }
  const std::string& meaninglessContent() const { return parsedString_; }

  // Fields of the current tag; nullopt without one.
  const std::optional<KXHtmlTagItem>& currentTag() const { return curTag_; }
  std::optional<std::string> currentTagName() const;
  std::optional<std::string> currentTagContent() const;
  std::optional<std::string> currentTagOriginalContent() const;

  // The current tag's attribute, or nullopt.
  std::optional<std::string> stringValueByAttribute(const std::string& name) const;
  // Read as a single-precision number from its start (a trailing unit is
  // ignored); 0 when missing, not starting with a number, or infinite.
  double floatValueByAttribute(const std::string& name) const;
  // The integer at its start; 0 when missing and when exactly 2147483647
  // (what larger numbers saturate to).
  int integerValueByAttribute(const std::string& name) const;

  // Character references unescaped; empty for nullopt.
  static std::string translateHTMLEscapeCharacter(const std::optional<std::string>& text);

 private:
  KXHtmlTagItem parserTag(const std::string& tagText);
  KXHtmlTagItem parserCloseTag(const std::string& tagText) const;
  // Reads the name into `item` from `inner`; false when there is none.
  static bool readName(NSScanner& inner, KXHtmlTagItem& item);
  static void readAttributes(NSScanner& inner, KXHtmlTagItem& item);

  std::string string_;
  NSScanner mainScanner_;
  std::optional<KXHtmlTagItem> curTag_;
  std::string passedString_;
  std::string parsedString_;
  bool isEnd_ = false;
};

}  // namespace kelvo
