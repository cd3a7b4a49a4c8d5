#include "messages/screen/ModuleMessageLists.h"

#include <utility>

#include "account/activity/ActivityBean.h"
#include "account/activity/ActivityManager.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/control/KXTableView.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "messages/cells/AtAskCell.h"
#include "messages/cells/CommunityCell.h"
#include "messages/cells/DiscussNormalCell.h"
#include "messages/cells/OCRMessageCell.h"
#include "messages/count/MessageManager.h"
#include "messages/model/CommunityMessage.h"
#include "messages/model/ModuleMessage.h"
#include "messages/ocr/OCRMessage.h"
#include "messages/service/MessageGettingService.h"
#include "messages/service/MessageOperationService.h"
#include "messages/visitor/VisitorMessageManager.h"
#include "photosearch/record/QKOCRMessageManager.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScrollView.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "shell/base/ScreenTable.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

constexpr const char* kDiscussScreen = "DiscussViewController";
constexpr const char* kAnswerScreen = "AnswerViewController";
constexpr const char* kTeacherAnswerScreen = "TeacherAnswerViewController";
constexpr const char* kRelationScreen = "MyRelationViewController";
constexpr CGFloat kAskHelpRowHeight = 67;

// System notice types and the question kinds they open.
constexpr std::int64_t kQuestionNotice = 13;
constexpr std::int64_t kRelationNotice = 14;
constexpr std::int64_t kActivityNotice = 2;
constexpr std::int64_t kItemsNotice = 23;
constexpr std::int64_t kOrdinaryQuestion = 1;
constexpr std::int64_t kTeacherQuestion = 2;
// A reply that a teacher wrote.
constexpr std::int64_t kTeacherReply = 19;

std::shared_ptr<UserQuestion> questionWithId(const std::optional<std::string>& questionId) {
  auto question = std::make_shared<UserQuestion>();
  question->questionId = questionId;
  return question;
}

// The discussion screen of an answer known by its ids.
std::shared_ptr<UIViewController> discussionOf(std::int64_t answerId, const std::optional<std::string>& questionId) {
  auto answer = std::make_shared<UserAnswer>();
  answer->answerId = answerId;
  answer->question = questionWithId(questionId);
  auto screen = ScreenTable::create(kDiscussScreen);
  if (screen) ClassRegistry::setObjectForKey(*screen, "userAnswer", answer);
  return screen;
}

template <typename T>
BaseMessageViewController::Messages asRows(const std::vector<std::shared_ptr<T>>& messages) {
  return BaseMessageViewController::Messages(messages.begin(), messages.end());
}

// The service's block for a list: an accepted page first reads the module
// (when `moduleId` is not 0), then the base's handler runs.
template <typename T>
MessageGettingService::MessagesBlock<T> pageHandler(std::int64_t moduleId, BaseMessageViewController::PageBlock block) {
  return [moduleId, block = std::move(block)](const MessageList<T>& messages,
                                              const std::shared_ptr<ServiceResultObject>& result) {
    const auto rows = messages ? asRows(*messages) : BaseMessageViewController::Messages();
    // A code-1 page is shown as a failure, so it must not clear the unread
    // marks of messages the user never saw.
    if (moduleId != 0 && result && BaseMessageViewController::acceptsPage(*result)) readMessageModule(moduleId);
    auto failed = result ? result : ServiceResultObject::resultObjectWithCode(-1, std::nullopt);
    block(rows, failed);
  };
}

// A cell of the reuse identifier, or a new one from its interface file.
template <typename Cell>
std::shared_ptr<Cell> dequeueOrLoad(UITableView& tableView, const char* reuse,
                                    const std::function<std::shared_ptr<UITableViewCell>()>& load) {
  auto cell = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(reuse));
  return cell ? cell : std::dynamic_pointer_cast<Cell>(load());
}

}  // namespace

void readMessageModule(std::int64_t moduleId) {
  auto manager = MessageManager::getInstance();
  const auto count = static_cast<std::int64_t>(manager->getModuleMessageCount(moduleId));
  manager->readMessageWithModuleType(moduleId);
  manager->updateModuleMessage(moduleId, -count);
}

// ---- Replies ----

ReplyViewController::~ReplyViewController() { MessageOperationService::getInstance()->stopReadMsgByModuleId(static_cast<const KVCObject*>(this)); }

void ReplyViewController::viewDidLoad() {
  BaseMessageViewController::viewDidLoad();
  buttonClean->setHidden(false);
  CGRect banner = viewAdoptTips->frame();
  banner.origin.y = -80;
  viewAdoptTips->setFrame(banner);
  tableViewContent->setTableHeaderView(viewAdoptTips);
}

void ReplyViewController::requestData(bool, PageBlock block) {
  MessageGettingService::getInstance()->startGetReplyMessages(dataOffset(), kPageSize, shared_from_this(),
                                                              pageHandler<ReplyMessage>(0, std::move(block)));
}

CGFloat ReplyViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto message = messageAt<ReplyMessage>(indexPath.row);
  return ReplyNormalCell::getCellHeight(message && message->answer ? message->answer->content : nullptr);
}

std::shared_ptr<UITableViewCell> ReplyViewController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  auto cell = dequeueOrLoad<ReplyNormalCell>(tableView, ReplyNormalCell::kReuseIdentifier,
                                             [this] { return loadCell(ReplyNormalCell::kNibName); });
  fillCell(*cell, indexPath.row);
  return cell;
}

void ReplyViewController::fillCell(UITableViewCell& cell, std::int64_t row) {
  auto* reply = dynamic_cast<ReplyNormalCell*>(&cell);
  auto message = messageAt<ReplyMessage>(row);
  if (!reply || !message) return;
  reply->setCellData(*message);
  reply->setDelegate(sharedFromThisAs<ReplyViewController>());
}

void ReplyViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  BaseMessageViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  auto message = messageAt<ReplyMessage>(indexPath.row);
  if (!message) return;
  auto manager = MessageManager::getInstance();
  if (message->unReadNum >= 1) manager->readMessageWithId(message->messageId);
  manager->updateModuleMessage(kReplyModule, -message->unReadNum);
  message->unReadNum = 0;
  tableView.reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimation::None);
  if (messageGotoWapIfNeed(*message)) return;
  const auto& question = message->answer ? message->answer->question : nullptr;
  if (!question || !question->questionId) return;
  if (message->messageType == kTeacherReply) {
    pushScreen(ScreenTable::create(kTeacherAnswerScreen, "initWithQuestionId:", {*question->questionId}));
  } else if (message->messageType == ReplyNormalCell::kRecommendationType) {
    pushScreen(ScreenTable::create(kAnswerScreen, "initWithQuestion:isOcrAnswer:",
                                   {std::static_pointer_cast<KVCObject>(question), true}));
  } else {
    auto discuss = ScreenTable::create(kDiscussScreen);
    if (discuss) ClassRegistry::setObjectForKey(*discuss, "userAnswer", message->answer);
    pushScreen(discuss);
  }
}

bool ReplyViewController::messageGotoWapIfNeed(const ModuleMessage& message) {
  if (!message.wapURL || message.wapURL->empty()) return false;
  // The recommended answer's page, in the web browser's interface file.
  pushScreen(ScreenTable::create("OCRAnswerViewController", "initWithTargetURL:", {*message.wapURL}));
  return true;
}

void ReplyViewController::onButtonClean(UIControl&) {
  loadingView_ = KXLoadingView::initWithTitle(kCleaningTitle);
  loadingView_->show();
  std::weak_ptr<ReplyViewController> weak = sharedFromThisAs<ReplyViewController>();
  MessageOperationService::getInstance()->startReadMsgByModuleId(
      kReplyModule, shared_from_this(), [weak](std::int64_t, const std::shared_ptr<ServiceResultObject>& result) {
        auto me = weak.lock();
        if (!me) return;
        if (auto loading = std::exchange(me->loadingView_, nullptr)) loading->dismiss();
        if (!result || result->code != 0) {
          KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
          return;
        }
        for (const auto& row : me->messageArray()) {
          if (auto message = std::dynamic_pointer_cast<ModuleMessage>(row)) message->unReadNum = 0;
        }
        me->tableViewContent->reloadData();
        auto manager = MessageManager::getInstance();
        manager->updateModuleMessage(kReplyModule, -static_cast<std::int64_t>(manager->getModuleMessageCount(kReplyModule)));
      });
}

void ReplyViewController::touchNormalCell(ReplyNormalCell& cell, const std::shared_ptr<UIImage>&) {
  if (cell.imageThumb) previewPicture(*cell.imageThumb);
}

// ---- System notices ----

void SystemMsgViewController::requestData(bool isFirst, PageBlock block) {
  if (!UserCenter::myUserCenter()->isLoggedIn()) {
    auto visitor = VisitorMessageManager::sharedManager();
    const auto rows = asRows(visitor->getBroadcastMessage());
    visitor->readAllMessages();
    block(rows, nullptr);
    return;
  }
  MessageGettingService::getInstance()->startGetSystemMessages(
      dataOffset(), kPageSize, isFirst, shared_from_this(), pageHandler<KxSystemMessage>(kSystemModule, std::move(block)));
}

CGFloat SystemMsgViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto message = messageAt<KxSystemMessage>(indexPath.row);
  return message ? SystemMsgCell::getHeightWithData(*message) : 0;
}

std::shared_ptr<UITableViewCell> SystemMsgViewController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                         const NSIndexPath& indexPath) {
  auto cell = dequeueOrLoad<SystemMsgCell>(tableView, SystemMsgCell::kReuseIdentifier, [this] {
    auto loaded = std::dynamic_pointer_cast<SystemMsgCell>(loadCell(SystemMsgCell::kNibName));
    if (loaded) loaded->initSubViewStyles();
    return loaded;
  });
  fillCell(*cell, indexPath.row);
  return cell;
}

void SystemMsgViewController::fillCell(UITableViewCell& cell, std::int64_t row) {
  auto* notice = dynamic_cast<SystemMsgCell*>(&cell);
  auto message = messageAt<KxSystemMessage>(row);
  if (!notice || !message) return;
  notice->setData(*message);
  notice->setDelegate(sharedFromThisAs<SystemMsgViewController>());
}

void SystemMsgViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  BaseMessageViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  auto message = messageAt<KxSystemMessage>(indexPath.row);
  if (!message) return;
  markRowRead(tableView, indexPath, *message);
  if (messageGotoWapIfNeed(*message)) return;
  switch (message->messageType) {
    case kQuestionNotice:
      if (message->questionType == kTeacherQuestion) {
        pushScreen(ScreenTable::create(kTeacherAnswerScreen, "initWithQuestionId:", {message->qId.value_or("")}));
      } else if (message->questionType == kOrdinaryQuestion) {
        pushScreen(ScreenTable::create(kAnswerScreen, "initWithQuestion:",
                                       {std::static_pointer_cast<KVCObject>(questionWithId(message->qId))}));
      }
      break;
    case kRelationNotice:
      // The relations screen on its second page; nothing while the user
      // area has no such screen.
      if (auto relations = ScreenTable::create(kRelationScreen)) {
        if (ClassRegistry::propertyKind(kRelationScreen, "type")) ClassRegistry::setValueForKey(*relations, "type", Value(1));
        pushScreen(relations);
      }
      break;
    case kActivityNotice:
      openActivity(*message);
      break;
    case kItemsNotice:
      pushScreen(ScreenTable::create("MyItemsViewController"));
      break;
    default:
      break;
  }
}

void SystemMsgViewController::openActivity(const KxSystemMessage& message) {
  auto manager = ActivityManager::sharedManager();
  const auto& bean = manager->activityBean();
  const std::string url = message.linkURL ? *message.linkURL : (bean ? bean->activityUrl.value_or("") : std::string());
  if (!manager->isActivityExisted()) {
    manager->tryGetActivities();
    return;
  }
  manager->saveActivityId();
  pushScreen(ScreenTable::create("ActivityViewController", "initWithActivityUrl:title:",
                                 {url, bean ? bean->activityTitle.value_or("") : std::string()}));
}

void SystemMsgViewController::touchCell(SystemMsgCell& cell, const std::shared_ptr<UIImage>&) {
  if (cell.systemImg) previewPicture(*cell.systemImg);
}

// ---- Best answers ----

void BestViewController::requestData(bool isFirst, PageBlock block) {
  MessageGettingService::getInstance()->startGetBestMessages(
      dataOffset(), kPageSize, isFirst, shared_from_this(), pageHandler<BestAnswerMessage>(kBestAnswerModule, std::move(block)));
}

CGFloat BestViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto message = messageAt<ModuleMessage>(indexPath.row);
  return message ? AdoptCell::getCellHeightWithMessage(*message) : 0;
}

std::shared_ptr<UITableViewCell> BestViewController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath& indexPath) {
  auto cell = dequeueOrLoad<AdoptCell>(tableView, AdoptCell::kBestReuseIdentifier,
                                       [this] { return loadCell(AdoptCell::kBestNibName); });
  fillCell(*cell, indexPath.row);
  return cell;
}

void BestViewController::fillCell(UITableViewCell& cell, std::int64_t row) {
  auto* best = dynamic_cast<AdoptCell*>(&cell);
  auto message = messageAt<ModuleMessage>(row);
  if (!best || !message) return;
  best->setCellContentWithMessage(*message);
  best->setDelegate(sharedFromThisAs<BestViewController>());
}

void BestViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  BaseMessageViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  auto message = messageAt<BestAnswerMessage>(indexPath.row);
  if (!message) return;
  markRowRead(tableView, indexPath, *message);
  if (messageGotoWapIfNeed(*message)) return;
  pushScreen(discussionOf(message->answerId, message->questionId));
}

void BestViewController::touchNormalCell(AdoptCell& cell, const std::shared_ptr<UIImage>&) {
  if (cell.imageThumb) previewPicture(*cell.imageThumb);
}

void BestViewController::touchNormalCellUserHead(AdoptCell& cell) {
  std::optional<NSIndexPath> path;
  for (const auto& shown : tableViewContent->visibleCells()) {
    if (shown.get() == &cell) path = tableViewContent->indexPathForCell(shown);
  }
  auto message = path ? messageAt<BestAnswerMessage>(path->row) : nullptr;
  const auto& user = message ? message->recommendUser : nullptr;
  if (!user || user->userId.empty()) return;
  pushScreen(ScreenTable::create("OtherUserViewController", "initWithOtherUser:",
                                 {std::static_pointer_cast<KVCObject>(user)}));
}

// ---- Discussions ----

void DisMsgViewController::requestData(bool isFirst, PageBlock block) {
  MessageGettingService::getInstance()->startGetDiscussMessages(
      dataOffset(), kPageSize, isFirst, shared_from_this(), pageHandler<DiscussMessage>(kDiscussModule, std::move(block)));
}

CGFloat DisMsgViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto message = messageAt<DiscussMessage>(indexPath.row);
  // A type the list does not show keeps its place for paging, unseen.
  if (!message || (!message->isAboutSupply() && !message->isAboutComment())) return 0;
  return DiscussNormalCell::getHeightWithMessage(*message);
}

std::shared_ptr<UITableViewCell> DisMsgViewController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                      const NSIndexPath& indexPath) {
  auto cell = dequeueOrLoad<DiscussNormalCell>(tableView, DiscussNormalCell::kReuseIdentifier,
                                               [this] { return loadCell(DiscussNormalCell::kNibName); });
  fillCell(*cell, indexPath.row);
  return cell;
}

void DisMsgViewController::fillCell(UITableViewCell& cell, std::int64_t row) {
  auto* discuss = dynamic_cast<DiscussNormalCell*>(&cell);
  auto message = messageAt<DiscussMessage>(row);
  if (!discuss || !message) return;
  discuss->setData(*message);
  discuss->setDelegate(sharedFromThisAs<DisMsgViewController>());
}

void DisMsgViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  BaseMessageViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  auto message = messageAt<DiscussMessage>(indexPath.row);
  if (!message) return;
  markRowRead(tableView, indexPath, *message);
  if (messageGotoWapIfNeed(*message)) return;
  if (message->isAboutSupply()) {
    pushScreen(ScreenTable::create(kAnswerScreen, "initWithQuestion:",
                                   {std::static_pointer_cast<KVCObject>(questionWithId(message->questionId))}));
    return;
  }
  pushScreen(discussionOf(message->answerId, message->questionId));
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void DisMsgViewController::touchNormalCell(ReplyNormalCell& cell, const std::shared_ptr<UIImage>&) {
  if (cell.imageThumb) previewPicture(*cell.imageThumb);
}

// ---- Requests for help ----

void AskHelpViewController::viewDidLoad() {
  BaseMessageViewController::viewDidLoad();
  tableViewContent->setContentInset(UIEdgeInsetsMake(0, 0, 10, 0));
}

void AskHelpViewController::requestData(bool isFirst, PageBlock block) {
  MessageGettingService::getInstance()->startGetAskHelpMessages(
      dataOffset(), kPageSize, isFirst, shared_from_this(), pageHandler<AtAskMessage>(kAskHelpModule, std::move(block)));
}

CGFloat AskHelpViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return kAskHelpRowHeight;
}

std::shared_ptr<UITableViewCell> AskHelpViewController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                       const NSIndexPath& indexPath) {
  auto cell = dequeueOrLoad<AtAskCell>(tableView, AtAskCell::kReuseIdentifier,
                                       [this] { return loadCell(AtAskCell::kNibName); });
  fillCell(*cell, indexPath.row);
  return cell;
}

void AskHelpViewController::fillCell(UITableViewCell& cell, std::int64_t row) {
  auto* ask = dynamic_cast<AtAskCell*>(&cell);
  auto message = messageAt<AtAskMessage>(row);
  if (ask && message) ask->setCellContentWithAtAskMessage(*message);
}

void AskHelpViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  BaseMessageViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  auto message = messageAt<AtAskMessage>(indexPath.row);
  if (!message) return;
  markRowRead(tableView, indexPath, *message);
  if (messageGotoWapIfNeed(*message)) return;
  pushScreen(ScreenTable::create(kAnswerScreen, "initWithQuestion:",
                                 {std::static_pointer_cast<KVCObject>(questionWithId(message->questionId))}));
}

void AskHelpViewController::onButtonClean(UIControl&) { refreshManager()->beginRefresh(); }

// ---- Adoptions ----

AdoptViewController::~AdoptViewController() { MessageGettingService::getInstance()->stopGetAdoptMessages(static_cast<const KVCObject*>(this)); }

void AdoptViewController::viewDidLoad() {
  kelvitoCell_ = std::dynamic_pointer_cast<AdoptHeadKelvitoCell>(loadCell(AdoptHeadKelvitoCell::kNibName));
  BaseMessageViewController::viewDidLoad();
}

void AdoptViewController::viewDidAppear(bool animated) {
  BaseMessageViewController::viewDidAppear(animated);
  if (kelvitoCell_) kelvitoCell_->addBling();
}

void AdoptViewController::viewWillDisappear(bool animated) {
  BaseMessageViewController::viewWillDisappear(animated);
  if (kelvitoCell_) kelvitoCell_->clearBling();
}

void AdoptViewController::requestData(bool isFirst, PageBlock block) {
  MessageGettingService::getInstance()->startGetAdoptMessages(
      dataOffset(), kPageSize, isFirst, shared_from_this(), pageHandler<AdoptMessage>(kAdoptModule, std::move(block)));
}

std::int64_t AdoptViewController::tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) {
  return BaseMessageViewController::tableViewNumberOfRowsInSection(tableView, section) + 1;
}

CGFloat AdoptViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (indexPath.row == 0) return AdoptHeadKelvitoCell::kHeight;
  auto message = messageAt<ModuleMessage>(indexPath.row - 1);
  return message ? AdoptCell::getCellHeightWithMessage(*message) : 0;
}

std::shared_ptr<UITableViewCell> AdoptViewController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  if (indexPath.row == 0) {
    if (!kelvitoCell_) {
      kelvitoCell_ = std::dynamic_pointer_cast<AdoptHeadKelvitoCell>(loadCell(AdoptHeadKelvitoCell::kNibName));
    }
    kelvitoCell_->setDelegate(sharedFromThisAs<AdoptViewController>());
    return kelvitoCell_;
  }
  auto cell = dequeueOrLoad<AdoptCell>(tableView, AdoptCell::kAdoptReuseIdentifier,
                                       [this] { return loadCell(AdoptCell::kAdoptNibName); });
  fillCell(*cell, indexPath.row - 1);
  return cell;
}

void AdoptViewController::fillCell(UITableViewCell& cell, std::int64_t row) {
  auto* adopt = dynamic_cast<AdoptCell*>(&cell);
  auto message = messageAt<ModuleMessage>(row);
  if (!adopt || !message) return;
  adopt->setCellContentWithMessage(*message);
  adopt->setDelegate(sharedFromThisAs<AdoptViewController>());
}

void AdoptViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  if (indexPath.row == 0) return;
  BaseMessageViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  auto message = messageAt<AdoptMessage>(indexPath.row - 1);
  if (!message) return;
  message->unReadNum = 0;
  if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) fillCell(*cell, indexPath.row - 1);
  if (messageGotoWapIfNeed(*message)) return;
  if (!message->qId || message->qId->empty()) return;
  pushScreen(discussionOf(message->aId, message->qId));
}

void AdoptViewController::touchNormalCell(AdoptCell& cell, const std::shared_ptr<UIImage>&) {
  if (cell.imageThumb) previewPicture(*cell.imageThumb);
}

void AdoptViewController::didKelvitoCellClickGoStore(AdoptHeadKelvitoCell&) {
  MyWebCacheManager::shareManager()->gotoShopControllerAnimated(navigationController(), true);
}

// ---- Community replies ----

void CommunityMsgViewController::requestData(bool isFirst, PageBlock block) {
  MessageGettingService::getInstance()->startGetCommunityMessages(
      dataOffset(), kPageSize, isFirst, shared_from_this(), pageHandler<CommunityMessage>(kCommunityModule, std::move(block)));
}

CGFloat CommunityMsgViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto message = messageAt<CommunityMessage>(indexPath.row);
  return message ? CommunityCell::getCellContentHeight(*message) : 0;
}

std::shared_ptr<UITableViewCell> CommunityMsgViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = dequeueOrLoad<CommunityCell>(tableView, CommunityCell::kReuseIdentifier,
                                           [this] { return loadCell(CommunityCell::kNibName); });
  fillCell(*cell, indexPath.row);
  return cell;
}

void CommunityMsgViewController::fillCell(UITableViewCell& cell, std::int64_t row) {
  auto* community = dynamic_cast<CommunityCell*>(&cell);
  auto message = messageAt<CommunityMessage>(row);
  if (community && message) community->setCellContentView(*message);
}

void CommunityMsgViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) {
  BaseMessageViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  auto message = messageAt<CommunityMessage>(indexPath.row);
  if (!message) return;
  markRowRead(tableView, indexPath, *message);
  if (messageGotoWapIfNeed(*message)) return;
  auto thread = ScreenTable::create("CommunityDetailViewController");
  if (thread) ClassRegistry::setObjectForKey(*thread, "message", message);
  pushScreen(thread);
}

// ---- Photo-search results ----

void OCRMessageViewController::viewDidAppear(bool animated) {
  BaseMessageViewController::viewDidAppear(animated);
  refreshManager()->beginRefresh();
}

void OCRMessageViewController::requestData(bool, PageBlock block) {
  block(asRows(QKOCRMessageManager::sharedManager()->allOCRMessages()), nullptr);
}

CGFloat OCRMessageViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto message = messageAt<OCRMessage>(indexPath.row);
  return message ? OCRMessageCell::getCellHeight(*message) : 0;
}

std::shared_ptr<UITableViewCell> OCRMessageViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = dequeueOrLoad<OCRMessageCell>(tableView, OCRMessageCell::kReuseIdentifier,
                                            [this] { return loadCell(OCRMessageCell::kNibName); });
  if (auto message = messageAt<OCRMessage>(indexPath.row)) cell->setCellStyle(*message);
  return cell;
}

void OCRMessageViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  BaseMessageViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  auto message = messageAt<OCRMessage>(indexPath.row);
  if (!message) return;
  pushScreen(ScreenTable::create("OCRPostQuestionViewController", "initWithRecordId:", {message->recordId}));
  if (!message->rcmmSuccess) QKOCRMessageManager::sharedManager()->closeOCRRecordWithRecordID(message->recordId);
}

}  // namespace kelvo
