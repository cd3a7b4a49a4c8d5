// One row of the conversation under an answer: a follow-up entry or reply
// loaded or composed, or a row the discussion screen builds from the
// question, the answer or a supplement. A plain value object held by
// std::shared_ptr; it keeps its answer alive. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class User;
class UserAnswer;
class UserTalking;

class Discuss : public KVCObject {
 public:
  // Row kinds (inquiryType).
  static constexpr std::int32_t kEntryType = 0;
  static constexpr std::int32_t kQuestionType = 1;
  static constexpr std::int32_t kAnswerType = 2;
  static constexpr std::int32_t kSupplyType = 3;
  static constexpr std::int32_t kSpecialType = 4;
  // Send states (inquiryState).
  static constexpr std::int32_t kSending = 0;
  static constexpr std::int32_t kSent = 1;
  static constexpr std::int32_t kSendFailed = 2;
  static constexpr std::int32_t kLoaded = 3;

  // Registers the class and its parts with the class registry; once.
  static void registerClass();

  Discuss();
  ~Discuss() override;

  // True exactly for the special placeholder row.
  bool isSpecial() const { return inquiryType == kSpecialType; }

  // The server's id; 0 for an entry not sent yet or built locally.
  std::int64_t inquiryId = 0;
  std::shared_ptr<UserTalking> content;
  std::shared_ptr<User> inquirer;
  // The entry this one answers.
  std::int64_t toInquiryId = 0;
  std::optional<std::string> toUserId;
  std::optional<std::string> toUserName;
  // The display time as the server formats it.
  std::optional<std::string> submitTime;
  std::int32_t inquiryState = kSending;
  std::int32_t inquiryType = kEntryType;
  // The answer the entry belongs to; unset on teacher replies.
  std::shared_ptr<UserAnswer> answer;
};

}  // namespace kelvo
