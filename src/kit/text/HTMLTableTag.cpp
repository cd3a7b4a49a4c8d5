#include "kit/text/HTMLTableTag.h"

namespace kelvo::HTMLTableTag {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size()) {
    out.append(text, at, found - at);
    out.append(to);
  }
  out.append(text, at);
  text = std::move(out);
}

// Every "<table" or "</table" up to and with the next ">"; one without a ">"
// after it stays.
std::string removeTableTags(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('<', at);
    if (open == std::string_view::npos) break;
    std::size_t name = open + 1;
    if (name < text.size() && text[name] == '/') ++name;
    const std::size_t close = text.find('>', name);
    if (text.substr(name, 5) == "table" && close != std::string_view::npos) {
      out.append(text.substr(at, open - at));
      at = close + 1;
    } else {
      out.append(text.substr(at, open + 1 - at));
      at = open + 1;
    }
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

std::string stringByTransformTableTag(std::string_view text) {
  // Every tag this changes starts "<t" or "</t"; most texts hold none.
  if (text.find("<t") == std::string_view::npos && text.find("</t") == std::string_view::npos) {
    return std::string(text);
  }
  std::string out = removeTableTags(text);
  replaceAll(out, "<tr>", "");
  replaceAll(out, "</td>", "");
  replaceAll(out, "<td>", "\t");
  replaceAll(out, "</tr>", "<br/>");
  return out;
}

}  // namespace kelvo::HTMLTableTag
