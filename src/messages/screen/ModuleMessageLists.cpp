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
#include "messages/count/MessageManager.h"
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

CGFloat ReplyViewController::rowHeight(const ReplyMessage& message) {
  return ReplyNormalCell::getCellHeight(message.answer ? message.answer->content : nullptr);
}

void ReplyViewController::fillRow(ReplyNormalCell& cell, ReplyMessage& message) {
  cell.setCellData(message);
  cell.setDelegate(sharedFromThisAs<ReplyViewController>());
}

void ReplyViewController::openMessage(UITableView& tableView, const NSIndexPath& indexPath, ReplyMessage& message) {
  auto manager = MessageManager::getInstance();
  if (message.unReadNum >= 1) manager->readMessageWithId(message.messageId);
  manager->updateModuleMessage(kReplyModule, -message.unReadNum);
  message.unReadNum = 0;
  tableView.reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimation::None);
  if (messageGotoWapIfNeed(message)) return;
  const auto& question = message.answer ? message.answer->question : nullptr;
  if (!question || !question->questionId) return;
  if (message.messageType == kTeacherReply) {
    pushScreen(ScreenTable::create(kTeacherAnswerScreen, "initWithQuestionId:", {*question->questionId}));
  } else if (message.messageType == ReplyNormalCell::kRecommendationType) {
    pushScreen(ScreenTable::create(kAnswerScreen, "initWithQuestion:isOcrAnswer:",
                                   {std::static_pointer_cast<KVCObject>(question), true}));
  } else {
    auto discuss = ScreenTable::create(kDiscussScreen);
    if (discuss) ClassRegistry::setObjectForKey(*discuss, "userAnswer", message.answer);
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

std::shared_ptr<SystemMsgCell> SystemMsgViewController::loadMessageCell() {
  auto loaded = ModuleMessageList::loadMessageCell();
  if (loaded) loaded->initSubViewStyles();
  return loaded;
}

CGFloat SystemMsgViewController::rowHeight(const KxSystemMessage& message) { return SystemMsgCell::getHeightWithData(message); }

void SystemMsgViewController::fillRow(SystemMsgCell& cell, KxSystemMessage& message) {
  cell.setData(message);
  cell.setDelegate(sharedFromThisAs<SystemMsgViewController>());
}

void SystemMsgViewController::openMessage(UITableView& tableView, const NSIndexPath& indexPath, KxSystemMessage& message) {
  markRowRead(tableView, indexPath, message);
  if (messageGotoWapIfNeed(message)) return;
  switch (message.messageType) {
    case kQuestionNotice:
      if (message.questionType == kTeacherQuestion) {
        pushScreen(ScreenTable::create(kTeacherAnswerScreen, "initWithQuestionId:", {message.qId.value_or("")}));
      } else if (message.questionType == kOrdinaryQuestion) {
        pushScreen(ScreenTable::create(kAnswerScreen, "initWithQuestion:",
                                       {std::static_pointer_cast<KVCObject>(questionWithId(message.qId))}));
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
      openActivity(message);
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

CGFloat BestViewController::rowHeight(const BestAnswerMessage& message) { return AdoptCell::getCellHeightWithMessage(message); }

void BestViewController::fillRow(AdoptCell& cell, BestAnswerMessage& message) {
  cell.setCellContentWithMessage(message);
  cell.setDelegate(sharedFromThisAs<BestViewController>());
}

void BestViewController::openMessage(UITableView& tableView, const NSIndexPath& indexPath, BestAnswerMessage& message) {
  markRowRead(tableView, indexPath, message);
  if (messageGotoWapIfNeed(message)) return;
  pushScreen(discussionOf(message.answerId, message.questionId));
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

CGFloat DisMsgViewController::rowHeight(const DiscussMessage& message) {
  if (!message.isAboutSupply() && !message.isAboutComment()) return 0;
  return DiscussNormalCell::getHeightWithMessage(message);
}

void DisMsgViewController::fillRow(DiscussNormalCell& cell, DiscussMessage& message) {
  cell.setData(message);
  cell.setDelegate(sharedFromThisAs<DisMsgViewController>());
}

void DisMsgViewController::openMessage(UITableView& tableView, const NSIndexPath& indexPath, DiscussMessage& message) {
  markRowRead(tableView, indexPath, message);
  if (messageGotoWapIfNeed(message)) return;
  if (message.isAboutSupply()) {
    pushScreen(ScreenTable::create(kAnswerScreen, "initWithQuestion:",
                                   {std::static_pointer_cast<KVCObject>(questionWithId(message.questionId))}));
    return;
  }
  pushScreen(discussionOf(message.answerId, message.questionId));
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

CGFloat AskHelpViewController::rowHeight(const AtAskMessage&) { return kAskHelpRowHeight; }

void AskHelpViewController::fillRow(AtAskCell& cell, AtAskMessage& message) { cell.setCellContentWithAtAskMessage(message); }

void AskHelpViewController::openMessage(UITableView& tableView, const NSIndexPath& indexPath, AtAskMessage& message) {
  markRowRead(tableView, indexPath, message);
  if (messageGotoWapIfNeed(message)) return;
  pushScreen(ScreenTable::create(kAnswerScreen, "initWithQuestion:",
                                 {std::static_pointer_cast<KVCObject>(questionWithId(message.questionId))}));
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
  auto message = messageAt<AdoptMessage>(indexPath.row - 1);
  return message ? rowHeight(*message) : 0;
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
  return messageCell(tableView, indexPath.row - 1);
}

CGFloat AdoptViewController::rowHeight(const AdoptMessage& message) { return AdoptCell::getCellHeightWithMessage(message); }

void AdoptViewController::fillRow(AdoptCell& cell, AdoptMessage& message) {
  cell.setCellContentWithMessage(message);
  cell.setDelegate(sharedFromThisAs<AdoptViewController>());
}

void AdoptViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  if (indexPath.row == 0) return;
  BaseMessageViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  if (auto message = messageAt<AdoptMessage>(indexPath.row - 1)) openMessage(tableView, indexPath, *message);
}

void AdoptViewController::openMessage(UITableView& tableView, const NSIndexPath& indexPath, AdoptMessage& message) {
  message.unReadNum = 0;
  if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) fillCell(*cell, indexPath.row - 1);
  if (messageGotoWapIfNeed(message)) return;
  if (!message.qId || message.qId->empty()) return;
  pushScreen(discussionOf(message.aId, message.qId));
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

CGFloat CommunityMsgViewController::rowHeight(const CommunityMessage& message) { return CommunityCell::getCellContentHeight(message); }

void CommunityMsgViewController::fillRow(CommunityCell& cell, CommunityMessage& message) { cell.setCellContentView(message); }

void CommunityMsgViewController::openMessage(UITableView& tableView, const NSIndexPath& indexPath,
                                             CommunityMessage& message) {
  markRowRead(tableView, indexPath, message);
  if (messageGotoWapIfNeed(message)) return;
  auto thread = ScreenTable::create("CommunityDetailViewController");
  if (thread) ClassRegistry::setObjectForKey(*thread, "message", messageAt<CommunityMessage>(indexPath.row));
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

CGFloat OCRMessageViewController::rowHeight(const OCRMessage& message) { return OCRMessageCell::getCellHeight(message); }

void OCRMessageViewController::fillRow(OCRMessageCell& cell, OCRMessage& message) { cell.setCellStyle(message); }

void OCRMessageViewController::openMessage(UITableView&, const NSIndexPath&, OCRMessage& message) {
  pushScreen(ScreenTable::create("OCRPostQuestionViewController", "initWithRecordId:", {message.recordId}));
  if (!message.rcmmSuccess) QKOCRMessageManager::sharedManager()->closeOCRRecordWithRecordID(message.recordId);
}

}  // namespace kelvo
