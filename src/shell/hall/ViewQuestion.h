// One row of the question hall: the question and, once the user has opened
// its picture, the address to show it from whatever the image mode. Held by
// the hall's provider and its screen; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class UserQuestion;

class ViewQuestion {
 public:
  std::shared_ptr<UserQuestion> userQuestion;
  // None for a new row.
  std::optional<std::string> targetUrl;
};

}  // namespace kelvo
