// A question asked by a user, as lists, detail screens, composers, drafts and
// the onlooker numbers see it. A plain value object held by std::shared_ptr
// by whoever shows or posts it; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "qa/model/Question.h"

namespace kelvo {

class Subject;
class SupplyQuestion;
class User;
class UserTalking;

class UserQuestion : public Question {
 public:
  // Registers the class, its bases and its parts with the class registry;
  // once.
  static void registerClass();

  // An ordinary question (type 1) that accepts voice answers.
  UserQuestion();
  ~UserQuestion() override;

  // Text, picture and voice of the question.
  std::shared_ptr<UserTalking> content;
  // The asker.
  std::shared_ptr<User> proposer;
  // When the question was asked, seconds since 1970; nullopt when unknown.
  std::optional<double> time;
  // The display time as the server formats it.
  std::optional<std::string> latelyTime;
  std::int64_t answerCnt = 0;
  // Answers and follow-up messages the asker has not seen yet.
  std::int64_t newAnswerCnt = 0;
  std::int64_t newInquiryCnt = 0;
  // The question's status as the server sends it.
  std::int64_t state = 0;
  // The state of a teacher question.
  std::int64_t status = 0;
  // Grade and course; the subject catalogue's own object (read-only).
  std::shared_ptr<Subject> subject;
  std::optional<double> lastRequestTime;
  std::optional<double> lastUpdateTime;
  std::int64_t updateCnt = 0;
  bool isEnableUpdate = false;
  bool isBrowse = false;
  std::int64_t goodAnswerCnt = 0;
  // The quick-answer count.
  std::int64_t qiangdaCnt = 0;
  // The reward the asker offers, in Pibbet.
  std::int64_t pibbetCnt = 0;
  // More than 0 means the question is solved.
  std::int64_t adoptCnt = 0;
  // Users the asker asks for help.
  std::vector<std::shared_ptr<User>> atUsers;
  // The teacher answer's appraisal: 0 none, 1 satisfied, 2 dissatisfied.
  std::int64_t appraisedType = 0;
  // A user who asked for a good answer, and all of them.
  std::optional<std::string> shenyouUserId;
  bool isHasMyAnswer = false;
  std::vector<std::string> shenyouUserIds;
  // Voice answers are accepted.
  bool audioAnswerEnable = true;
  std::vector<std::shared_ptr<SupplyQuestion>> supplyQuestions;
  bool isCollected = false;
  // The speed-up keyword chosen for a new question.
  std::optional<std::string> accelerateWord;
  bool isAccelerateSuccess = false;
  // The photo-search record id of a type 3 entry.
  std::optional<std::string> ocrRecordId;

  bool isAudioAnswerEnable() const { return audioAnswerEnable; }

  // Sets `time` from milliseconds since 1970 (fractions of a second kept),
  // so that a mapping can fill it from a millisecond time stamp by name; the
  // getter gives `time` in milliseconds, 0 when unknown.
  void setProposeTimeStamp(double milliseconds);
  double proposeTimeStamp() const;
  // `shenyouUserIds` as a list value; setting it replaces the list (see
  // TextList::fromValue) and makes its first id `shenyouUserId`.
  Value shenyouUserIdsValue() const;
  void setShenyouUserIdsValue(const Value& ids);
};

}  // namespace kelvo
