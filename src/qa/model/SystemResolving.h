// The analysis of a question-bank question. A plain value object held by
// std::shared_ptr by its question; main thread.
#pragma once

#include <memory>

namespace kelvo {

class SystemTalking;

class SystemResolving {
 public:
  std::shared_ptr<SystemTalking> content;
};

}  // namespace kelvo
