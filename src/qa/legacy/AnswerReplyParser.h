// The readers of the older answer service's replies that carry more than a
// code: each takes the reply as its notification brings it (the body as
// object) with the models the request was about, sets the result (the older
// parser's codes; -2049 for a reply without a value it requires, -2048 for a
// teacher answer of another question) and fills or makes the models. A
// failure changes no model. Free functions; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class Discuss;
class ServiceResultObject;
class TeacherInfo;
class UserAnswer;
class VipQuestionStatus;
struct Notification;

namespace AnswerReplyParser {

struct Adoption {
  // Currency returned to the asker and points awarded; 0 when absent.
  std::int64_t returnPibbet = 0;
  std::int64_t awardJiFen = 0;
};

struct TeacherAnswer {
  // The teacher's replies (entries without their answer), in reply order.
  std::vector<std::shared_ptr<Discuss>> replies;
  // Null when reading stopped at an incomplete teacher answer.
  std::shared_ptr<VipQuestionStatus> status;
  // The asker's dissatisfaction reason and its time text.
  std::optional<std::string> appraiseContent;
  std::optional<std::string> appraiseTime;
  // Null unless the reply holds every key of the teacher's profile.
  std::shared_ptr<TeacherInfo> teacherInfo;
};

Adoption adoptBestAnswer(const Notification& reply, ServiceResultObject& result);
// "result.value.mId" becomes the entry's id and the time text its time.
void addReply(const Notification& reply, Discuss& entry, ServiceResultObject& result);
std::shared_ptr<VipQuestionStatus> vipQuestionStatus(const Notification& reply, ServiceResultObject& result);
// Fills the answer's question from "wenTi" and the answer from the first of
// "daAns"; a teacher answer missing a key ends the reading there with the
// code unchanged (the question filled, nothing else). nullopt on failure.
std::optional<TeacherAnswer> teacherAnswer(const Notification& reply, UserAnswer& answer, ServiceResultObject& result);

}  // namespace AnswerReplyParser
}  // namespace kelvo
