/*
 * Keeps one sorted map from class name to its kind, default initialiser selector, instance test
 * and selector-keyed initialisers. Every lookup goes through find. On a miss, find lets
 * ClassRegistry complete deferred registrations and retries once, so lazily registered names are
 * still found. create uses the given selector or, when it is empty, the default one. It logs and
 * returns null for an unknown name, an unknown selector or an initialiser that makes nothing.
 */
#include "shell/base/ScreenTable.h"

#include <map>

#include "foundation/log/KXLog.h"
#include "platform/foundation/ClassRegistry.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {
namespace {

struct Entry {
  ScreenTable::Kind kind = ScreenTable::Kind::Other;
  std::string defaultInitializer;
  ScreenTable::InstanceTest isInstance;
  std::map<std::string, ScreenTable::Initializer> initializers;
};

std::map<std::string, Entry>& entries() {
  static std::map<std::string, Entry> table;
  return table;
}

const Entry* find(const std::string& name) {
  auto found = entries().find(name);
  // Retries only when completeDeferred reports true.
  if (found == entries().end() && ClassRegistry::completeDeferred()) found = entries().find(name);
  return found == entries().end() ? nullptr : &found->second;
}

}  // namespace

void ScreenTable::addEntry(const std::string& name, Kind kind, std::string defaultInitializer,
                           InstanceTest isInstance) {
  // Adding a name again replaces the whole entry, including any initialisers added before.
  entries()[name] = Entry{kind, std::move(defaultInitializer), std::move(isInstance), {}};
}

void ScreenTable::addInitializer(const std::string& name, const std::string& selector, Initializer initializer) {
  // If the name has no entry yet, operator[] creates a default one: kind Other, no default
  // selector, no instance test. A repeated selector replaces the earlier initialiser.
  entries()[name].initializers[selector] = std::move(initializer);
}

bool ScreenTable::isScreen(const std::string& name) { return find(name) != nullptr; }

std::vector<std::string> ScreenTable::names() {
  std::vector<std::string> names;
  // The result is ignored; the call runs so that deferred names appear, and the map yields them
  // sorted.
  ClassRegistry::completeDeferred();
  for (const auto& [name, entry] : entries()) names.push_back(name);
  return names;
}

bool ScreenTable::isKindOf(const UIViewController& controller, const std::string& name) {
  const Entry* entry = find(name);
  // An entry without an instance test answers false.
  return entry && entry->isInstance && entry->isInstance(controller);
}

std::optional<ScreenTable::Kind> ScreenTable::kindOf(const std::string& name) {
  if (const Entry* entry = find(name)) return entry->kind;
  return std::nullopt;
}

bool ScreenTable::offers(const std::string& name, const std::string& selector) {
  const Entry* entry = find(name);
  return entry && entry->initializers.count(selector) > 0;
}

std::string ScreenTable::defaultInitializer(const std::string& name) {
  const Entry* entry = find(name);
  return entry ? entry->defaultInitializer : std::string();
}

std::shared_ptr<UIViewController> ScreenTable::create(const std::string& name, const std::string& selector,
                                                      const Arguments& arguments) {
  const Entry* entry = find(name);
  if (!entry) {
    KXLog("ScreenTable: no screen named %s", name.c_str());
    return nullptr;
  }
  // With selector "" and default "init", "init" is used.
  const std::string& chosen = selector.empty() ? entry->defaultInitializer : selector;
  auto initializer = entry->initializers.find(chosen);
  if (initializer == entry->initializers.end()) {
    KXLog("ScreenTable: %s offers no initialiser %s", name.c_str(), chosen.c_str());
    return nullptr;
  }
  auto screen = initializer->second(arguments);
  if (!screen) KXLog("ScreenTable: %s %s made no screen", name.c_str(), chosen.c_str());
  return screen;
}

}  // namespace kelvo
