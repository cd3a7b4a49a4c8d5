// A condition on a hooked call, from a rule's "judge" text "left=right":
// each side a constant ("@\"text\"", "@(integer)") or a value of the call
// ("#index" or "#index.key.path": 0 the receiver, 1..n the arguments, above
// n the return value). Holds when both sides have a value and they are
// equal. A value held by std::shared_ptr; the thread of the hooked call.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/MethodHooks.h"

namespace kelvo {

class UMSAopJudge {
 public:
  // The one always-true judge (a rule without "judge").
  static std::shared_ptr<UMSAopJudge> tautologyJudge();
  // judgeWithCondition:: null unless the text has exactly one "=" (a target
  // or condition with a null judge never holds).
  static std::shared_ptr<UMSAopJudge> judgeWithCondition(const std::string& condition);

  // tryJudge:. Throws kelvo::Exception "ums aop invalid config" / "invalid
  // prefix" for a side that begins with neither "@" nor "#".
  bool tryJudge(const Invocation& invocation) const;

  bool tautology = false;
  std::string leftExpression;
  std::string rightExpression;

 private:
  // A side's value: plain data, or a registered object (compared by identity).
  struct Operand {
    Value data;
    const KVCObject* object = nullptr;
  };
  static std::optional<Operand> evaluate(const std::string& expression, const Invocation& invocation);
  static std::optional<Operand> constant(const std::string& text);
  static std::optional<Operand> callValue(const std::string& text, const Invocation& invocation);
  static bool equal(const Operand& left, const Operand& right);
};

}  // namespace kelvo
