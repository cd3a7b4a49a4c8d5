#include "question/data/AnswerViewDataHandler.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "capture/model/PhotoSource.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/ClassRegistry.h"
#include "qa/draft/AnswerDraft.h"
#include "qa/draft/DraftManager.h"
#include "qa/draft/SupplyDraft.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/GetQuestionDetailService.h"
#include "question/data/ViewingAnswer.h"
#include "question/data/ViewingSupply.h"

namespace kelvo {
namespace {

std::int64_t answerIdOf(const std::shared_ptr<ViewingAnswer>& entry) {
  return entry && entry->userAnswer() ? entry->userAnswer()->answerId : 0;
}

std::shared_ptr<UIImage> pictureOf(const std::shared_ptr<UserTalking>& talking) {
  return talking && talking->photo ? talking->photo->image() : nullptr;
}

// The failed drafts of one kind the store holds for the question.
template <typename T>
std::vector<std::shared_ptr<T>> failedDrafts(std::uint64_t draftType, const std::shared_ptr<UserQuestion>& question) {
  std::vector<std::shared_ptr<T>> found;
  DraftTaken taken =
      DraftManager::getInstance()->getDraftWithUser(UserCenter::myUserCenter()->myUser(), draftType, question);
  if (const auto* list = std::get_if<DraftList>(&taken)) {
    for (const auto& draft : *list) {
      if (auto typed = std::dynamic_pointer_cast<T>(draft)) found.push_back(std::move(typed));
    }
  }
  return found;
}

}  // namespace

void AnswerViewDataHandler::registerClass() {
  ClassRegistry::define<AnswerViewDataHandler>(kClassName)
      .property(kRefreshingKey, &AnswerViewDataHandler::isRefreshing)
      .property(kLoadingMoreKey, &AnswerViewDataHandler::isLoadingMore);
}

std::shared_ptr<AnswerViewDataHandler> AnswerViewDataHandler::create() {
  static const bool registered = (registerClass(), true);
  (void)registered;
  return std::make_shared<AnswerViewDataHandler>();
}

AnswerViewDataHandler::AnswerViewDataHandler() = default;

AnswerViewDataHandler::~AnswerViewDataHandler() {
  GetQuestionDetailService::getInstance()->stopGetMergerQuestionDetail(this);
}

void AnswerViewDataHandler::setRefreshing(bool refreshing) {
  setValueNotifying(kRefreshingKey, refreshing_, refreshing);
}

void AnswerViewDataHandler::setLoadingMore(bool loadingMore) {
  setValueNotifying(kLoadingMoreKey, loadingMore_, loadingMore);
}

bool AnswerViewDataHandler::isMine(const std::shared_ptr<UserAnswer>& answer) const {
  return answer && answer->answerer && UserCenter::myUserCenter()->isMyself(*answer->answerer);
}

void AnswerViewDataHandler::advanceOffset(std::size_t otherAnswers) {
  // Best answers never move the offset; a sixth other answer comes back
  // first on the next page.
  offsetCounter_ += static_cast<std::int64_t>(std::min(otherAnswers, kPageUse));
}

void AnswerViewDataHandler::rebuildAllAnswers() {
  allAnswers_.clear();
  allAnswers_.insert(allAnswers_.end(), answerWillSend_.begin(), answerWillSend_.end());
  allAnswers_.insert(allAnswers_.end(), userAnswers_.begin(), userAnswers_.end());
}

void AnswerViewDataHandler::loadAllData(LoadAllBlock block) {
  if (isLoadingMore()) return;
  offsetCounter_ = 0;
  setRefreshing(true);
  std::weak_ptr<AnswerViewDataHandler> weak = sharedFromThisAs<AnswerViewDataHandler>();
  GetQuestionDetailService::getInstance()->startGetMergerQuestionDetail(
      userQuestion_, offsetCounter_, kPageLimit, shared_from_this(),
      [weak, block = std::move(block)](const auto& supplies, const auto& best, const auto& other,
                                       const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        if (!self) return;
        const std::int64_t code = result ? result->code : ServiceResultObject::kMalformedReply;
        const bool success = code == 0;
        if (!success) {
          KXUMSAgent::getInstance()->logRequestIfFail(kLoadFailEvent, code);
          if (code != kQuestionDeletedCode) KXToast::makeToast(result && result->detail ? *result->detail : "", 0);
        } else {
          self->mergeSupplyQuestions(supplies);
          self->advanceOffset(other.size());
          self->userAnswers_.clear();
          self->mergeAnswers(best);
          self->mergeAnswers(other);
          self->rebuildAllAnswers();
        }
        self->setRefreshing(false);
        if (block) block(success, code);
      });
}

void AnswerViewDataHandler::loadMoreAnswers(LoadMoreBlock block) {
  if (isRefreshing()) return;
  setLoadingMore(true);
  std::weak_ptr<AnswerViewDataHandler> weak = sharedFromThisAs<AnswerViewDataHandler>();
  GetQuestionDetailService::getInstance()->startGetMergerQuestionDetail(
      userQuestion_, offsetCounter_, kPageLimit, shared_from_this(),
      [weak, block = std::move(block)](const auto&, const auto& best, const auto& other,
                                       const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        if (!self) return;
        const bool success = result && result->code == 0;
        if (!success) {
          KXUMSAgent::getInstance()->logRequestIfFail(kLoadFailEvent,
                                                      result ? result->code : ServiceResultObject::kMalformedReply);
          KXToast::makeToast(result && result->detail ? *result->detail : "", 0);
        } else {
          self->advanceOffset(other.size());
          self->mergeAnswers(best);
          self->mergeAnswers(other);
          self->rebuildAllAnswers();
        }
        self->setLoadingMore(false);
        if (block) block(success);
      });
}

void AnswerViewDataHandler::mergeAnswers(const std::vector<std::shared_ptr<UserAnswer>>& answers) {
  const std::size_t taken = std::min(answers.size(), kPageUse);
  bool mine = false;
  for (std::size_t i = 0; i < taken; ++i) {
    const auto& answer = answers[i];
    if (!answer) continue;
    mine = mine || isMine(answer);
    const std::int64_t id = answer->answerId;
    const auto listed = [id](const std::shared_ptr<ViewingAnswer>& entry) { return answerIdOf(entry) == id; };
    if (std::any_of(userAnswers_.begin(), userAnswers_.end(), listed)) continue;
    // The server now lists an answer the user sent here. Answers not on the
    // server have id 0, so only a real id can name one of them.
    if (id != 0) {
      const auto sent = std::find_if(answerWillSend_.begin(), answerWillSend_.end(), listed);
      if (sent != answerWillSend_.end()) answerWillSend_.erase(sent);
    }
    userAnswers_.push_back(std::make_shared<ViewingAnswer>(answer, nullptr));
  }
  for (const auto& entry : userAnswers_) mine = mine || (entry && isMine(entry->userAnswer()));
  if (mine && userQuestion_) userQuestion_->isHasMyAnswer = true;
}

void AnswerViewDataHandler::mergeSupplyQuestions(const std::vector<std::shared_ptr<SupplyQuestion>>& supplies) {
  Supplies merged;
  for (const auto& entry : suppliesQuestions_) {
    const bool pending = entry->state() == ViewingSupply::kStateSending || entry->state() == ViewingSupply::kStateFailed;
    if (!pending) continue;
    const std::int64_t id = entry->supplyQuestion() ? entry->supplyQuestion()->supplyId : 0;
    const bool listed = std::any_of(supplies.begin(), supplies.end(),
                                    [id](const std::shared_ptr<SupplyQuestion>& s) { return s && s->supplyId == id; });
    if (!listed) merged.push_back(entry);
  }
  for (const auto& supply : supplies) {
    if (!supply) continue;
    auto entry = std::make_shared<ViewingSupply>(supply, nullptr);
    entry->setOwnerQuestion(userQuestion_);
    merged.push_back(std::move(entry));
  }
  suppliesQuestions_ = std::move(merged);
}

void AnswerViewDataHandler::submitAnswerWithTalking(const std::shared_ptr<UserTalking>& talking) {
  auto answer = std::make_shared<UserAnswer>();
  answer->answerer = UserCenter::myUserCenter()->myUser();
  answer->question = userQuestion_;
  answer->content = talking;
  answer->latelyTime = kSendingTime;
  auto entry = std::make_shared<ViewingAnswer>(answer, pictureOf(talking));
  answerWillSend_.insert(answerWillSend_.begin(), entry);
  rebuildAllAnswers();
  entry->send();
}

void AnswerViewDataHandler::submitSupplyWithTalking(const std::shared_ptr<UserTalking>& talking) {
  auto supply = std::make_shared<SupplyQuestion>();
  supply->content = talking;
  auto entry = std::make_shared<ViewingSupply>(supply, pictureOf(talking));
  entry->setOwnerQuestion(userQuestion_);
  suppliesQuestions_.push_back(entry);
  entry->send();
}

std::int64_t AnswerViewDataHandler::removeAnswer(const std::shared_ptr<UserAnswer>& answer) {
  if (!answer) return -1;
  // Every answer not on the server yet has id 0: matching those by id would
  // take another pending answer (and its draft) in place of this one.
  const auto same = [&answer](const std::shared_ptr<ViewingAnswer>& entry) {
    if (!entry) return false;
    if (answer->answerId == 0) return entry->userAnswer() == answer;
    return answerIdOf(entry) == answer->answerId;
  };
  const auto found = std::find_if(allAnswers_.begin(), allAnswers_.end(), same);
  if (found == allAnswers_.end()) return -1;
  const auto position = static_cast<std::int64_t>(found - allAnswers_.begin());
  const std::shared_ptr<ViewingAnswer> entry = *found;
  if (entry->state() == ViewingAnswer::kStateSending) {
    KXAlertView::initWithTitle(kStillSendingTitle, "", kAlertButton)->show();
    return -1;
  }
  if (entry->state() == ViewingAnswer::kStateFailed) entry->removeAnswerCache();
  allAnswers_.erase(found);
  const auto inPages = std::find(userAnswers_.begin(), userAnswers_.end(), entry);
  if (inPages != userAnswers_.end()) {
    offsetCounter_ -= 1;
    userAnswers_.erase(inPages);
  }
  std::erase(answerWillSend_, entry);
  if (userQuestion_) {
    userQuestion_->isHasMyAnswer = std::any_of(allAnswers_.begin(), allAnswers_.end(),
                                               [this](const auto& e) { return e && isMine(e->userAnswer()); });
  }
  return position;
}

void AnswerViewDataHandler::removeSupply(const std::shared_ptr<ViewingSupply>& supply) {
  std::erase(suppliesQuestions_, supply);
}

void AnswerViewDataHandler::loadDraft() {
  const auto& me = UserCenter::myUserCenter()->myUser();
  for (const auto& draft : failedDrafts<AnswerDraft>(DraftManager::kDraftTypeFailedAnswer, userQuestion_)) {
    auto answer = std::make_shared<UserAnswer>();
    answer->content = UserTalking::talkingWithText(draft->content, draft->imgUrl);
    answer->question = userQuestion_;
    answer->answerer = me;
    answer->latelyTime = kSendingTime;
    auto entry = std::make_shared<ViewingAnswer>(answer, draft->image());
    entry->setState(ViewingAnswer::kStateFailed);
    answerWillSend_.insert(answerWillSend_.begin(), std::move(entry));
  }
  for (const auto& draft : failedDrafts<SupplyDraft>(DraftManager::kDraftTypeFailedSupply, userQuestion_)) {
    auto supply = std::make_shared<SupplyQuestion>();
    supply->content = UserTalking::talkingWithText(draft->content, draft->imgUrl);
    auto entry = std::make_shared<ViewingSupply>(supply, draft->image());
    entry->setState(ViewingSupply::kStateFailed);
    entry->setOwnerQuestion(userQuestion_);
    suppliesQuestions_.push_back(std::move(entry));
  }
}

}  // namespace kelvo
