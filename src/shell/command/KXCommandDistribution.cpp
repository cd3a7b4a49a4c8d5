#include "shell/command/KXCommandDistribution.h"

#include "foundation/data/CollectionExtension.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "shell/command/KXViewSwitcher.h"

namespace kelvo {
namespace {

std::string decoded(std::string_view text) {
  auto plain = Text::percentDecode(text);
  return plain ? *plain : std::string(text);
}

constexpr std::string_view kArgsKey = "args";

// The query's values, in order. The "args" item is the last of a command
// and takes the rest of the query whole: an address inside it may hold a
// literal "&" or "#" (a "#" ends the query only before it).
Value parseQuery(std::string_view query) {
  Value values = Value::array();
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find_first_of("&#", start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view item = query.substr(start, end - start);
    const std::size_t equals = item.find('=');
    if (equals != std::string_view::npos && decoded(item.substr(0, equals)) == kArgsKey) {
      const std::string value = decoded(query.substr(start + equals + 1));
      auto object = CollectionExtension::dictionaryWithJSONString(value);
      values.push_back(object && object->is_object() ? *object : Value());
      break;
    }
    if (equals != std::string_view::npos) values.push_back(decoded(item.substr(equals + 1)));
    if (end == query.size() || query[end] == '#') break;
    start = end + 1;
  }
  return values;
}

// Where the value of the query's "args" item starts in `text`, or npos.
std::size_t argsValueStart(std::string_view text) {
  const std::size_t query = text.find('?');
  if (query == std::string_view::npos) return std::string_view::npos;
  for (std::size_t item = query + 1; item < text.size();) {
    if (text.substr(item).starts_with("args=")) return item + kArgsKey.size() + 1;
    const std::size_t next = text.find('&', item);
    if (next == std::string_view::npos) break;
    item = next + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::shared_ptr<KXCommandDistribution> KXCommandDistribution::getInstance() {
  static const std::shared_ptr<KXCommandDistribution> instance(new KXCommandDistribution());
  return instance;
}

std::optional<KXCommand> KXCommandDistribution::parse(const std::string& url) {
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos || schemeEnd == 0) return std::nullopt;
  KXCommand command;
  command.commandScheme = url.substr(0, schemeEnd);
  const std::size_t hostStart = schemeEnd + 3;
  const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
  command.commandHost = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  const std::size_t queryStart = url.find('?', hostStart);
  std::string_view query;
  if (queryStart != std::string::npos) {
    query = std::string_view(url).substr(queryStart + 1);
  }
  command.arguments = parseQuery(query);
  return command;
}

void KXCommandDistribution::openURLString(const std::string& text) {
  // The arguments are escaped as one query value, so that nothing in them
  // ("&", "#", "=", "%") reads as the command's own syntax.
  const std::size_t args = argsValueStart(text);
  if (args == std::string::npos) return openURL(Text::percentEncodeLegacy(text, ""));
  const std::string_view whole(text);
  openURL(Text::percentEncodeLegacy(whole.substr(0, args), "") + Text::percentEncode(whole.substr(args)));
}

void KXCommandDistribution::openURL(const std::string& url) {
  auto command = parse(url);
  if (!command || command->commandScheme != kScheme || command->commandHost != kSwitchHost) return;
  KXViewSwitcher().switchView(*command);
}

}  // namespace kelvo
