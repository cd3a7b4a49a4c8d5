// One question of the daily practice: its text, choices (A to D), correct
// options, analysis and the day's practice count. A plain value object held
// by std::shared_ptr by the practice screens; main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "qa/model/Question.h"

namespace kelvo {

class SystemAnswer;
class SystemOption;
class SystemResolving;
class SystemTalking;

class Practice : public Question {
 public:
  Practice();
  ~Practice() override;

  std::int64_t practiceId = 0;
  std::shared_ptr<SystemTalking> content;
  // Its contents are the correct options by 1-based position.
  std::shared_ptr<SystemAnswer> answer;
  std::shared_ptr<SystemResolving> analysis;
  // One text per non-empty choice, A to D.
  std::shared_ptr<SystemOption> options;
  // The daily practice count the reply gives.
  std::int64_t userCount = 0;
  // The practice's kind as the server gives it.
  std::int64_t practiceType = 0;
};

}  // namespace kelvo
