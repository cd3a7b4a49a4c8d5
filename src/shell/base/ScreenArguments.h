// The router contract that screens and navigation controllers share: the
// arguments an opener hands in before showing them and the results they
// leave for it. Openers that know only a class name set and read them by
// key ("inputArguments", "outputArguments") through the class registry; a
// null Value is "no arguments". Main thread.
#pragma once

#include <memory>

#include "platform/foundation/Value.h"

namespace kelvo {

class ScreenArguments {
 public:
  // Null when none were given.
  const Value& inputArguments() const;
  void setInputArguments(const Value& arguments);
  const Value& outputArguments() const;
  void setOutputArguments(const Value& arguments);

 protected:
  ScreenArguments();
  ~ScreenArguments();

 private:
  std::unique_ptr<Value> inputArguments_;
  std::unique_ptr<Value> outputArguments_;
};

}  // namespace kelvo
