// Reads the automatic event rules, the bundle list "UmsAopConfig" (kept
// scrambled and gzipped like the mapping list), and installs each rule's
// hooks. The list is an array of rules:
//   {"target": {"class", "selector", "type" (0 before, 1 after; 1 when
//               absent), "judge"} or {"start": target, "end": target},
//    "event": "id" or [{"id", "judge"}, ...]}
// A new loader per load; main thread, once at start-up after the agent.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class UMSAopAbstractObject;
class UMSAopConditionMap;
class UMSAopJudge;
class UMSAopTarget;

class UMSAopLoader {
 public:
  // The exception name of every rule error.
  static constexpr const char* kInvalidConfigException = "ums aop invalid config";

  // loadAopWithPath:. False (nothing installed) when the file cannot be read
  // as an array. Otherwise installs each dictionary's rule in order and
  // returns true; a malformed rule throws kelvo::Exception
  // kInvalidConfigException ("the start event is wrong", "the end event is
  // wrong", "lack of the classname", "lack of the methodname", "the event is
  // wrong", "the judge is not a string"), checking for each rule its target
  // first, then its event; the rules before it stay installed.
  bool loadAopWithPath(const std::string& path);
  // The same for a list already read.
  void loadRules(const Value& rules);

 private:
  static std::shared_ptr<UMSAopAbstractObject> makeRule(const Value& target);
  static std::shared_ptr<UMSAopTarget> makeTarget(const Value& description);
  static std::shared_ptr<UMSAopConditionMap> makeCondition(const Value* event);
  // The judge of a description's "judge": the always-true one when absent.
  static std::shared_ptr<UMSAopJudge> makeJudge(const Value& description);
};

}  // namespace kelvo
