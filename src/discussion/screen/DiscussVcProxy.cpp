#include "discussion/screen/DiscussVcProxy.h"

#include <algorithm>
#include <string>
#include <utility>

#include "account/manager/UserDefaultHandler.h"
#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "discussion/screen/DiscussProvider.h"
#include "discussion/screen/DiscussViewController.h"
#include "discussion/screen/ViewingInquiry.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/util/StringStyle.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableView.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/AdoptAnswerService.h"
#include "qa/service/AppreciateAnswerService.h"
#include "qa/service/CollectQuestionService.h"
#include "qa/service/GetDiscussDetailService.h"
#include "qa/service/RecommendAnswerService.h"

namespace kelvo {

namespace {

constexpr double kScrollToNewSeconds = 0.1;
constexpr const char* kAdoptEvent = "1326";
constexpr const char* kRecommendEvent = "1327";
constexpr const char* kAppreciateEvent = "1321";

UIColor rgb(int r, int g, int b) { return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, 1); }

void toastDetail(const std::shared_ptr<ServiceResultObject>& result) {
  KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
}

void logEvent(const char* id) { KXUMSAgent::getInstance()->logEvent(id, id); }

void dismiss(const std::shared_ptr<KXLoadingView>& loading) {
  if (loading) loading->dismiss();
}

}  // namespace

DiscussVcProxy::DiscussVcProxy() = default;

DiscussVcProxy::~DiscussVcProxy() { GetDiscussDetailService::getInstance()->stopGetDiscussDetail(this); }

bool DiscussVcProxy::isAsker() const {
  const auto center = UserCenter::myUserCenter();
  const auto& question = userAnswer_ ? userAnswer_->question : nullptr;
  return center->isLoggedIn() && question && question->proposer && center->isMyself(*question->proposer);
}

bool DiscussVcProxy::isAnswerer() const {
  const auto center = UserCenter::myUserCenter();
  return center->isLoggedIn() && userAnswer_ && userAnswer_->answerer && center->isMyself(*userAnswer_->answerer);
}

bool DiscussVcProxy::isShown(const Discuss& entry) const {
  return std::any_of(discussArr_.begin(), discussArr_.end(), [&](const std::shared_ptr<ViewingInquiry>& row) {
    return row->inquiry() && row->inquiry()->inquiryId == entry.inquiryId;
  });
}

std::shared_ptr<KXLoadingView> DiscussVcProxy::showLoading(const char* title) {
  if (!discussController_.lock()) return nullptr;
  // The titled waiting view says what is being waited for.
  auto loading = KXLoadingView::initWithTitle(title);
  loading->show();
  return loading;
}

void DiscussVcProxy::publishRows() {
  if (!disTableViewAdapter) return;
  disTableViewAdapter->setDiscussData(discussArr_);
}

void DiscussVcProxy::startLoadData() {
  if (disTableViewAdapter) disTableViewAdapter->startLoadBaseData();
  getBaseDetail();
  initRecommendAdoptLabel();
}

void DiscussVcProxy::initRecommendAdoptLabel() {
  if (!labelRecommendAdopt) return;
  NSAttributedString text(kRecommendAdoptText);
  // An amber that reads on the screen's grey.
  text.addForegroundColor(rgb(184, 110, 0), NSRange{0, 2});
  labelRecommendAdopt->setAttributedText(text);
  // The hint speaks of adopting: only whoever has the adopt button sees it.
  labelRecommendAdopt->setHidden(!buttonDoAdopt || buttonDoAdopt->isHidden());
}

void DiscussVcProxy::getBaseDetail() {
  std::weak_ptr<DiscussVcProxy> weak = weak_from_this();
  GetDiscussDetailService::getInstance()->startGetDiscussDetail(
      userAnswer_, shared_from_this(),
      [weak](const std::shared_ptr<UserAnswer>&, const GetDiscussDetailService::Entries& entries,
             const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        if (!self) return;
        if (result) KXUMSAgent::getInstance()->logRequestIfFail(kFailEvent, result->code);
        if (result && result->code == kDeletedCode) {
          if (auto screen = self->discussController_.lock()) screen->addViewQuestionDeleted();
          return;
        }
        if (!result || result->code != 0) {
          toastDetail(result);
          if (self->disTableViewAdapter) self->disTableViewAdapter->loadBaseDataFail();
          self->supplyQuestions_.clear();
          return;
        }
        self->updateTitle();
        self->addAudioView();
        self->updateButtonState();
        if (self->disTableViewAdapter) self->disTableViewAdapter->addRefreshView();
        const auto& question = self->userAnswer_->question;
        self->supplyQuestions_ = question ? question->supplyQuestions : std::vector<std::shared_ptr<SupplyQuestion>>();
        Entries rows = self->setDataFrom(entries);
        rows.push_back(DiscussProvider::getInstance()->createSpecialDiscuss());
        dispatchMainAsync([weak, rows = std::move(rows)] {
          auto self = weak.lock();
          if (!self) return;
          for (auto& row : DiscussProvider::getInstance()->decorateDiscusses(rows)) self->discussArr_.push_back(row);
          self->publishRows();
          if (self->disTableViewAdapter) self->disTableViewAdapter->loadBaseDataSuccess();
        });
      });
}

DiscussVcProxy::Entries DiscussVcProxy::setDataFrom(const Entries& page) {
  Entries target;
  dataOffset_ += static_cast<std::int64_t>(page.size());
  if (static_cast<std::int64_t>(page.size()) < kPageSize) {
    if (disTableViewAdapter) disTableViewAdapter->setIsAllLoaded(true);
    // The question, supplement and answer rows head the list once: a short
    // page that still arrives after the first one adds them no second time.
    if (!extraInquiryAdded_) addExtraInquiry(target);
    extraInquiryAdded_ = true;
  }
  for (auto it = page.rbegin(); it != page.rend(); ++it) {
    if (!*it) continue;
    if (isShown(**it)) {
      --dataOffset_;
      continue;
    }
    target.push_back(*it);
  }
  return target;
}

void DiscussVcProxy::addExtraInquiry(Entries& target) {
  const auto provider = DiscussProvider::getInstance();
  const auto& question = userAnswer_ ? userAnswer_->question : nullptr;
  if (auto row = provider->createQuestionDiscuss(question)) target.push_back(row);
  // A supplement belongs to the discussed answer's question as the entries
  // do to the answer: with the answer on the row, whoever may copy the rest
  // of the discussion (the answerer too) may copy the supplement's words.
  for (auto& row : provider->createSupplyQuestionsDiscuss(supplyQuestions_, question)) {
    row->answer = userAnswer_;
    target.push_back(row);
  }
  if (auto row = provider->createAnswerDiscuss(userAnswer_)) target.push_back(row);
}

void DiscussVcProxy::updateTitle() {
  if (!titleLabel) return;
  if (isAnswerer()) {
    titleLabel->setText("我的回答");
    return;
  }
  const std::string name = userAnswer_ && userAnswer_->answerer ? userAnswer_->answerer->username() : "";
  titleLabel->setText(StringStyle::stringByMaxLength(name, 3) + "的回答");
}

void DiscussVcProxy::addAudioView() {
  if (!isAsker() && !isAnswerer()) return;
  if (auto screen = discussController_.lock()) screen->addProposeView();
}

void DiscussVcProxy::updateButtonState() {
  if (!buttonMagic || !buttonDoAdopt) return;
  showAdoptButton(false);
  if (!isAsker()) {
    buttonMagic->setHidden(false);
    return;
  }
  const auto& question = userAnswer_->question;
  if (question->adoptCnt != 0 || userAnswer_->isAdopted) {
    buttonMagic->setHidden(true);
    return;
  }
  if (UserDefaultHandler::getIsFirstUserDefaultWithKey(kFirstTimeKey)) {
    if (auto screen = discussController_.lock()) screen->addGuideView();
    UserDefaultHandler::setIsFirstUserDefault(false, kFirstTimeKey);
  }
  buttonMagic->setHidden(true);
  showAdoptButton(true);
}

void DiscussVcProxy::showAdoptButton(bool shown) {
  buttonDoAdopt->setHidden(!shown);
  if (labelRecommendAdopt) labelRecommendAdopt->setHidden(!shown);
}

void DiscussVcProxy::disTableViewAdapterDelegateDidRetryGetBaseData(DisTableViewAdapter&) { getBaseDetail(); }

void DiscussVcProxy::disTableViewAdapterDelegateDidGetMoreDiscusses(DisTableViewAdapter&) { getMoreDiscusses(); }

void DiscussVcProxy::getMoreDiscusses() {
  std::weak_ptr<DiscussVcProxy> weak = weak_from_this();
  GetDiscussDetailService::getInstance()->startGetDiscusses(
      userAnswer_, dataOffset_, kPageSize, shared_from_this(),
      [weak](const GetDiscussDetailService::Entries& entries, const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        if (!self) return;
        if (result) KXUMSAgent::getInstance()->logRequestIfFail(kFailEvent, result->code);
        if (self->disTableViewAdapter) self->disTableViewAdapter->setIsLoading(false);
        if (!result || result->code != 0) {
          if (self->disTableViewAdapter) self->disTableViewAdapter->loadDone();
          toastDetail(result);
          return;
        }
        Entries rows = self->setDataFrom(entries);
        if (self->disTableViewAdapter) self->disTableViewAdapter->loadDone();
        if (rows.empty()) return;
        dispatchMainAsync([weak, rows = std::move(rows)] {
          auto self = weak.lock();
          if (!self) return;
          auto wrapped = DiscussProvider::getInstance()->decorateDiscusses(rows);
          self->discussArr_.insert(self->discussArr_.begin(), wrapped.begin(), wrapped.end());
          self->publishRows();
          self->updateSpecialState();
        });
      });
}

void DiscussVcProxy::sendDiscuss(const std::shared_ptr<UserTalking>& talking) {
  auto row = DiscussProvider::getInstance()->createProposeDiscuss(talking, userAnswer_);
  discussArr_.push_back(row);
  row->send();
  publishRows();
  updateSpecialState();
  std::weak_ptr<DiscussVcProxy> weak = weak_from_this();
  dispatchMainAfter(kScrollToNewSeconds, [weak] {
    if (auto self = weak.lock()) self->scrollToNew();
  });
}

void DiscussVcProxy::scrollToNew() {
  if (!tableView) return;
  const double content = tableView->contentSize().height, height = tableView->frame().size.height;
  if (content >= height) tableView->setContentOffset(CGPointMake(0, content - height));
}

void DiscussVcProxy::updateSpecialState() {
  if (disTableViewAdapter) disTableViewAdapter->reloadTableViewData();
}

void DiscussVcProxy::adoptAnswer() {
  logEvent(kAdoptEvent);
  auto loading = showLoading("采纳答案中...");
  auto extra = std::make_shared<UserMoney>();
  extra->pibbetNum = 0;
  std::weak_ptr<DiscussVcProxy> weak = weak_from_this();
  AdoptAnswerService::getInstance()->startAdoptBestAnswer(
      userAnswer_, userAnswer_ ? userAnswer_->question : nullptr, extra, shared_from_this(),
      [weak, loading](const std::shared_ptr<ServiceResultObject>& result, std::int64_t returned, std::int64_t points) {
        dismiss(loading);
        if (auto self = weak.lock()) self->handleAdoptResult(result, returned, points);
      });
}

void DiscussVcProxy::handleAdoptResult(const std::shared_ptr<ServiceResultObject>& result, std::int64_t,
                                       std::int64_t returnJifen) {
  if (!result || !result->success()) {
    toastDetail(result);
    return;
  }
  NotificationCenter::defaultCenter()->post(kAdoptedNotification);
  if (returnJifen >= 1) {
    KXToast::makeToastAtCenter("采纳答案，经验值+" + std::to_string(returnJifen), ColorStyle::awardJiFenToastBackgroundColor(),
                               UIColor::whiteColor(), 0);
  }
  updateButtonState();
  updateSpecialState();
}

void DiscussVcProxy::disTableViewAdapterDelegateDidRecommendAnswer(DisTableViewAdapter&) {
  std::weak_ptr<DiscussVcProxy> weak = weak_from_this();
  auto alert = KXAlertView::initWithTitle(
      "推荐答案", "推荐之后，Kelvo的老师将会检查答案。 答案正确、过程完整才会被评为优解哦", 1, "取消", "推荐答案",
      [weak](std::int64_t index) {
        if (index != 1) return;
        if (auto self = weak.lock()) self->doRecommendAnswer();
      });
  alert->highlightSubTitle("推荐答案", rgb(69, 189, 168));
  alert->highlightSubMessage("答案正确、过程完整", rgb(69, 189, 168));
  alert->show();
}

void DiscussVcProxy::doRecommendAnswer() {
  logEvent(kRecommendEvent);
  auto loading = showLoading("推荐优解中...");
  std::weak_ptr<DiscussVcProxy> weak = weak_from_this();
  RecommendAnswerService::getInstance()->startRecommendAnswer(
      userAnswer_, userAnswer_ ? userAnswer_->question : nullptr, shared_from_this(),
      [weak, loading](const std::shared_ptr<ServiceResultObject>& result, std::int64_t points) {
        dismiss(loading);
        if (auto self = weak.lock()) self->handleRecommendResult(result, points);
      });
}

void DiscussVcProxy::handleRecommendResult(const std::shared_ptr<ServiceResultObject>& result,
                                           std::int64_t returnJifen) {
  if (!result || !result->success()) {
    toastDetail(result);
    return;
  }
  if (returnJifen > 0) KXToast::makeToast("推荐成功，经验值+" + std::to_string(returnJifen), 0);
  updateSpecialState();
}

void DiscussVcProxy::disTableViewAdapterDelegateDidAppreciateAnswer(DisTableViewAdapter&) {
  logEvent(kAppreciateEvent);
  auto loading = showLoading("感谢学霸中...");
  std::weak_ptr<DiscussVcProxy> weak = weak_from_this();
  AppreciateAnswerService::getInstance()->startAppreciateAnswerOnly(
      userAnswer_, userAnswer_ ? userAnswer_->question : nullptr, shared_from_this(),
      [weak, loading](const std::shared_ptr<ServiceResultObject>& result) {
        if (auto self = weak.lock()) {
          self->handleAppreciateCallBack(result, loading);
        } else {
          dismiss(loading);
        }
      });
}

void DiscussVcProxy::handleAppreciateCallBack(const std::shared_ptr<ServiceResultObject>& result,
                                              const std::shared_ptr<KXLoadingView>& loading) {
  if (!result || !result->success()) {
    dismiss(loading);
    toastDetail(result);
    return;
  }
  std::weak_ptr<DiscussVcProxy> weak = weak_from_this();
  GetDiscussDetailService::getInstance()->startGetDiscusses(
      userAnswer_, 0, 1, shared_from_this(),
      [weak, loading](const GetDiscussDetailService::Entries& entries,
                      const std::shared_ptr<ServiceResultObject>& result) {
        dismiss(loading);
        auto self = weak.lock();
        if (!self) return;
        if (!result || result->code != 0 || entries.empty() || !entries.front() || self->isShown(*entries.front())) {
          self->updateSpecialState();
          return;
        }
        auto newest = entries.front();
        dispatchMainAsync([weak, newest] {
          auto self = weak.lock();
          if (!self) return;
          for (auto& row : DiscussProvider::getInstance()->decorateDiscusses({newest})) self->discussArr_.push_back(row);
          ++self->dataOffset_;
          self->publishRows();
          self->updateSpecialState();
        });
      });
}

void DiscussVcProxy::handleCollectQuestion() {
  const auto& question = userAnswer_ ? userAnswer_->question : nullptr;
  if (!question) return;
  if (question->isCollected) {
    disCollectQuestion();
  } else {
    collectQuestion();
  }
}

void DiscussVcProxy::collectQuestion() {
  auto loading = showLoading("收藏题目中");
  CollectQuestionService::getInstance()->startCollectQuestion(
      userAnswer_->question, shared_from_this(), [loading](const std::shared_ptr<ServiceResultObject>& result) {
        dismiss(loading);
        if (result && result->code == 0) {
          KXToast::makeToast("题目收藏成功", 0);
        } else {
          toastDetail(result);
        }
      });
}

void DiscussVcProxy::disCollectQuestion() {
  auto loading = showLoading("取消收藏中");
  CollectQuestionService::getInstance()->startDisCollectQuestion(
      userAnswer_->question, shared_from_this(), [loading](const std::shared_ptr<ServiceResultObject>& result) {
        dismiss(loading);
        if (result && result->code == 0) {
          KXToast::makeToast("取消收藏成功", 0);
        } else {
          toastDetail(result);
        }
      });
}

}  // namespace kelvo
