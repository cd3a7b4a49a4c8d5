// The state of one mapping call of JsonDeserializer: the current JSON value
// (narrowed while a map with a path runs), the caller's arguments, the object
// being filled while an object entry's judges run, and the configuration
// table the call started with (for "#" references). Made on the stack by
// JsonDeserializer::deserialize and passed by reference through the map tree;
// it lives for that call only and on its thread.
#pragma once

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

  // Counts one level of nesting for its lifetime; `entered()` is false once
  // kMaxDepth is passed, and the caller then maps nothing.
  class Nesting {
   public:
    explicit Nesting(JsonDeserializeContext& context) : context_(context) { ++context_.depth_; }
    ~Nesting() { --context_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool entered() const;

   private:
    JsonDeserializeContext& context_;
  };

 private:
  std::shared_ptr<const JsonMapTable> configs_;
  int depth_ = 0;
  // Whether the cut of a too deep branch was logged in this call (once).
  mutable bool cutLogged_ = false;
};

}  // namespace kelvo
