/*
 * Keeps each argument set as a heap copy behind a unique_ptr, so "never set" is a null pointer.
 * The getters map that null pointer to one static null Value, so callers always get a reference.
 */
#include "shell/base/ScreenArguments.h"

#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

const Value& orNull(const std::unique_ptr<Value>& value) {
  static const Value null;
  return value ? *value : null;
}

}  // namespace

ScreenArguments::ScreenArguments() = default;
ScreenArguments::~ScreenArguments() = default;

const Value& ScreenArguments::inputArguments() const { return orNull(inputArguments_); }

// Each set replaces the previous copy.
void ScreenArguments::setInputArguments(const Value& arguments) { inputArguments_ = std::make_unique<Value>(arguments); }

const Value& ScreenArguments::outputArguments() const { return orNull(outputArguments_); }

void ScreenArguments::setOutputArguments(const Value& arguments) {
  outputArguments_ = std::make_unique<Value>(arguments);
}

}  // namespace kelvo
