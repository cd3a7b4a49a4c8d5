#include "platform/foundation/JsonText.h"

#include "platform/foundation/Json.h"

namespace kelvo::JsonText {
namespace {

// Counts brackets outside strings; whether the text is JSON at all is the
// parser's to say, so malformed text only needs not to be miscounted into a
// refusal of good text.
bool nestsTooDeep(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

Result<Value> parse(std::string_view text) {
  if (nestsTooDeep(text)) return makeError(kErrorDomain, kTooDeep, "the JSON is nested too deeply");
  Value parsed = Value::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return makeError(kErrorDomain, kNotJson, "the text is not JSON");
  return parsed;
}

}  // namespace kelvo::JsonText
