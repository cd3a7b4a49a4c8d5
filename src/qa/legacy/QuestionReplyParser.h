// The readers of the older question service's replies, one per reply kind:
// each takes the reply as its notification brings it (the body as object)
// with the models the request was about, sets the result (the older
// parser's codes; -2049 for a reply without the keys the kind requires,
// -2048 for a detail of another question) and fills or makes the models.
// On any failure no model is changed. List items without their required
// keys, or whose grade and course name no catalogue subject, are left out.
// Free functions; main thread (askers come from the user buffer).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class KnowledgeQuestion;
class Page;
class Question;
class ServiceResultObject;
class SupplyQuestion;
class User;
class UserQuestion;
struct Notification;

namespace QuestionReplyParser {

using Questions = std::vector<std::shared_ptr<UserQuestion>>;

struct SearchPage {
  // User questions (type 1) and bank questions (KnowledgeQuestion, type 0)
  // in reply order.
  std::vector<std::shared_ptr<Question>> list;
  // Filled from the pager; currentCount is the number of entries kept.
  std::shared_ptr<Page> page;
};

struct Recommendation {
  // Null when the reply has no "recommend".
  std::shared_ptr<KnowledgeQuestion> recommend;
  std::vector<std::shared_ptr<KnowledgeQuestion>> related;
};

// A non-empty "result.value.id" becomes the question's id.
void proposeQuestion(const Notification& reply, UserQuestion& question, ServiceResultObject& result);
// A non-empty "result.value.wenTiId" becomes the id; the time stamp
// (milliseconds) and its text when present.
void proposeVipQuestion(const Notification& reply, UserQuestion& question, ServiceResultObject& result);
// "result.value.questionExId" becomes the supplement's id, its state 0.
void supplyQuestion(const Notification& reply, SupplyQuestion& supply, ServiceResultObject& result);
// Read without a code key: any JSON object is code 0.
std::optional<SearchPage> searchQuestions(const Notification& reply, ServiceResultObject& result);
// The hall page "result.value.qs"; every question gets state 1.
std::optional<Questions> viewQuestions(const Notification& reply, ServiceResultObject& result);
// "result.value.upQs" then "result.value.wenTis", each question proposed by
// `owner`; a reply with neither list is an empty success.
std::optional<Questions> myQuestions(const Notification& reply, const std::shared_ptr<User>& owner,
                                     ServiceResultObject& result);
// On success replaces the question's supplements by those of the reply.
std::optional<std::vector<std::shared_ptr<SupplyQuestion>>> supplyQuestions(
    const Notification& reply, const std::shared_ptr<UserQuestion>& question, ServiceResultObject& result);
void questionDetail(const Notification& reply, UserQuestion& question, ServiceResultObject& result);
void vipQuestionDetail(const Notification& reply, UserQuestion& question, ServiceResultObject& result);
std::optional<Recommendation> recommendQuestions(const Notification& reply, ServiceResultObject& result);
// The whole reply as text whenever it is UTF-8; the result's code decides
// success.
std::optional<std::string> knowledgeQuestion(const Notification& reply, ServiceResultObject& result);

}  // namespace QuestionReplyParser
}  // namespace kelvo
