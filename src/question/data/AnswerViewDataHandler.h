// The data of one question detail screen: the question, its supplements and
// its answers, each wrapped in a sending entity. It loads the detail with
// the first page of answers and further pages, merges every reply into its
// lists without doubles, restores the user's failed answers and supplements
// from the draft store, starts new ones and takes a deleted answer out.
// Each load reports to its block; the two busy flags ("refreshing",
// "loadingMore") are key-value observable and go back to false before the
// block runs. Owned by one screen (create()); letting it go stops its
// detail requests. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class SupplyQuestion;
class UserAnswer;
class UserQuestion;
class UserTalking;
class ViewingAnswer;
class ViewingSupply;

class AnswerViewDataHandler : public KVCObject {
 public:
  static constexpr const char* kClassName = "AnswerViewDataHandler";
  static constexpr const char* kRefreshingKey = "refreshing";
  static constexpr const char* kLoadingMoreKey = "loadingMore";
  // A page is asked for with this limit, and at most kPageUse answers of
  // each of its lists are used.
  static constexpr std::int64_t kPageLimit = 6;
  static constexpr std::size_t kPageUse = 5;
  static constexpr const char* kLoadFailEvent = "9006";
  // The question is deleted: a full load says nothing of it.
  static constexpr std::int64_t kQuestionDeletedCode = -1001;
  static constexpr const char* kSendingTime = "发送中……";
  static constexpr const char* kStillSendingTitle = "回答正在发送中，别急哦，等发送完了再删除吧~";
  static constexpr const char* kAlertButton = "好的";

  using Supplies = std::vector<std::shared_ptr<ViewingSupply>>;
  using Answers = std::vector<std::shared_ptr<ViewingAnswer>>;
  // Once per started load: whether it succeeded and the result's code.
  using LoadAllBlock = std::function<void(bool success, std::int64_t code)>;
  using LoadMoreBlock = std::function<void(bool success)>;

  // Registers the class and its observable flags; once (create() makes sure).
  static void registerClass();
  // A new handler: offset 0, lists empty, flags false.
  static std::shared_ptr<AnswerViewDataHandler> create();
  AnswerViewDataHandler();
  ~AnswerViewDataHandler() override;

  // The question shown; the detail request fills this very object.
  const std::shared_ptr<UserQuestion>& userQuestion() const { return userQuestion_; }
  void setUserQuestion(std::shared_ptr<UserQuestion> question) { userQuestion_ = std::move(question); }
  // Supplements in display order.
  const Supplies& suppliesQuestions() const { return suppliesQuestions_; }
  // The user's answers made here or restored, not yet listed by a page;
  // newest first.
  const Answers& answerWillSend() const { return answerWillSend_; }
  // The answers of the fetched pages in arrival order; no answer id twice.
  const Answers& userAnswers() const { return userAnswers_; }
  // What the screen lists: answerWillSend, then userAnswers.
  const Answers& allAnswers() const { return allAnswers_; }
  std::int64_t offsetCounter() const { return offsetCounter_; }
  bool isRefreshing() const { return refreshing_; }
  bool isLoadingMore() const { return loadingMore_; }

  // Reloads the detail and the first page. Refused, block not called, while
  // a next-page load runs. A failure logs "9006" and toasts the reply's
  // detail (not for -1001).
  void loadAllData(LoadAllBlock block);
  // Fetches the next page. Refused, block not called, while a full load
  // runs. A failure logs "9006" and toasts the reply's detail.
  void loadMoreAnswers(LoadMoreBlock block);
  // A new answer of the logged-in user, sent at once, listed first.
  void submitAnswerWithTalking(const std::shared_ptr<UserTalking>& talking);
  // A new supplement, sent at once, listed last.
  void submitSupplyWithTalking(const std::shared_ptr<UserTalking>& talking);
  // Takes the answer out of the lists: a server answer is found by its id,
  // one not on the server yet (id 0) by the object itself. Returns its
  // position in allAnswers, or -1 when nothing was removed (not listed, or
  // still sending: then an alert says so).
  std::int64_t removeAnswer(const std::shared_ptr<UserAnswer>& answer);
  // Takes the supplement out of the shown list; nothing when not listed.
  void removeSupply(const std::shared_ptr<ViewingSupply>& supply);
  // The merge steps of the loads.
  void mergeSupplyQuestions(const std::vector<std::shared_ptr<SupplyQuestion>>& supplies);
  void mergeAnswers(const std::vector<std::shared_ptr<UserAnswer>>& answers);
  // Restores the logged-in user's failed answers (listed first, newest
  // draft first) and supplements (listed last) of the question, in state 2.
  // allAnswers waits for the next full load.
  void loadDraft();

 private:
  void setRefreshing(bool refreshing);
  void setLoadingMore(bool loadingMore);
  void advanceOffset(std::size_t otherAnswers);
  void rebuildAllAnswers();
  bool isMine(const std::shared_ptr<UserAnswer>& answer) const;

  std::shared_ptr<UserQuestion> userQuestion_;
  Supplies suppliesQuestions_;
  Answers answerWillSend_;
  Answers userAnswers_;
  Answers allAnswers_;
  std::int64_t offsetCounter_ = 0;
  bool refreshing_ = false;
  bool loadingMore_ = false;
};

}  // namespace kelvo
