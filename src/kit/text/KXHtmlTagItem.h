// One tag found by the markup scanner (KXLinearHTMLParser): its name,
// attributes, content and the raw text it was read from. Made by the
// scanner, which keeps only the last one; a plain value.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace kelvo {

struct KXHtmlTagItem {
  // The first word inside the angle brackets, less one leading and one
  // trailing "/"; empty when the brackets hold only spaces.
  std::string tagName;
  // Attribute name to value; names keep their case and any spaces before
  // the "=", values lose one pair of enclosing quotes.
  std::map<std::string, std::string> attributes;
  // The text up to the first closing tag of the same name, unescaped; empty
  // without content or closing tag; nullopt for a self-closing tag and a tag
  // without a name.
  std::optional<std::string> tagContent;
  // The raw tag as it stood: opening tag, content and closing tag when a
  // closing tag was found, else the opening tag alone.
  std::string originalContent;
};

}  // namespace kelvo
