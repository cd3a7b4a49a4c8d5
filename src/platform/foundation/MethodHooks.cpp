#include "platform/foundation/MethodHooks.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {
namespace {

struct HookTable {
  std::mutex mutex;
  std::map<std::string, std::set<std::string>> declared;                                 // guarded by mutex
  std::map<std::pair<std::string, std::string>, MethodHooks::Interceptor> interceptors;  // guarded by mutex

  static HookTable& shared() {
    static HookTable* table = new HookTable();
    return *table;
  }
};

// The class, its registered superclasses, then the class that declares the
// method (for a receiver whose own class the registry does not know).
std::vector<std::string> chainOf(const std::string& className, const char* declaringClass) {
  std::vector<std::string> chain = ClassRegistry::classChain(className);
  if (chain.empty() && !className.empty()) chain.push_back(className);
  if (declaringClass && std::find(chain.begin(), chain.end(), declaringClass) == chain.end()) {
    chain.emplace_back(declaringClass);
  }
  return chain;
}

}  // namespace

std::atomic<bool> MethodHooks::active_{false};

void MethodHooks::declare(const std::string& className, std::initializer_list<const char*> selectors) {
  auto& table = HookTable::shared();
  std::lock_guard lock(table.mutex);
  auto& declared = table.declared[className];
  for (const char* selector : selectors) declared.insert(selector);
}

bool MethodHooks::respondsToSelector(const std::string& className, const std::string& selector) {
  // Looked up before the table is locked: a lookup may run registration
  // left for later, which declares hooks.
  const auto chain = chainOf(className, nullptr);
  auto& table = HookTable::shared();
  std::lock_guard lock(table.mutex);
  for (const auto& name : chain) {
    const auto found = table.declared.find(name);
    if (found != table.declared.end() && found->second.count(selector)) return true;
  }
  return false;
}

bool MethodHooks::classExists(const std::string& className) {
  if (ClassRegistry::isRegistered(className)) return true;
  auto& table = HookTable::shared();
  std::lock_guard lock(table.mutex);
  return table.declared.count(className) != 0;
}

void MethodHooks::intercept(const std::string& className, const std::string& selector, Interceptor interceptor) {
  auto& table = HookTable::shared();
  std::lock_guard lock(table.mutex);
  table.interceptors[{className, selector}] = std::move(interceptor);
  active_.store(true, std::memory_order_relaxed);
}

bool MethodHooks::isIntercepted(const std::string& className, const std::string& selector) {
  auto& table = HookTable::shared();
  std::lock_guard lock(table.mutex);
  return table.interceptors.count({className, selector}) != 0;
}

void MethodHooks::removeAllInterceptorsForTesting() {
  auto& table = HookTable::shared();
  std::lock_guard lock(table.mutex);
  table.interceptors.clear();
  active_.store(false, std::memory_order_relaxed);
}

void MethodHooks::dispatch(KVCObject& receiver, const char* declaringClass, const char* selector, Arguments arguments,
                           Invocation::Implementation implementation) {
  Interceptor interceptor;
  {
    // Looked up before the table is locked, as in respondsToSelector.
    const auto chain = chainOf(receiver.className(), declaringClass);
    auto& table = HookTable::shared();
    std::lock_guard lock(table.mutex);
    // Only the nearest intercepted class runs: a subclass call reaches its
    // ancestor's aspects, and the method itself runs once, never twice.
    for (const auto& name : chain) {
      const auto found = table.interceptors.find({name, selector});
      if (found != table.interceptors.end()) {
        interceptor = found->second;
        break;
      }
    }
  }
  Invocation invocation(receiver, selector, std::move(arguments), std::move(implementation));
  if (interceptor) {
    interceptor(invocation);
  } else {
    invocation.invoke();
  }
}

}  // namespace kelvo
