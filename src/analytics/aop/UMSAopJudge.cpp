#include "analytics/aop/UMSAopJudge.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <vector>

#include "analytics/aop/UMSAopLoaderErrors.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

// Leading digits with an optional sign; 0 when there are none.
std::int64_t leadingInteger(const std::string& text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::int64_t number = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    if (number > (std::numeric_limits<std::int64_t>::max() - 9) / 10) break;
    number = number * 10 + (text[at] - '0');
  }
  return negative ? -number : number;
}

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

}  // namespace

std::shared_ptr<UMSAopJudge> UMSAopJudge::tautologyJudge() {
  static const std::shared_ptr<UMSAopJudge> judge = [] {
    auto made = std::make_shared<UMSAopJudge>();
    made->tautology = true;
    return made;
  }();
  return judge;
}

std::shared_ptr<UMSAopJudge> UMSAopJudge::judgeWithCondition(const std::string& condition) {
  auto parts = splitAt(condition, '=');
  if (parts.size() != 2) return nullptr;
  auto judge = std::make_shared<UMSAopJudge>();
  judge->leftExpression = std::move(parts[0]);
  judge->rightExpression = std::move(parts[1]);
  return judge;
}

bool UMSAopJudge::tryJudge(const Invocation& invocation) const {
  if (tautology) return true;
  const auto left = evaluate(leftExpression, invocation);
  const auto right = evaluate(rightExpression, invocation);
  if (!left || !right) return false;
  return equal(*left, *right);
}

std::optional<UMSAopJudge::Operand> UMSAopJudge::evaluate(const std::string& expression,
                                                          const Invocation& invocation) {
  if (!expression.empty() && expression[0] == '@') return constant(expression.substr(1));
  if (!expression.empty() && expression[0] == '#') return callValue(expression.substr(1), invocation);
  throw Exception(kUMSAopInvalidConfig, "invalid prefix");
}

std::optional<UMSAopJudge::Operand> UMSAopJudge::constant(const std::string& text) {
  // A constant needs its two delimiters; a shorter one has no value.
  if (text.size() < 2) return std::nullopt;
  if (text.front() == '"' && text.back() == '"') return Operand{Value(text.substr(1, text.size() - 2)), nullptr};
  if (text.front() == '(' && text.back() == ')') {
    const auto number = leadingInteger(text.substr(1, text.size() - 2));
    return Operand{Value(static_cast<std::int32_t>(number)), nullptr};
  }
  return std::nullopt;
}

std::optional<UMSAopJudge::Operand> UMSAopJudge::callValue(const std::string& text, const Invocation& invocation) {
  const auto dot = text.find('.');
  const std::string indexText = text.substr(0, dot);
  const std::string keyPath = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  const std::int64_t index = leadingInteger(indexText);
  const auto& arguments = invocation.arguments();

  InvocationValue value;
  if (index <= 0) {
    value.type = '@';
    value.object = nullptr;
  } else if (static_cast<std::size_t>(index) <= arguments.size()) {
    value = arguments[static_cast<std::size_t>(index) - 1];
  } else {
    value = invocation.returnValue();
  }
  const KVCObject* object = index <= 0 ? &invocation.target() : value.object.get();

  switch (value.type) {
    case '@': break;
    case 'B':
    case 'q':
    case 'Q':
    case 'f':
    case 'd': return Operand{value.value, nullptr};
    default: return std::nullopt;  // 'v', 32-bit integers and the rest have no value
  }
  if (keyPath.empty()) {
    if (object) return Operand{Value(), object};
    return Operand{value.value, nullptr};
  }
  if (object) {
    try {
      return Operand{ClassRegistry::valueForKeyPath(*object, keyPath), nullptr};
    } catch (const Exception&) {
      return std::nullopt;  // no such property
    }
  }
  if (value.value.is_number() || value.value.is_string()) return Operand{value.value, nullptr};
  const Value* at = &value.value;
  for (const auto& key : splitAt(keyPath, '.')) {
    if (!at->is_object() || !at->contains(key)) return std::nullopt;
    at = &(*at)[key];
  }
  return Operand{*at, nullptr};
}

bool UMSAopJudge::equal(const Operand& left, const Operand& right) {
  if (left.object || right.object) return left.object == right.object;
  if (left.data.is_null()) return false;
  const bool leftNumber = left.data.is_number() || left.data.is_boolean();
  const bool rightNumber = right.data.is_number() || right.data.is_boolean();
  if (leftNumber && rightNumber) {
    const auto asDouble = [](const Value& v) { return v.is_boolean() ? (v.get<bool>() ? 1.0 : 0.0) : v.get<double>(); };
    return asDouble(left.data) == asDouble(right.data);
  }
  return left.data == right.data;
}

}  // namespace kelvo
