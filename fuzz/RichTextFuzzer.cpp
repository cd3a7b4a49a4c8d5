// The rich-text markup scanner: tags, attributes and character references
// of any text, scanned to its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "kit/text/KXLinearHTMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  const std::string text(fuzz::textOf(data, size));
  (void)KXLinearHTMLParser::translateHTMLEscapeCharacter(text);
  auto parser = KXLinearHTMLParser::htmlParserWithString(text);
  // Each step consumes input: more steps than bytes is a scanner that hangs.
  std::size_t steps = 0;
  while (parser->nextTag()) {
    if (++steps > size + 1) std::abort();
    (void)parser->currentTagName();
    (void)parser->currentTagContent();
    (void)parser->currentTagOriginalContent();
    for (const char* name : {"src", "width", "height", "href"}) {
      (void)parser->stringValueByAttribute(name);
      (void)parser->floatValueByAttribute(name);
      (void)parser->integerValueByAttribute(name);
    }
  }
  return 0;
}
