// The choices of a question-bank question, one text per choice (the first
// is "A"). A plain value object held by std::shared_ptr by its question;
// main thread.
#pragma once

#include <memory>
#include <vector>

namespace kelvo {

class SystemTalking;

class SystemOption {
 public:
  std::vector<std::shared_ptr<SystemTalking>> contents;
};

}  // namespace kelvo
