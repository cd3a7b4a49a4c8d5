#include "foundation/util/DynamicKey.h"

#include <any>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kelvo::DynamicKey {
namespace {

using Values = std::map<const void*, std::any>;
// Keyed by the objects' control blocks, so an address reused by a new object
// never sees the values of a gone one.
using Table = std::map<std::weak_ptr<const void>, Values, std::owner_less<std::weak_ptr<const void>>>;

Table& table() {
  static Table* const instance = new Table();  // never destroyed: values may outlive static destruction order
  return *instance;
}

// Takes the values of gone objects out of the table. The caller lets them go
// after it is done with the table, since releasing a value may run code that
// calls back here.
std::vector<Values> takeValuesOfGoneObjects() {
  std::vector<Values> gone;
  Table& entries = table();
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->first.expired()) {
      gone.push_back(std::move(it->second));
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
  return gone;
}

}  // namespace

void setValue(const std::shared_ptr<const void>& object, std::any value, const void* key) {
  auto gone = takeValuesOfGoneObjects();
  if (!object) return;
  std::any previous;
  Table& entries = table();
  if (value.has_value()) {
    std::any& slot = entries[object][key];
    previous = std::exchange(slot, std::move(value));
    return;
  }
  const auto found = entries.find(object);
  if (found == entries.end()) return;
  if (const auto at = found->second.find(key); at != found->second.end()) {
    previous = std::move(at->second);
    found->second.erase(at);
  }
  if (found->second.empty()) entries.erase(found);
}

std::any valueForDynamicKey(const std::shared_ptr<const void>& object, const void* key) {
  auto gone = takeValuesOfGoneObjects();
  if (!object) return {};
  const Table& entries = table();
  const auto found = entries.find(object);
  if (found == entries.end()) return {};
  const auto at = found->second.find(key);
  return at == found->second.end() ? std::any{} : at->second;
}

}  // namespace kelvo::DynamicKey
