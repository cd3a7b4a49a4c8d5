// What a composer keeps of an unfinished or unsent post: the text. The base
// of every draft kind; a plain value object held by std::shared_ptr, every
// field possibly missing. Main thread.
#pragma once

#include <optional>
#include <string>

namespace kelvo {

class Draft {
 public:
  virtual ~Draft() = default;

  std::optional<std::string> content;
};

}  // namespace kelvo
