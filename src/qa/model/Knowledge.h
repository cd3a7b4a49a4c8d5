// One knowledge point of a question-bank question: its id, its name and its
// explanation. A plain value object held by std::shared_ptr by its question;
// main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

class Knowledge {
 public:
  std::int64_t knowledgeId = 0;
  std::optional<std::string> name;
  std::optional<std::string> content;
};

}  // namespace kelvo
