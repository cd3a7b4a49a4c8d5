// The text of question-bank content with the addresses of its pictures. A
// plain value object held by std::shared_ptr by the bank models; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qa/model/Talking.h"

namespace kelvo {

class SystemTalking : public Talking {
 public:
  SystemTalking();
  ~SystemTalking() override;

  // A new talking with `text`; the empty text (not nullopt) when not given.
  static std::shared_ptr<SystemTalking> talkingWithText(const std::optional<std::string>& text);

  // Picture addresses of the content, in order.
  std::vector<std::string> photoURLs;
};

}  // namespace kelvo
