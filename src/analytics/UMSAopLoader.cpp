#include "analytics/UMSAopLoader.h"

#include "foundation/data/DecryptPlist.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

std::string textAt(const Value& entry, const char* key) {
  const auto found = entry.find(key);
  if (found == entry.end()) return {};
  if (found->is_string()) return found->get<std::string>();
  if (found->is_number_integer()) return std::to_string(found->get<long long>());
  return {};
}

}  // namespace

Result<void> UMSAopLoader::loadAopWithPath(const std::string& path) {
  rules_.clear();
  auto list = DecryptPlist::decryptDictionaryWithContentsOfFile(path);
  if (!list) return list.error();
  const Value& entries = (*list)["rules"];
  if (!entries.is_array()) return makeError(DecryptPlist::kErrorDomain, DecryptPlist::kNotAnArrayError,
                                            "UmsAopConfig has no list of rules");
  for (const Value& entry : entries) {
    if (!entry.is_object()) continue;
    Rule rule{textAt(entry, "class"), textAt(entry, "selector"), textAt(entry, "eventId")};
    if (rule.className.empty() || rule.selector.empty() || rule.eventId.empty()) continue;
    rules_.push_back(std::move(rule));
  }
  return {};
}

}  // namespace kelvo
