// An answer to a user's question: its content, author, counters and flags.
// A plain value object held by std::shared_ptr; it keeps its question alive.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "qa/model/Answer.h"

namespace kelvo {

class Praise;
class User;
class UserQuestion;
class UserTalking;

class UserAnswer : public Answer {
 public:
  // Registers the class, its bases and its parts with the class registry;
  // once.
  static void registerClass();

  UserAnswer();
  ~UserAnswer() override;

  // Text, photo address and voice of the answer.
  std::shared_ptr<UserTalking> content;
  // The author.
  std::shared_ptr<User> answerer;
  // The question the answer belongs to.
  std::shared_ptr<UserQuestion> question;
  // The display time of the answer as the server formats it.
  std::optional<std::string> latelyTime;
  // Praise count and whether the current user may still praise.
  std::shared_ptr<Praise> praise;
  // The server's status of the answer, as received.
  std::int64_t state = 0;
  bool isBrowse = false;
  std::int64_t newInquiryCnt = 0;
  // Follow-up entries (discussion messages) under the answer (the reply's
  // "totalZwNum").
  std::int64_t totalZwCnt = 0;
  bool isGoodAnswer = false;
  bool isAdopted = false;
  bool isAutoCalculate = false;
  bool isRecommended = false;
  bool isBeAppreciated = false;
  // The state of the good-answer request on this answer, as received.
  std::int64_t shenyouState = 0;
  bool isAskAdopt = false;
};

}  // namespace kelvo
