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

Value parseQuery(std::string_view query) {
  Value values = Value::array();
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view item = query.substr(start, end - start);
    start = end + 1;
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string key = decoded(item.substr(0, equals));
    const std::string value = decoded(item.substr(equals + 1));
    if (key == "args") {
      auto object = CollectionExtension::dictionaryWithJSONString(value);
      values.push_back(object && object->is_object() ? *object : Value());
    } else {
      values.push_back(value);
    }
  }
  return values;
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
    query = query.substr(0, query.find('#'));
  }
  command.arguments = parseQuery(query);
  return command;
}

void KXCommandDistribution::openURLString(const std::string& text) { openURL(Text::percentEncodeLegacy(text, "")); }

void KXCommandDistribution::openURL(const std::string& url) {
  auto command = parse(url);
  if (!command || command->commandScheme != kScheme || command->commandHost != kSwitchHost) return;
  KXViewSwitcher().switchView(*command);
}

}  // namespace kelvo
