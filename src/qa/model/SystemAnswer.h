// The answer of a question-bank question: the correct options of a practice
// question (1-based positions, "A" being 1) or the answer texts of a
// knowledge question. A plain value object held by std::shared_ptr by its
// question; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "qa/model/Answer.h"

namespace kelvo {

class SystemTalking;

class SystemAnswer : public Answer {
 public:
  using Content = std::variant<std::int64_t, std::shared_ptr<SystemTalking>>;

  SystemAnswer();
  ~SystemAnswer() override;

  // Option positions (practice) or answer texts (knowledge questions), in
  // order.
  std::vector<Content> contents;
};

}  // namespace kelvo
