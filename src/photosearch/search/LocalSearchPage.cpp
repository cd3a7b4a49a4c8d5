/*
 * Builds the text handed to the bundled search page and parses the links it raises, all through
 * static functions with no shared state. parametersJson gives the search object, and searchScript
 * wraps it into one call. linkItems splits a link, then decodeItem or decodeMessage reads each
 * item.
 */
#include "photosearch/search/LocalSearchPage.h"

#include <algorithm>

#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace kelvo {

std::string LocalSearchPage::parametersJson(const Parameters& parameters) {
  std::string key = parameters.searchKey;
  // Only line feeds are removed: "a\nb" becomes "ab", while a carriage return stays in the key and
  // is escaped by the dump.
  key.erase(std::remove(key.begin(), key.end(), '\n'), key.end());
  Value object = Value::object();
  object["searchKey"] = key;
  // The flag and the three ids go out as decimal text, so the page receives strings and not
  // numbers: a flag of 1 becomes "1".
  object["isSaveFlow"] = std::to_string(parameters.isSaveFlow);
  object["searchAgent"] = parameters.searchAgent;
  object["searchGradeId"] = std::to_string(parameters.searchGradeId);
  object["searchSubjectId"] = std::to_string(parameters.searchSubjectId);
  object["searchFrom"] = std::to_string(parameters.searchFrom);
  // An indent of -1 gives compact one-line output, and the replace handler swaps invalid UTF-8
  // bytes for the replacement character instead of failing, so broken typed text still gives a
  // script.
  return object.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::string LocalSearchPage::searchScript(const Parameters& parameters) {
  // A JSON string written with ASCII escapes only is a script string
  // literal too, line and paragraph separators included.
  const std::string literal = Value(parametersJson(parameters)).dump(-1, ' ', true, Value::error_handler_t::replace);
  // The page receives the JSON text as one string argument, not as an object: a key a"b gives
  // {"searchKey":"a\"b",…}, which is then escaped again as a string literal.
  return "searchQuestionsWithParams(" + literal + ")";
}

int LocalSearchPage::isSaveFlow(int imageMode, bool wifiAvailable) {
  if (imageMode == 3) return 0;
  if (imageMode == 1) return wifiAvailable ? 0 : 1;
  return 1;
}

std::optional<std::vector<std::string>> LocalSearchPage::linkItems(const std::string& url) {
  const std::string scheme = kLinkScheme;
  if (url.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
  std::vector<std::string> items;
  std::size_t start = scheme.size();
  while (true) {
    const std::size_t amp = url.find('&', start);
    items.push_back(url.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return items;
}

std::optional<std::string> LocalSearchPage::decodeItem(const std::string& item) {
  std::string text = item;
  // Pluses become blanks before percent-decoding, so an escaped plus survives: "a+b%2Bc" decodes
  // to "a b+c".
  std::replace(text.begin(), text.end(), '+', ' ');
  return decodeMessage(text);
}

std::optional<std::string> LocalSearchPage::decodeMessage(const std::string& item) {
  auto decoded = Text::percentDecode(item);
  // Any decoding failure becomes nullopt, and callers then drop the item.
  if (!decoded.ok()) return std::nullopt;
  return decoded.value();
}

}  // namespace kelvo
