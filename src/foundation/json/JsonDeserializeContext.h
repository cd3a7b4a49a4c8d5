// The state of one mapping call of JsonDeserializer: the current JSON value
// (narrowed while a map with a path runs), the caller's arguments, the object
// being filled while an object entry's judges run, and the configuration
// table the call started with (for "#" references). Made on the stack by
// JsonDeserializer::deserialize and passed by reference through the map tree;
// it lives for that call only and on its thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/json/JsonMapTable.h"
#include "foundation/json/JsonMappedValue.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class JsonDeserializeContext {
 public:
  // Maps nest (objects in objects, arrays in arrays, references to other
  // configurations) no deeper than this; a deeper branch maps to nothing, so
  // a hostile reply or a reference cycle cannot exhaust the stack.
  static constexpr int kMaxDepth = 100;
  // A call makes no more object and array steps than this; the rest of the
  // reply then maps to nothing, so no configuration can make a call endless.
  static constexpr long kMaxSteps = 1L << 18;

  // `json` and `arguments` are borrowed for the call (either may be null).
  JsonDeserializeContext(std::shared_ptr<const JsonMapTable> configs, const Value* json, std::string name,
                         const JsonMappedValue* arguments);

  // The configuration named `name`, or null.
  const JsonBaseMap* mapNamed(const std::string& name) const;
  // The caller's argument at the dotted key path `parts` (the arguments
  // themselves for no parts): each step looks a key up in a dictionary
  // argument, a JSON dictionary or an object's registered properties.
  // Nothing when there are no arguments, a step finds nothing, or the value
  // found is a JSON null.
  JsonMappedValue argumentAtPath(const std::vector<std::string>& parts) const;

  // The current JSON value; null for none.
  const Value* json = nullptr;
  // The object being filled while an object entry's judges run.
  JsonMappedValue defaultObject;
  // The configuration name of the call.
  const std::string name;
  // The caller's arguments dictionary; null for none.
  const JsonMappedValue* const arguments;
  // The class registry's generation as the call began: classes are not
  // defined while a call maps, so handles resolved in it stay valid.
  const std::uint64_t registryGeneration;

  // Restores `json` on leaving a scope that narrowed it.
  class JsonScope {
   public:
    explicit JsonScope(JsonDeserializeContext& context) : context_(context), saved_(context.json) {}
    ~JsonScope() { context_.json = saved_; }
    JsonScope(const JsonScope&) = delete;
    JsonScope& operator=(const JsonScope&) = delete;

   private:
    JsonDeserializeContext& context_;
    const Value* saved_;
  };

  // Counts one step and one level of nesting for its lifetime; `entered()` is
  // false once kMaxDepth or kMaxSteps is passed, and the caller then maps
  // nothing.
  class Nesting {
   public:
    explicit Nesting(JsonDeserializeContext& context) : context_(context) {
      ++context_.depth_;
      ++context_.steps_;
    }
    ~Nesting() { --context_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool entered() const {
      return (context_.depth_ <= kMaxDepth && context_.steps_ <= kMaxSteps) || context_.reportCut();
    }

   private:
    JsonDeserializeContext& context_;
  };

  // Whether `map` is already being applied to the current JSON value by an
  // enclosing "#" reference: applying it again could only repeat forever.
  bool isCiting(const JsonBaseMap* map) const;

  // Marks `map` as applied to the current JSON value by a "#" reference for
  // its lifetime.
  class Citing {
   public:
    Citing(JsonDeserializeContext& context, const JsonBaseMap* map) : context_(context) {
      context_.citing_.push_back({map, context_.json});
    }
    ~Citing() { context_.citing_.pop_back(); }
    Citing(const Citing&) = delete;
    Citing& operator=(const Citing&) = delete;

   private:
    JsonDeserializeContext& context_;
  };

 private:
  struct Cite {
    const JsonBaseMap* map;
    const Value* json;
  };

  // Logs the first cut of the call; false.
  bool reportCut() const;

  std::shared_ptr<const JsonMapTable> configs_;
  std::vector<Cite> citing_;
  int depth_ = 0;
  long steps_ = 0;
  // Whether a cut was logged in this call (once per call).
  mutable bool cutLogged_ = false;
};

}  // namespace kelvo
