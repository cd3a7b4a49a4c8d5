// Builds the discussion rows the server does not send (the question, its
// supplements, the answer, the special action row and a new follow-up) and
// wraps entries into rows. Keeps no state. Process-wide singleton
// (getInstance); main thread.
#pragma once

#include <memory>
#include <vector>

namespace kelvo {

class Discuss;
class SupplyQuestion;
class UserAnswer;
class UserQuestion;
class UserTalking;
class ViewingInquiry;

class DiscussProvider {
 public:
  using Entries = std::vector<std::shared_ptr<Discuss>>;
  using Rows = std::vector<std::shared_ptr<ViewingInquiry>>;

  static std::shared_ptr<DiscussProvider> getInstance();

  // Loaded rows (state 3) written by the asker or the answerer.
  std::shared_ptr<Discuss> createQuestionDiscuss(const std::shared_ptr<UserQuestion>& question) const;
  Entries createSupplyQuestionsDiscuss(const std::vector<std::shared_ptr<SupplyQuestion>>& supplies,
                                       const std::shared_ptr<UserQuestion>& question) const;
  std::shared_ptr<Discuss> createAnswerDiscuss(const std::shared_ptr<UserAnswer>& answer) const;
  // The row of the adopt, recommend and thank panels; written by nobody.
  std::shared_ptr<Discuss> createSpecialDiscuss() const;
  // One new row per entry, in order.
  Rows decorateDiscusses(const Entries& entries) const;
  // A new follow-up of the logged-in user (state 0, kind 0) with the
  // composer's content; a picked photo also becomes the row's image.
  std::shared_ptr<ViewingInquiry> createProposeDiscuss(const std::shared_ptr<UserTalking>& talking,
                                                       const std::shared_ptr<UserAnswer>& answer) const;

 private:
  DiscussProvider() = default;
};

}  // namespace kelvo
