#include "discussion/screen/DiscussProvider.h"

#include "account/session/UserCenter.h"
#include "capture/model/PhotoSource.h"
#include "discussion/screen/ViewingInquiry.h"
#include "qa/model/Discuss.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"

namespace kelvo {

namespace {

std::shared_ptr<UserTalking> copyOf(const std::shared_ptr<UserTalking>& content) {
  if (!content) return UserTalking::talkingWithText(std::nullopt, std::nullopt);
  return UserTalking::talkingWithText(content->text, content->photoURL);
}

std::shared_ptr<Discuss> loadedRow(std::int32_t type, std::shared_ptr<User> writer,
                                   std::shared_ptr<UserTalking> content, std::optional<std::string> time) {
  auto row = std::make_shared<Discuss>();
  row->inquiryType = type;
  row->inquirer = std::move(writer);
  row->content = std::move(content);
  row->submitTime = std::move(time);
  row->inquiryState = Discuss::kLoaded;
  return row;
}

}  // namespace

std::shared_ptr<DiscussProvider> DiscussProvider::getInstance() {
  static const std::shared_ptr<DiscussProvider> instance(new DiscussProvider());
  return instance;
}

std::shared_ptr<Discuss> DiscussProvider::createQuestionDiscuss(const std::shared_ptr<UserQuestion>& question) const {
  if (!question) return nullptr;
  return loadedRow(Discuss::kQuestionType, question->proposer, copyOf(question->content), question->latelyTime);
}

DiscussProvider::Entries DiscussProvider::createSupplyQuestionsDiscuss(
    const std::vector<std::shared_ptr<SupplyQuestion>>& supplies, const std::shared_ptr<UserQuestion>& question) const {
  Entries rows;
  for (const auto& supply : supplies) {
    if (!supply) continue;
    rows.push_back(loadedRow(Discuss::kSupplyType, question ? question->proposer : nullptr, copyOf(supply->content),
                             question ? question->latelyTime : std::nullopt));
  }
  return rows;
}

std::shared_ptr<Discuss> DiscussProvider::createAnswerDiscuss(const std::shared_ptr<UserAnswer>& answer) const {
  if (!answer) return nullptr;
  auto content = copyOf(answer->content);
  if (answer->content) content->audio = answer->content->audio;
  auto row = loadedRow(Discuss::kAnswerType, answer->answerer, content, answer->latelyTime);
  row->answer = answer;
  return row;
}

std::shared_ptr<Discuss> DiscussProvider::createSpecialDiscuss() const {
  auto row = std::make_shared<Discuss>();
  row->inquiryType = Discuss::kSpecialType;
  return row;
}

DiscussProvider::Rows DiscussProvider::decorateDiscusses(const Entries& entries) const {
  Rows rows;
  for (const auto& entry : entries) {
    auto row = std::make_shared<ViewingInquiry>();
    row->setInquiry(entry);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::shared_ptr<ViewingInquiry> DiscussProvider::createProposeDiscuss(const std::shared_ptr<UserTalking>& talking,
                                                                      const std::shared_ptr<UserAnswer>& answer) const {
  auto entry = std::make_shared<Discuss>();
  entry->inquiryType = Discuss::kEntryType;
  entry->inquiryState = Discuss::kSending;
  entry->inquirer = UserCenter::myUserCenter()->myUser();
  entry->content = talking;
  entry->answer = answer;
  auto row = std::make_shared<ViewingInquiry>();
  row->setInquiry(entry);
  if (talking && talking->photo && talking->photo->image()) row->setImage(talking->photo->image());
  return row;
}

}  // namespace kelvo
