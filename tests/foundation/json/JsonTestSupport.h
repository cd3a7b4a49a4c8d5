// What the mapper tests share: small model classes registered in the runtime
// class registry by registerJsonTestModels(); describe(), which writes a
// mapped result as JSON for comparing with a hand-written expectation; and
// writeScrambledList(), which makes a bundle list as the build does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/json/JsonMappedValue.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/KVCObject.h"

namespace kelvo::testing {

struct TGrade : KVCObject {
  std::int64_t level = 0;
};

struct TUser : KVCObject {
  std::string name;
  std::int64_t level = 0;
  bool vip = false;
  double score = 0;
  Value tags;
  std::shared_ptr<TGrade> grade;
  std::vector<std::shared_ptr<TUser>> friends;
};

struct TShape : KVCObject {
  std::string label;
  std::int64_t sides = 0;
};
struct TCircle : TShape {};
struct TSquare : TShape {};

// Registers TGrade, TUser, TShape, TCircle and TSquare under those names.
void registerJsonTestModels();

// Nothing -> null; a JSON value -> itself; an object -> {"@class": name}
// plus every property that differs from a new object of its class (objects
// and object arrays described alike); an array -> its elements described; a
// dictionary -> {"@dictionary": {key: described entry}}.
Value describe(const JsonMappedValue& value);

// Writes `list` into the sandbox as the build writes bundle lists
// (serialised, gzipped, scrambled) and returns the file's path.
std::string writeScrambledList(const std::string& name, const Value& list);

}  // namespace kelvo::testing
