// The map of an object entry of a configuration: selects a value by its
// "@path", turns each dictionary there into an object (of its "@class", the
// caller's argument named by "@thiz", or the variant its "@judges" pick) and
// fills the object's properties from its attribute entries; an array is mapped
// element by element. Built by JsonMapLoader; immutable; any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json/JsonBaseMap.h"
#include "foundation/json/JsonPair.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

class JsonJudgeMap;

class JsonObjectMap : public JsonBaseMap {
 public:
  // `clazz`: the registered class name of the objects to create (empty for
  // none; a name no class has creates nothing). `thiz`: the "@thiz" text
  // after its first character, a key path into the caller's arguments, or
  // nullopt without "@thiz". `judge`: the "@judges" variants, or null.
  JsonObjectMap(std::string path, std::string clazz, std::optional<std::string> thiz,
                std::shared_ptr<const JsonJudgeMap> judge, std::vector<JsonPair> pairs);
  ~JsonObjectMap() override;

  const std::string& clazz() const { return clazz_; }
  const std::optional<std::string>& thiz() const { return thiz_; }
  const std::shared_ptr<const JsonJudgeMap>& judge() const { return judge_; }
  const std::vector<JsonPair>& pairs() const { return pairs_; }

  // The object this entry fills before any judge: the caller's argument at
  // thiz() when that argument is an object or a dictionary, else a new
  // object of clazz(), else nothing.
  JsonMappedValue createInstance(JsonDeserializeContext& context) const;

 protected:
  // Finds or makes the object, then sets every attribute entry whose value
  // maps to something; an attribute the object does not have, or a value the
  // property cannot hold, is skipped.
  JsonMappedValue deserializeJsonObject(JsonDeserializeContext& context, const Value& dictionary) const override;
  // Each element mapped by its kind with this entry's rules, in order; an
  // element that maps to nothing (a JSON null, no judge holding) is left out.
  JsonMappedValue deserializeJsonArray(JsonDeserializeContext& context, const Value& array) const override;

 private:
  // The registry's handles, resolved once per class and registry generation
  // so that filling many objects looks nothing up by name: the class to
  // create, and the property of each pair for one class of object filled.
  struct ResolvedClass;
  struct ResolvedProperties;

  JsonMappedValue getOrCreateInstance(JsonDeserializeContext& context) const;
  void fill(KVCObject& object, const Value& dictionary, JsonDeserializeContext& context) const;
  // The member of `dictionary` named by the one-part key path of pair `pair`.
  const Value* memberFor(std::size_t pair, const Value& dictionary) const;
  void fill(const JsonMappedValue& dictionary, JsonDeserializeContext& context) const;
  ClassRegistry::ClassHandle classHandle(std::uint64_t generation) const;
  const ResolvedProperties& propertiesFor(const KVCObject& object, std::uint64_t generation) const;
  const ResolvedProperties& resolvePropertiesFor(const KVCObject& object, std::uint64_t generation) const;

  std::string clazz_;
  std::optional<std::string> thiz_;
  std::vector<std::string> thizParts_;
  std::shared_ptr<const JsonJudgeMap> judge_;
  std::vector<JsonPair> pairs_;
  // For each pair, its map when that is a plain key path (read directly,
  // without a virtual call), else null.
  std::vector<const JsonBaseMap*> keyPaths_;
  // For each pair whose key path is one key: where that key was last found
  // in the dictionaries this entry filled from. A reply lists the keys of
  // its list elements in the same order, so the key is usually there and
  // the search is skipped. Only a hint, checked before use; relaxed atomics
  // because mappings on several threads may update it.
  std::unique_ptr<std::atomic<std::uint32_t>[]> keyHints_;

  // The latest resolutions, read without a lock; every resolution made is
  // kept in resolutions_ while the map lives, since a mapping on another
  // thread may still be reading an older one.
  mutable std::atomic<const ResolvedClass*> resolvedClass_{nullptr};
  mutable std::atomic<const ResolvedProperties*> resolvedProperties_{nullptr};
  mutable std::mutex resolveMutex_;
  mutable std::vector<std::unique_ptr<const ResolvedClass>> resolvedClasses_;             // guarded by resolveMutex_
  mutable std::vector<std::unique_ptr<const ResolvedProperties>> resolvedPropertyLists_;  // guarded by resolveMutex_
};

}  // namespace kelvo
