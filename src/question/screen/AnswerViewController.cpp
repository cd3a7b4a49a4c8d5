/*
 * Runs the question-and-answers screen. Its table always has row 0 for the question with its
 * supplements. Below it come one row per answer plus a padding row, or a hint row when there are
 * no answers, or, in photo-search mode, one recommendation row. AnswerScreenBuilder lays out the
 * views in code and fills the screen's outlets. viewDidLoad then creates the answer data handler,
 * the audio composer handler, the no-answer hint handler and the photo-search handler, and
 * loadQuestionFirst fetches everything before any rows appear. The flag reduced_ turns the same
 * code into the read-only screen, and isOcrAnswer_ into the photo-search screen with its tab bar
 * and adopt bar.
 */
#include "question/screen/AnswerViewController.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "account/common/FakeNumberFactory.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "capture/model/PhotoSource.h"
#include "capture/voice/AudioPlayerManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/util/StringStyle.h"
#include "kit/control/KXSimpleTextSpaceView.h"
#include "kit/image/ImagePreView.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/text/KXRemixImage.h"
#include "kit/view/FirstLoadView.h"
#include "photosearch/propose/AudioProposeViewController.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/ValueConversion.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITextView.h"
#include "qa/legacy/AnswerService.h"
#include "qa/model/Praise.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/CollectQuestionService.h"
#include "qa/service/EvaluateOcrAnswerService.h"
#include "question/audio/AnswerViewAudioHandler.h"
#include "question/cells/AnswerTableViewCell.h"
#include "question/cells/QuestionContentCell.h"
#include "question/cells/WebAnswerTableViewCell.h"
#include "question/data/AnswerViewDataHandler.h"
#include "question/data/ViewingAnswer.h"
#include "question/data/ViewingSupply.h"
#include "question/guide/AnswerViewShowGongLueButton.h"
#include "question/guide/ImagePreViewGuideView.h"
#include "question/hints/NoneAnswerBaseCell.h"
#include "question/hints/NoneAnswerHintHandler.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "social/UserShareObject.h"
#include "web/hybrid/TrustedWebOrigins.h"

namespace kelvo {
namespace {

// Height of each bottom bar. The table also ends this far above the screen's bottom edge.
constexpr CGFloat kBarHeight = 50;
constexpr CGFloat kGongLueSide = 60;

// A white-titled custom button inside the title bar. Exclusive touch keeps it from tracking a
// touch at the same time as another view.
std::shared_ptr<UIButton> headerButton(const std::shared_ptr<UIView>& parent, CGRect frame, const std::string& title) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->setExclusiveTouch(true);
  parent->addSubview(button);
  return button;
}

// A bar across the bottom of the screen with one green button.
std::shared_ptr<UIView> bottomBar(const std::shared_ptr<UIView>& parent, const std::string& title,
                                  std::shared_ptr<UIButton>& button) {
  const CGRect bounds = parent->bounds();
  // The bar sits flush with the parent's bottom edge. The button is inset 10 points at the sides
  // and 6 above and below, so on a 375-point-wide screen it is 355 by 38.
  auto bar = UIView::create(CGRectMake(0, bounds.size.height - kBarHeight, bounds.size.width, kBarHeight));
  bar->setBackgroundColor(UIColor::whiteColor());
  button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRectMake(10, 6, bounds.size.width - 20, kBarHeight - 12));
  button->setBackgroundColor(ColorStyle::readableGreenColor());
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  bar->addSubview(button);
  // Built hidden; viewDidLoad shows only the bar the screen's mode needs.
  bar->setHidden(true);
  parent->addSubview(bar);
  return bar;
}

// The event id serves both as the event and as its label.
void logEvent(const char* id) { KXUMSAgent::getInstance()->logEvent(id, id); }

// Writes one integer into a format taken from the screen's constants. Text past 159 bytes is cut
// off by snprintf.
std::string formatted(const char* format, std::int64_t value) {
  char text[160];
  std::snprintf(text, sizeof text, format, static_cast<long>(value));
  return text;
}

}  // namespace

// The interface file "AnswerViewController" (and its reduced twin's): the
// title bar with back and collect buttons, the table, the ask-others and
// photo-search adopt bars, the adopt guide and the answering-guide button.
struct AnswerScreenBuilder {
  // Returns the root view as the file's only object. When the owner is an AnswerViewController, it
  // also stores the table, buttons, bars and guides in the owner's fields and wires their actions.
  static NibObjects build(const std::shared_ptr<KVCObject>& owner) {
    auto screen = std::dynamic_pointer_cast<AnswerViewController>(owner);
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    const CGFloat w = bounds.size.width, h = bounds.size.height;
    const CGFloat top = AnswerViewController::kHeaderHeight;
    auto view = UIView::create(bounds);
    view->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
    auto header = UIView::create(CGRectMake(0, 0, w, top));
    header->setBackgroundColor(ColorStyle::readableGreenColor());
    view->addSubview(header);
    // The table fills the height between the title bar and one bar's height above the bottom: h −
    // kHeaderHeight − 50.
    auto table = UITableView::create(CGRectMake(0, top, w, h - top - kBarHeight));
    table->setBackgroundColor(std::nullopt);
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    view->addSubview(table);
    if (!screen) {
      // Another screen registered in this one's place takes the plain view.
      if (auto other = std::dynamic_pointer_cast<UIViewController>(owner)) other->setView(view);
      return {view};
    }

    // viewDidLoad uses tableViewAnswers_ without a null check, so the table has to be stored here
    // when the file loads.
    screen->tableViewAnswers_ = table;
    screen->buttonBack = headerButton(header, CGRectMake(0, 20, 55, 44), "返回");
    screen->labelTitle = UILabel::create(CGRectMake(70, 20, w - 140, 44));
    screen->labelTitle->setText(AnswerViewController::kTitle);
    screen->labelTitle->setTextAlignment(NSTextAlignment::Center);
    screen->labelTitle->setTextColor(UIColor::whiteColor());
    screen->labelTitle->setFont(UIFont::systemFontOfSize(18));
    header->addSubview(screen->labelTitle);
    screen->buttonSupperGoods = headerButton(header, CGRectMake(w - 60, 20, 55, 44), "更多");
    screen->buttonSupperGoods->setAccessibilityLabel(AnswerViewController::kCollectMenuLabel);
    // The reduced screen's file shows its collect button from the start.
    screen->buttonSupperGoods->setHidden(!screen->reduced_);
    // Both bars have the same frame at the foot of the screen. viewDidLoad decides whether either
    // is shown and brings it forward.
    screen->viewAskOther = bottomBar(view, AnswerViewController::kAskOtherTitle, screen->buttonAskOtherBar);
    screen->viewOcrAdopt = bottomBar(view, AnswerViewController::kOcrAdoptTitle, screen->buttonOcrAdopt);
    // The adopt guide covers the whole screen with a 60 percent black veil. A tap anywhere on it
    // hides it through tapViewOcrAdoptGuide.
    screen->viewOcrAdoptGuide = UIView::create(bounds);
    screen->viewOcrAdoptGuide->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    // The words stand on a plate of their own, clear of the answer behind.
    auto guideText = UILabel::create(CGRectMake(20, h - kBarHeight - 80, w - 40, 60));
    guideText->setBackgroundColor(ColorStyle::readablePlateColor());
    guideText->layer()->setCornerRadius(8);
    guideText->layer()->setMasksToBounds(true);
    guideText->setText(AnswerViewController::kOcrGuideText);
    guideText->setNumberOfLines(0);
    guideText->setTextAlignment(NSTextAlignment::Center);
    guideText->setTextColor(UIColor::whiteColor());
    screen->viewOcrAdoptGuide->addSubview(guideText);
    auto guideTap = UITapGestureRecognizer::create();
    addScreenAction(*guideTap, screen, &AnswerViewController::tapViewOcrAdoptGuide);
    screen->viewOcrAdoptGuide->addGestureRecognizer(guideTap);
    screen->viewOcrAdoptGuide->setHidden(true);
    view->addSubview(screen->viewOcrAdoptGuide);
    // The disc is 60 points square, 10 from the right edge and 30 above the bottom bar, so its top
    // is at h − 140. It stays hidden until addGongLueButton decides.
    screen->buttonShowGongLue = AnswerViewShowGongLueButton::create(
        CGRectMake(w - kGongLueSide - 10, h - kBarHeight - kGongLueSide - 30, kGongLueSide, kGongLueSide));
    screen->buttonShowGongLue->setHidden(true);
    view->addSubview(screen->buttonShowGongLue);

    addScreenAction(*screen->buttonBack, screen, &AnswerViewController::goBack, UIControlEventTouchUpInside);
    addScreenAction(*screen->buttonSupperGoods, screen, &AnswerViewController::actionButtonSupperGoods,
                                         UIControlEventTouchUpInside);
    addScreenAction(*screen->buttonAskOtherBar, screen, &AnswerViewController::actionButtonAskOther,
                                         UIControlEventTouchUpInside);
    addScreenAction(*screen->buttonOcrAdopt, screen, &AnswerViewController::clickedButtonOcrAdopt,
                                      UIControlEventTouchUpInside);
    addScreenAction(*screen->buttonShowGongLue, screen, &AnswerViewController::onClickShowGongLue,
                                         UIControlEventTouchUpInside);
    // The builder sets the screen's view itself and also returns it as the file's object.
    screen->setView(view);
    return {view};
  }
};

// Starts without a question. viewDidLoad may still build one from the kQuestionIdArgument input
// argument.
AnswerViewController::AnswerViewController() : BaseViewController(kName) {}

AnswerViewController::AnswerViewController(std::shared_ptr<UserQuestion> question, bool newQuestion)
    : BaseViewController(kName), question_(std::move(question)), isNewQuestion_(newQuestion) {}

// Lets a subclass name its own interface file; isNewQuestion_ keeps its default of false.
AnswerViewController::AnswerViewController(std::string nibName, std::shared_ptr<UserQuestion> question)
    : BaseViewController(std::move(nibName)), question_(std::move(question)) {}

// Every screen that uses this builder must register its file name before the file is loaded.
void AnswerViewController::registerInterface(const std::string& nibName) {
  UINib::registerBuilder(nibName, &AnswerScreenBuilder::build);
}

std::shared_ptr<AnswerViewController> AnswerViewController::initWithQuestion(std::shared_ptr<UserQuestion> question,
                                                                             bool isOcrAnswer) {
  // isOcrAnswer_ is set before the view loads because viewDidLoad and initializeRefreshView both
  // read it.
  auto screen = std::make_shared<AnswerViewController>(std::move(question));
  screen->isOcrAnswer_ = isOcrAnswer;
  return screen;
}

AnswerViewController::~AnswerViewController() {
  // Observers are removed only if observeDataHandler added them. That never happened when the view
  // did not load, or when viewDidLoad stopped at a missing question.
  if (dataHandler_ && observingDataHandler_) {
    ClassRegistry::removeObserver(*dataHandler_, this, AnswerViewDataHandler::kRefreshingKey);
    ClassRegistry::removeObserver(*dataHandler_, this, AnswerViewDataHandler::kLoadingMoreKey);
  }
  // Each shared service is told to drop the requests and delegate pointers registered under this
  // screen's address.
  auto service = AnswerService::getInstance();
  service->cancelPraiseUserAnswer(this);
  service->clearPraiseUserAnswerDelegate(this);
  service->cancelAdoptBestAnswer(this);
  service->clearAdoptBestAnswerDelegate(this);
  CollectQuestionService::getInstance()->stopCollectQuestion(this);
  CollectQuestionService::getInstance()->stopDisCollectQuestion(this);
  EvaluateOcrAnswerService::getInstance()->stopEvaluateOcrAnswerServiceService(this);
  // Clearing the delegate and data source stops the table from calling back into this screen.
  if (tableViewAnswers_) {
    tableViewAnswers_->setDelegate(nullptr);
    tableViewAnswers_->setDataSource(nullptr);
  }
  if (noneAnswerHintHandler_) noneAnswerHintHandler_->setDelegate(nullptr);
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
  // Stopping cancels the pending timer, which holds the handler. Clearing the delegate cuts off
  // any report still on its way.
  if (ocrQuestionDataHandler_) {
    ocrQuestionDataHandler_->stopPollingOCRResult();
    ocrQuestionDataHandler_->setDelegate(nullptr);
  }
}

void AnswerViewController::registerClass() {
  registerInterface(kName);
  // Each initializer maps a selector-style name used by ScreenTable::create to a constructor.
  // KVCObject arguments are cast, and a failed cast gives null.
  ScreenTable::define<AnswerViewController, BaseViewController>(kName)
      .initializer("initWithQuestion:",
                   [](std::shared_ptr<KVCObject> question) {
                     return std::make_shared<AnswerViewController>(std::dynamic_pointer_cast<UserQuestion>(question));
                   })
      .initializer("initWithQuestion:newQuestion:",
                   [](std::shared_ptr<KVCObject> question, bool newQuestion) {
                     return std::make_shared<AnswerViewController>(std::dynamic_pointer_cast<UserQuestion>(question),
                                                                   newQuestion);
                   })
      .initializer("initWithQuestion:isOcrAnswer:",
                   [](std::shared_ptr<KVCObject> question, bool isOcrAnswer) {
                     return initWithQuestion(std::dynamic_pointer_cast<UserQuestion>(question), isOcrAnswer);
                   })
      .initializer("initWithQuestion:askOtherButton:", [](std::shared_ptr<KVCObject> question,
                                                          std::shared_ptr<KVCObject> button) {
        auto screen = std::make_shared<AnswerViewController>(std::dynamic_pointer_cast<UserQuestion>(question));
        screen->setAskOtherButton(std::dynamic_pointer_cast<UIButton>(button));
        return screen;
      });
  // The selector-style names let the interface actions be found by name. Each maps to a member
  // that takes the sender.
  nameScreenActions(kName, screenAction("actionButtonAskOther:", &AnswerViewController::actionButtonAskOther),
                    screenAction("actionButtonSupperGoods:", &AnswerViewController::actionButtonSupperGoods),
                    screenAction("clickedButtonOcrAdopt:", &AnswerViewController::clickedButtonOcrAdopt),
                    screenAction("goBack:", &AnswerViewController::goBack),
                    screenAction("onClickShowGongLue:", &AnswerViewController::onClickShowGongLue),
                    screenAction("tapViewOcrAdoptGuide:", &AnswerViewController::tapViewOcrAdoptGuide));
}

// Swaps current for a fresh answer screen of the same question. The pop is not animated, so only
// the push is seen. Nothing happens unless current is the top of its navigation stack, which keeps
// a delayed call from popping some other screen.
void AnswerViewController::replaceWithAnswerScreen(UIViewController& current,
                                                   const std::shared_ptr<UserQuestion>& question, bool animatedPush) {
  auto navigation = current.navigationController();
  if (!navigation || navigation->topViewController().get() != &current) return;
  navigation->popViewControllerAnimated(false);
  // The new screen is a plain AnswerViewController: not photo-search, not reduced and not new.
  navigation->pushViewController(std::make_shared<AnswerViewController>(question), animatedPush);
}

// Null while the ask-others bar is hidden, so callers can use the result to test whether the bar
// shows.
std::shared_ptr<UIButton> AnswerViewController::buttonAskOther() const {
  return viewAskOther && !viewAskOther->isHidden() ? buttonAskOtherBar : nullptr;
}

// False when logged out, even for a user object that was mine.
bool AnswerViewController::isMe(const std::shared_ptr<User>& user) const {
  const auto center = UserCenter::myUserCenter();
  return user && center->isLoggedIn() && center->isMyself(*user);
}

bool AnswerViewController::isAsker() const { return question_ && isMe(question_->proposer); }

// Finds this screen in the stack and checks the screen right under it. Index 0 has nothing below
// it, so the loop starts at 1.
bool AnswerViewController::isBelowSimilarPage() const {
  auto navigation = navigationController();
  if (!navigation) return false;
  const auto& stack = navigation->viewControllers();
  for (std::size_t i = 1; i < stack.size(); ++i) {
    if (stack[i].get() == this) return ScreenTable::isKindOf(*stack[i - 1], kSimilarPageScreen);
  }
  return false;
}

// The reduced screen overrides these four row hooks to use its read-only cells and their heights.
std::string AnswerViewController::answerCellNib() const { return AnswerTableViewCell::kNibName; }
std::string AnswerViewController::answerCellReuseId() const { return AnswerTableViewCell::kReuseIdentifier; }
std::string AnswerViewController::webAnswerCellNib() const { return WebAnswerTableViewCell::kNibName; }

CGFloat AnswerViewController::answerRowHeight(const ViewingAnswer& answer, bool applyForBest) const {
  return AnswerTableViewCell::calHeightByViewingAnswer(answer, applyForBest);
}

void AnswerViewController::attachAnswerCell(AnswerTableViewCell& cell) {
  cell.setDelegate(std::static_pointer_cast<AnswerTableViewCellDelegate>(sharedFromThisAs<AnswerViewController>()));
}

// ---- Loading ----

void AnswerViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedFromThisAs<AnswerViewController>();
  // A non-empty text id in the input arguments replaces any question passed in with a bare
  // question holding only that id. An empty or non-text id is ignored.
  if (const Value& arguments = inputArguments(); arguments.is_object() && arguments.contains(kQuestionIdArgument)) {
    if (auto id = ValueConversion::textFromValue(arguments[kQuestionIdArgument]); id && !id->empty()) {
      question_ = std::make_shared<UserQuestion>();
      question_->questionId = *id;
    }
  }
  // The audio handler must exist before resetProposeViewController builds the composer, and the
  // table must be wired before anything reloads it.
  answerViewAudioHandler_ = AnswerViewAudioHandler::create();
  resetProposeViewController();

  tableViewAnswers_->setDelegate(self);
  tableViewAnswers_->setDataSource(self);
  tableViewAnswers_->registerNib(QuestionContentCell::kNibName, QuestionContentCell::kNibName);
  tableViewAnswers_->registerNib(answerCellNib(), answerCellReuseId());
  initializeRefreshView();
  // Makes the first viewWillAppear skip the hint reload.
  isFirstLoading_ = true;

  dataHandler_ = AnswerViewDataHandler::create();
  dataHandler_->setUserQuestion(question_);
  // The photo-search handler is built for every question, because a new question also uses it for
  // the recognition poll in viewDidAppear.
  ocrQuestionDataHandler_ = OcrQuestionDataHandler::initWithQuestion(question_, self);

  // The ask-others bar shows when the screen sits above the similar-question page or was given
  // that page's button. Otherwise the answer draft is loaded.
  if (isBelowSimilarPage() || !askOtherButton_.expired()) {
    viewAskOther->setHidden(false);
    view()->bringSubviewToFront(viewAskOther);
  } else {
    viewAskOther->setHidden(true);
    dataHandler_->loadDraft();
  }

  // Without a question the screen stops here with an alert. No observers, hint handler or first
  // load are set up, and outside photo-search mode the table has no rows because questionCell_
  // stays null.
  if (!question_) {
    KXAlertView::initWithTitle(kNoQuestionTitle, "", "确定")->show();
    return;
  }
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack, *this);
  isNeedReloadQuestion_ = false;
  navigation_ = navigationController();
  // A question just posted is given the current user as proposer, which also makes isAsker true
  // for it.
  if (isNewQuestion_) question_->proposer = UserCenter::myUserCenter()->myUser();
  isAutoSendingAnswer_ = false;
  isAutoCollectingQuestion_ = false;

  auto factory = FakeNumberFactory::shareFactory();
  onlookerNumber_ = factory->getOnlookerNumberForQuestion(question_);
  // The first time a question is seen, a record is made for it, and its onlooker number comes from
  // that new record.
  if (onlookerNumber_ == FakeNumberFactory::kNoRecord) onlookerNumber_ = factory->addRecordForQuestion(question_);
  makeHintHandler();
  // A question without a proposer has its hint rebuilt once the full question has loaded (see the
  // finish step in loadQuestionFirst).
  isNeedReloadNoneAnswerHint_ = question_->proposer == nullptr;
  observeDataHandler();

  // The tab bar joins the view only in photo-search mode. It starts hidden, placed just under the
  // title bar, and updatePinnedTopView shows it once the question row scrolls away.
  ocrAnswerTopView_ = OcrAnswerTopView::ocrAnswerTopView();
  if (ocrAnswerTopView_) {
    CGRect frame = ocrAnswerTopView_->frame();
    frame.origin.y = kHeaderHeight;
    ocrAnswerTopView_->setFrame(frame);
    ocrAnswerTopView_->setDelegate(self);
    ocrAnswerTopView_->setHidden(true);
    if (isOcrAnswer_) {
      view()->addSubview(ocrAnswerTopView_);
      viewOcrAdopt->setHidden(false);
      view()->bringSubviewToFront(viewOcrAdopt);
    }
  }
  // Runs last, once every handler it calls back into exists.
  loadQuestionFirst();
}

void AnswerViewController::makeHintHandler() {
  noneAnswerHintHandler_ = std::make_shared<NoneAnswerHintHandler>(question_, onlookerNumber_);
  // The reduced screen passes its own tip text to the hint handler.
  if (reduced_) {
    noneAnswerHintHandler_->updateWithIsOcring(isNewQuestion_, kReducedHintTip);
  } else {
    noneAnswerHintHandler_->updateWithIsOcring(isNewQuestion_);
  }
  noneAnswerHintHandler_->setDelegate(sharedFromThisAs<AnswerViewController>());
}

void AnswerViewController::observeDataHandler() {
  // Both keys share one handler: when refreshing or loading-more turns false, the pull spinner
  // ends. Values that are not boolean are ignored.
  std::weak_ptr<AnswerViewController> weak = sharedFromThisAs<AnswerViewController>();
  const auto endRefreshWhenOff = [weak](const KeyValueChange& change) {
    auto self = weak.lock();
    if (self && change.newValue.is_boolean() && !change.newValue.get<bool>() && self->refreshManager_) {
      self->refreshManager_->endRefresh();
    }
  };
  ClassRegistry::addObserver(*dataHandler_, this, AnswerViewDataHandler::kRefreshingKey, &refreshingContext_,
                             endRefreshWhenOff);
  ClassRegistry::addObserver(*dataHandler_, this, AnswerViewDataHandler::kLoadingMoreKey, &loadingMoreContext_,
                             endRefreshWhenOff);
  // Recorded so that the destructor removes only what was added here.
  observingDataHandler_ = true;
}

void AnswerViewController::resetProposeViewController() {
  // Composer mode: the asker adds supplements; others answer by voice when the question allows it,
  // and by text otherwise.
  const std::uint64_t type = isAsker()                                               ? AnswerViewAudioHandler::kTypeSupply
                             : question_ && question_->isAudioAnswerEnable() ? AnswerViewAudioHandler::kTypeAudioAnswer
                                                                                     : AnswerViewAudioHandler::kTypeAnswer;
  auto self = sharedFromThisAs<AnswerViewController>();
  // The reduced screen uses the handler's no-composer variant.
  if (reduced_) {
    answerViewAudioHandler_->resetNoProposeViewController(self, type, self);
  } else {
    answerViewAudioHandler_->resetProposeViewController(self, type, self);
  }
  answerViewAudioHandler_->loadDraftForQuestion(question_);
  // For the asker the table is stretched to the view's bottom: its height becomes the view height
  // minus kHeaderHeight.
  if (isAsker()) {
    CGRect frame = tableViewAnswers_->frame();
    frame.size.height = view()->frame().size.height - kHeaderHeight;
    tableViewAnswers_->setFrame(frame);
  }
  keepBottomBarsInFront();
}

// The ask-others and adopt bars stay over the composer and the failure
// panel: the way on from the similar-question page, and the photo-search
// choice, remain at hand.
void AnswerViewController::keepBottomBarsInFront() {
  if (viewAskOther && !viewAskOther->isHidden()) view()->bringSubviewToFront(viewAskOther);
  if (isOcrAnswer_ && viewOcrAdopt) view()->bringSubviewToFront(viewOcrAdopt);
}

void AnswerViewController::initializeRefreshView() {
  // Photo-search mode has only pull-to-refresh; its single recommendation row has no pages to
  // load.
  refreshManager_ = KXRefreshViewManager::initWithScrollView(
      tableViewAnswers_, isOcrAnswer_ ? KXRefreshViewManager::kStyleHeader : KXRefreshViewManager::kStyleBoth);
  std::weak_ptr<AnswerViewController> weak = sharedFromThisAs<AnswerViewController>();
  refreshManager_->setHeaderBeginBlock([weak](KXRefreshViewManager&) {
    if (auto self = weak.lock()) self->loadAllFromPull();
  });
  if (isOcrAnswer_) return;
  refreshManager_->setFooterBeginBlock([weak](KXRefreshViewManager&) {
    if (auto self = weak.lock()) self->loadMoreFromPull();
  });
  // Never reports everything loaded, so the footer can always be pulled.
  refreshManager_->setIsAllLoadedBlock([](KXRefreshViewManager&) { return false; });
}

void AnswerViewController::loadAllFromPull() {
  // A refresh is refused while a page load runs, and loadMoreFromPull refuses the reverse, so the
  // two never change the answer list at the same time.
  if (dataHandler_->isLoadingMore()) {
    KXToast::makeToast(kWaitLoadToast, 0);
    return;
  }
  auto self = sharedFromThisAs<AnswerViewController>();
  dataHandler_->loadAllData([self](bool success, std::int64_t) {
    if (!success) return;
    // On success the question row is rebuilt along with the answers. A failure leaves the list as
    // it was, and the spinner ends through the refreshing observer.
    self->markQuestionAndReload();
  });
}

void AnswerViewController::loadMoreFromPull() {
  if (dataHandler_->isRefreshing()) {
    KXToast::makeToast(kWaitRefreshToast, 0);
    return;
  }
  auto self = sharedFromThisAs<AnswerViewController>();
  dataHandler_->loadMoreAnswers([self](bool success) {
    if (!success) return;
    std::weak_ptr<AnswerViewController> weak = self;
    // The reload after a new page waits kMoreReloadDelaySeconds and is skipped if the screen is
    // gone by then.
    dispatchMainAfter(kMoreReloadDelaySeconds, [weak] {
      if (auto again = weak.lock()) again->tableViewAnswers_->reloadData();
    });
  });
}

void AnswerViewController::loadQuestionFirst() {
  const auto& composer = answerViewAudioHandler_->proposeViewController();
  // The composer is disabled while loading; removeFirstLoading enables it again.
  if (composer && !reduced_) composer->setControlEnabled(false);
  addFirstLoading();
  // While set, the table reports no rows outside photo-search mode, and the recognition replies
  // hold back their hint row.
  isRequestingQuestion_ = true;
  auto self = sharedFromThisAs<AnswerViewController>();
  dataHandler_->loadAllData([self](bool success, std::int64_t code) {
    // A failed load shows the failure panel with the server's code. kDeletedCode shows the deleted
    // notice instead.
    if (!success) {
      self->showNetworkFailWithCode(code);
      return;
    }
    // finish runs once the question, and in photo-search mode the recommendations too, have
    // loaded. The reduced screen rebuilds its hint handler before the rows are filled. The full
    // screen replaces its handler afterwards with the not-recognising variant.
    const auto finish = [self] {
      if (self->reduced_ && self->isNeedReloadNoneAnswerHint_) self->makeHintHandler();
      self->didloadQuestionFirstSuccess();
      if (!self->reduced_ && self->isNeedReloadNoneAnswerHint_) {
        self->noneAnswerHintHandler_ = std::make_shared<NoneAnswerHintHandler>(self->question_, self->onlookerNumber_);
        self->noneAnswerHintHandler_->updateWithIsOcring(false);
        self->noneAnswerHintHandler_->setDelegate(self);
      }
    };
    if (!self->isOcrAnswer_) {
      finish();
      return;
    }
    // The recommendations must load as well. If they fail, the failure panel shows with code 0.
    self->ocrQuestionDataHandler_->loadQuestions([self, finish](bool loaded) {
      if (loaded) {
        finish();
      } else {
        self->showNetworkFailWithCode(0);
      }
    });
  });
}

void AnswerViewController::didloadQuestionFirstSuccess() {
  if (isOcrAnswer_) {
    // Recommendations already rated send the user to the plain answer screen, and nothing else
    // here runs.
    if (tryDealEvaluatedOcrAnswer()) return;
    tryShowOcrAnswerGuide();
    trySetOcrQuestionTopView();
  }
  resetProposeViewController();
  // The question row is refilled from the newly loaded data. Clearing isRequestingQuestion_ before
  // the reload lets the rows appear.
  isNeedReloadQuestion_ = true;
  isRequestingQuestion_ = false;
  makeQuestionContentCell();
  // While the hint handler is still loading, the reload and the removal of the loading cover wait
  // for noneAnswerHintHandlerDidFinishLoadTasks.
  if (!noneAnswerHintHandler_->isRequesting()) {
    if (reduced_) {
      tableViewAnswers_->reloadData();
    } else {
      std::weak_ptr<AnswerViewController> weak = sharedFromThisAs<AnswerViewController>();
      // The full screen reloads on the next turn of the main queue, and only if it still exists.
      dispatchMainAsync([weak] {
        if (auto self = weak.lock()) self->tableViewAnswers_->reloadData();
      });
    }
    removeFirstLoading();
  }
  refreshManager_->adjustFrame(0);
  if (!reduced_) {
    addGongLueButton();
    buttonShowGongLue->startAnimation();
    // A guide already read takes the disc away as it starts.
    keepLastAnswerClearOfGuide();
  }
}

void AnswerViewController::noneAnswerHintHandlerDidFinishLoadTasks(NoneAnswerHintHandler&) {
  // Skipped while the question load runs; didloadQuestionFirstSuccess then does the reload itself.
  if (isRequestingQuestion_) return;
  tableViewAnswers_->reloadData();
  removeFirstLoading();
}

void AnswerViewController::addFirstLoading() {
  // The cover is made once and added again on each retry. It spans from the table's top to the
  // view's bottom, with kLoadingText halfway down.
  if (!firstLoadingView_) {
    const CGFloat top = tableViewAnswers_->frame().origin.y;
    const CGRect bounds = view()->bounds();
    firstLoadingView_ = UIView::create(CGRectMake(0, top, bounds.size.width, bounds.size.height - top));
    firstLoadingView_->setBackgroundColor(UIColor::whiteColor());
    auto label = UILabel::create(CGRectMake(0, firstLoadingView_->frame().size.height / 2 - 10,
                                            bounds.size.width - 20, 20));
    label->setText(kLoadingText);
    label->setTextAlignment(NSTextAlignment::Center);
    label->setTextColor(UIColor::blackColor());
    firstLoadingView_->addSubview(label);
  }
  view()->addSubview(firstLoadingView_);
}

void AnswerViewController::removeFirstLoading() {
  const auto& composer = answerViewAudioHandler_->proposeViewController();
  if (composer) composer->setControlEnabled(true);
  // The full screen shows its collect button only once loading ends, while the reduced file shows
  // it from the start.
  if (!reduced_) buttonSupperGoods->setHidden(false);
  if (firstLoadingView_) firstLoadingView_->removeFromSuperview();
}

void AnswerViewController::showNetworkFailWithCode(std::int64_t code) {
  const CGRect table = tableViewAnswers_->frame();
  const CGRect area = CGRectMake(table.origin.x, table.origin.y, table.size.width,
                                 view()->bounds().size.height - table.origin.y);
  // The deleted notice covers the table area and returns at once, before any of the steps below.
  if (code == kDeletedCode) {
    deletedView_ = KXSimpleTextSpaceView::addOnSuperview(view(), area, kDeletedText);
    return;
  }
  if (!noNetworkView_) {
    noNetworkView_ = FirstLoadView::initWithLoadingText("", area);
    noNetworkView_->setDelegate(std::static_pointer_cast<FirstLoadViewDelegate>(sharedFromThisAs<AnswerViewController>()));
    noNetworkView_->setBackgroundColor(UIColor::whiteColor());
  }
  // Inserted at index 99 of the subview list. With fewer subviews than that, it lands on top, and
  // the bottom bars are then raised over it.
  view()->insertSubview(noNetworkView_, 99);
  keepBottomBarsInFront();
  removeFirstLoading();
  noNetworkView_->loadFailWithDetail("");
  isRequestingQuestion_ = false;
}

// The failure panel's retry hides the panel and runs the whole first load again.
void AnswerViewController::reloadData(FirstLoadView&) {
  if (noNetworkView_) noNetworkView_->removeFromSuperview();
  loadQuestionFirst();
}

// ---- Appearance ----

void AnswerViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The first appearance follows viewDidLoad's own load and skips this. Later appearances, such as
  // coming back from a pushed screen, let the hint handler reload if needed.
  if (!reduced_ && !isFirstLoading_ && noneAnswerHintHandler_) noneAnswerHintHandler_->reloadIfNeed();
  isFirstLoading_ = false;
  tableViewAnswers_->reloadData();
}

void AnswerViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // One keyboard registration at a time; viewDidDisappear removes it and clears the flag.
  if (!observingKeyboard_) {
    NotificationCenter::defaultCenter()->addObserver(sharedFromThisAs<AnswerViewController>(),
                                                     &AnswerViewController::keyboardWillShow,
                                                     UIKeyboardWillShowNotification);
    observingKeyboard_ = true;
  }
  // The reduced screen stops here, with no answering-guide alert, disc animation or recognition
  // poll.
  if (reduced_) return;
  if (isNeedShowGongLueAlertWhenAppear_) {
    KXAlertView::initWithTitle(kGongLueAlert, "", "确定")->show();
    isNeedShowGongLueAlertWhenAppear_ = false;
  }
  if (buttonShowGongLue) buttonShowGongLue->startAnimationAgainWhenAppear();
  // Only a question just posted polls its recognition. viewDidDisappear stops the handler, and a
  // stopped handler never starts again, so only the first visit polls.
  if (isNewQuestion_ && ocrQuestionDataHandler_) ocrQuestionDataHandler_->startPollingOCRResult();
}

void AnswerViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  if (answerViewAudioHandler_ && answerViewAudioHandler_->audioPlayerManager()) {
    answerViewAudioHandler_->audioPlayerManager()->stopPlayer();
  }
  // Leaving the screen, even for a pushed screen on top, ends the poll for good.
  if (ocrQuestionDataHandler_) ocrQuestionDataHandler_->stopPollingOCRResult();
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this), UIKeyboardWillShowNotification);
  observingKeyboard_ = false;
  if (buttonShowGongLue && !reduced_) buttonShowGongLue->disappear();
}

void AnswerViewController::addGongLueButton() {
  if (!buttonShowGongLue) return;
  // The disc shows only to a logged-in reader who is not the asker, and only once the question has
  // a proposer.
  const bool show = UserCenter::myUserCenter()->isLoggedIn() && question_ && question_->proposer && !isAsker();
  buttonShowGongLue->setHidden(!show);
  keepLastAnswerClearOfGuide();
  if (!show) return;
  const auto& composer = answerViewAudioHandler_->proposeViewController();
  if (composer && composer->view()->superview() == view()) {
    // Placed just under the composer's view, so the composer draws over the disc.
    view()->insertSubviewBelow(buttonShowGongLue, composer->view());
  }
  keepOcrAdoptGuideInFront();
}

// The adopt guide dims all but the adopt bar it points at: the answering-
// guide badge, placed once the question has loaded, goes under it too.
void AnswerViewController::keepLastAnswerClearOfGuide() {
  if (!tableViewAnswers_) return;
  const bool shown = buttonShowGongLue && !buttonShowGongLue->isHidden() && buttonShowGongLue->superview() == view();
  if (!shown) {
    // With no disc, the spacer footer is removed.
    if (tableViewAnswers_->tableFooterView()) tableViewAnswers_->setTableFooterView(nullptr);
    return;
  }
  const CGRect table = tableViewAnswers_->frame();
  // The footer is as tall as the overlap of the table and the disc. With the built frames, the
  // table ends at h − 50 and the disc top is at h − 140, so the footer is 90 and the last answer
  // can scroll clear of the disc.
  const CGFloat room = CGRectGetMaxY(table) - buttonShowGongLue->frame().origin.y;
  auto footer = tableViewAnswers_->tableFooterView();
  // A footer that already has the right height is kept, so repeated calls do not reset the table.
  if (footer && footer->frame().size.height == room) return;
  tableViewAnswers_->setTableFooterView(UIView::create(CGRectMake(0, 0, table.size.width, std::max<CGFloat>(room, 0))));
}

void AnswerViewController::keepOcrAdoptGuideInFront() {
  if (!viewOcrAdoptGuide || viewOcrAdoptGuide->isHidden() || viewOcrAdoptGuide->superview() != view()) return;
  view()->bringSubviewToFront(viewOcrAdoptGuide);
  if (viewOcrAdopt) view()->bringSubviewToFront(viewOcrAdopt);
}

void AnswerViewController::keyboardWillShow(const Notification&) {
  const auto& composer = answerViewAudioHandler_->proposeViewController();
  // The picture guide is only for answerers with a composer, is shown once (remembered under
  // kPreviewGuideShownKey), and only for a question with a photo.
  if (!composer || !question_ || isAsker()) return;
  auto defaults = UserDefaults::standardUserDefaults();
  if (defaults->boolForKey(kPreviewGuideShownKey)) return;
  if (!question_->content || question_->content->photoURL.value_or("").empty()) return;
  // Remembered before the guide shows, so a guide called off is not offered again.
  defaults->setBool(true, kPreviewGuideShownKey);
  defaults->synchronize();
  if (reduced_) {
    showPreviewGuide();
    return;
  }
  // An answer sent, or a composer folded, before the guide is due leaves
  // nothing for it to explain (dismissImagePreViewGuide calls it off).
  previewGuideDue_ = true;
  std::weak_ptr<AnswerViewController> weak = sharedFromThisAs<AnswerViewController>();
  dispatchMainAfter(kPreviewGuideDelaySeconds, [weak] {
    auto self = weak.lock();
    // std::exchange reads and clears the flag in one step. The guide shows at most once per
    // schedule, and not at all if dismissImagePreViewGuide cleared the flag during the delay.
    if (!self || !std::exchange(self->previewGuideDue_, false)) return;
    self->showPreviewGuide();
  });
}

void AnswerViewController::showPreviewGuide() {
  const auto& composer = answerViewAudioHandler_->proposeViewController();
  if (!composer) return;
  CGRect frame = view()->bounds();
  // The guide covers the view from its top down to the composer's top edge.
  frame.size.height = composer->view()->frame().origin.y;
  imagePreViewGuideView_ = ImagePreViewGuideView::imagePreViewGuideViewWithFrame(frame);
  if (imagePreViewGuideView_) imagePreViewGuideView_->showOnView(view(), composer->view());
}

// ---- Table ----

std::int64_t AnswerViewController::answerCount() const {
  return dataHandler_ ? static_cast<std::int64_t>(dataHandler_->allAnswers().size()) : 0;
}

std::shared_ptr<ViewingAnswer> AnswerViewController::answerAtRow(std::int64_t row) const {
  // Row 0 is the question, so answer rows run from 1 to n and map to index row − 1. Any other row
  // gives null.
  if (row < 1 || row > answerCount()) return nullptr;
  return dataHandler_->allAnswers()[static_cast<std::size_t>(row - 1)];
}

std::int64_t AnswerViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  // Photo-search mode always has the question and one recommendation row. Otherwise n answers give
  // n + 2 rows (question, answers, padding), so 3 answers give 5. With none, a new question shows
  // only its own row until a recognition reply arrives; any other question shows the question and
  // the hint row.
  if (isOcrAnswer_) return 2;
  if (isRequestingQuestion_ || !questionCell_) return 0;
  const std::int64_t n = answerCount();
  if (n > 0) return n + 2;
  if (isNewQuestion_ && !isOcrGetResultOnce_) return 1;
  return 2;
}

bool AnswerViewController::needShowSupplyButton() const {
  // The supplement button shows while at most 3 supplements exist, so the fourth is the last one
  // the asker can add.
  return isAsker() && dataHandler_->suppliesQuestions().size() <= 3 && !isOcrAnswer_;
}

void AnswerViewController::makeQuestionContentCell() {
  // The question cell is dequeued once and kept for the screen's whole life rather than being
  // reused per row.
  if (!questionCell_) {
    questionCell_ = std::dynamic_pointer_cast<QuestionContentCell>(
        tableViewAnswers_->dequeueReusableCellWithIdentifier(QuestionContentCell::kNibName));
    if (!questionCell_) return;
  }
  // Refilled only when isNeedReloadQuestion_ is set, so the many height and cell requests do not
  // rebuild its content each time.
  if (!isNeedReloadQuestion_) return;
  auto self = sharedFromThisAs<AnswerViewController>();
  questionCell_->setDelegate(self);
  questionCell_->setQuestion(question_, dataHandler_->suppliesQuestions(), self, needShowSupplyButton());
  isNeedReloadQuestion_ = false;
}

void AnswerViewController::markQuestionAndReload() {
  isNeedReloadQuestion_ = true;
  tableViewAnswers_->reloadData();
}

std::shared_ptr<UITableViewCell> AnswerViewController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                      const NSIndexPath& indexPath) {
  const std::int64_t row = indexPath.row;
  if (row == 0) {
    makeQuestionContentCell();
    return questionCell_;
  }
  // In photo-search mode, row 1 is the recommendation cell.
  if (isOcrAnswer_) return ocrCell(tableView);
  const std::int64_t n = answerCount();
  // Rows 1 to n are answers, and row n + 1 is the padding row.
  if (n > 0) return row <= n ? getAnswerCell(tableView, row) : paddingCell(tableView);
  // With no answers, row 1 is the hint handler's cell, or padding if there is no handler.
  return noneAnswerHintHandler_ ? std::static_pointer_cast<UITableViewCell>(noneAnswerHintHandler_->tableViewCell())
                                : paddingCell(tableView);
}

std::shared_ptr<UITableViewCell> AnswerViewController::getAnswerCell(UITableView& tableView, std::int64_t row) {
  auto entry = answerAtRow(row);
  const auto& answer = entry->userAnswer();
  // Showing any answer row removes the question's onlooker record from the factory.
  FakeNumberFactory::shareFactory()->removeRecordForQuestion(question_);
  // Web answer cells are kept per answer id, so each one keeps its loaded content and measured
  // height. A null answer uses the key "0".
  const std::string key = std::to_string(answer ? answer->answerId : 0);
  std::shared_ptr<AnswerTableViewCell> cell;
  if (auto found = webAnswerCells_.find(key); found != webAnswerCells_.end()) {
    cell = found->second;
  } else if (answer && answer->answerer && answer->answerer->offerSysQA) {
    const auto objects = loadNibNamed(webAnswerCellNib(), nullptr);
    auto web = objects.empty() ? nullptr : std::dynamic_pointer_cast<WebAnswerTableViewCell>(objects.back());
    if (web) {
      webAnswerCells_[key] = web;
      cell = web;
    }
  }
  // All other answers, and a web file that gives no cell, use the ordinary reusable cell. If even
  // that fails, a padding row stands in.
  if (!cell) cell = std::dynamic_pointer_cast<AnswerTableViewCell>(tableView.dequeueReusableCellWithIdentifier(answerCellReuseId()));
  if (!cell) return paddingCell(tableView);
  const auto& asked = question_;
  const std::string answererId = answer && answer->answerer ? answer->answerer->userId : std::string();
  // The row counts as applying for best when the answer's shenyouState is 1 or its answerer's id
  // is in the question's shenyouUserIds.
  bool applyForBest = answer && answer->shenyouState == 1;
  if (!applyForBest && asked) {
    for (const auto& id : asked->shenyouUserIds) applyForBest = applyForBest || id == answererId;
  }
  // Voice playback in the row is on for the asker and for the answer's own author.
  const bool audioEnabled = isAsker() || (answer && isMe(answer->answerer));
  cell->setPlayerManager(answerViewAudioHandler_->audioPlayerManager());
  // The delegate goes through the hook, so the reduced screen can attach its own delegate type.
  attachAnswerCell(*cell);
  cell->setUserAnswer(entry, applyForBest, audioEnabled);
  return cell;
}

std::shared_ptr<UITableViewCell> AnswerViewController::paddingCell(UITableView& tableView) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kPaddingCellId);
  if (!cell) cell = UITableViewCell::create(UITableViewCellStyle::Default, kPaddingCellId);
  cell->setBackgroundColor(UIColor::clearColor());
  cell->contentView()->setBackgroundColor(UIColor::clearColor());
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  return cell;
}

std::shared_ptr<UITableViewCell> AnswerViewController::ocrCell(UITableView& tableView) {
  // One recommendation cell is kept for the screen: first from the table's reuse queue, then from
  // the first OcrAnswerTableViewCell in its interface file.
  if (!ocrAnswerTableViewCell_) {
    ocrAnswerTableViewCell_ = std::dynamic_pointer_cast<OcrAnswerTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(OcrAnswerTableViewCell::kReuseIdentifier));
  }
  if (!ocrAnswerTableViewCell_) {
    for (const auto& object : loadNibNamed(OcrAnswerTableViewCell::kNibName, nullptr)) {
      auto cell = std::dynamic_pointer_cast<OcrAnswerTableViewCell>(object);
      if (cell) {
        ocrAnswerTableViewCell_ = cell;
        break;
      }
    }
  }
  if (!ocrAnswerTableViewCell_) return paddingCell(tableView);
  auto self = sharedFromThisAs<AnswerViewController>();
  // Refilled on every request with the current recommendation, its index and the total, so a tab
  // change needs only a reload.
  ocrAnswerTableViewCell_->setQuestionId(question_ ? question_->questionId.value_or("") : std::string(),
                                         ocrQuestionDataHandler_->currentQuestion(),
                                         ocrQuestionDataHandler_->currentQuestionIndex(),
                                         static_cast<std::int64_t>(ocrQuestionDataHandler_->ocrQuestions().size()),
                                         self, self);
  return ocrAnswerTableViewCell_;
}

CGFloat AnswerViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  const std::int64_t row = indexPath.row;
  if (row == 0) {
    makeQuestionContentCell();
    return questionCell_ ? questionCell_->frame().size.height : 0;
  }
  if (isOcrAnswer_) {
    // At least the screen's height: a measured 400 on a 667-point screen gives 667.
    const CGFloat screen = UIScreen::mainScreen()->bounds().size.height;
    return std::max(OcrAnswerTableViewCell::getHeightWithOcrQuestion(ocrQuestionDataHandler_->currentQuestion()),
                    screen);
  }
  const std::int64_t n = answerCount();
  // With no answers, row 1 is the hint and takes the handler's height.
  if (n == 0) return noneAnswerHintHandler_ ? noneAnswerHintHandler_->height() : 0;
  if (row > n) return kPaddingHeight;
  auto entry = answerAtRow(row);
  const auto& answer = entry->userAnswer();
  const std::string key = std::to_string(answer ? answer->answerId : 0);
  // A web cell already made reports its own height. One not yet made gets kUnmeasuredWebHeight
  // until it measures itself and webAnswerTableViewCell reloads the table.
  if (auto found = webAnswerCells_.find(key); found != webAnswerCells_.end()) return found->second->height();
  if (answer && answer->answerer && answer->answerer->offerSysQA) return kUnmeasuredWebHeight;
  // Here applying-for-best is judged only by the question's single shenyouUserId.
  const bool applyForBest = question_ && question_->shenyouUserId && answer && answer->answerer &&
                            *question_->shenyouUserId == answer->answerer->userId;
  return answerRowHeight(*entry, applyForBest);
}

bool AnswerViewController::tableViewCanEditRowAtIndexPath(UITableView&, const NSIndexPath&) { return false; }

std::optional<NSIndexPath> AnswerViewController::tableViewWillSelectRowAtIndexPath(UITableView&,
                                                                                   const NSIndexPath& indexPath) {
  // The reduced screen never highlights a row.
  if (reduced_ || isOcrAnswer_ || indexPath.row == 0) return std::nullopt;
  const std::int64_t n = answerCount();
  // Only answer rows can be selected; the hint and padding rows cannot.
  if (n == 0 || indexPath.row > n) return std::nullopt;
  return indexPath;
}

void AnswerViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // A tap folds the composer first. Then a failed answer is sent again, a rejected one goes back
  // into the composer for editing and leaves the list, and a sent one opens its discussion.
  if (reduced_) return;
  auto entry = answerAtRow(indexPath.row);
  if (!entry) return;
  tableView.deselectRowAtIndexPath(indexPath, true);
  foldProposeView();
  switch (entry->state()) {
    case ViewingAnswer::kStateFailed:
      entry->send();
      return;
    case ViewingAnswer::kStateRejected: {
      const auto& composer = answerViewAudioHandler_->proposeViewController();
      const auto& content = entry->userAnswer() ? entry->userAnswer()->content : nullptr;
      if (composer && content) {
        composer->setProposeText(content->text.value_or(""));
        composer->setProposeImage(content->photo);
        auto voice = std::dynamic_pointer_cast<AudioProposeViewController>(composer);
        // Voice is restored only into the voice composer, and only when the question takes voice
        // answers.
        if (voice && question_ && question_->isAudioAnswerEnable()) voice->setRecorder(content->audio);
      }
      dataHandler_->removeAnswer(entry->userAnswer());
      tableViewAnswers_->reloadData();
      return;
    }
    case ViewingAnswer::kStateSent:
      // The discussion opens only when foldProposeView reports true.
      if (!foldProposeView()) return;
      logEvent("1307");
      openDiscussion(entry->userAnswer(), false);
      return;
    default:
      return;
  }
}

// ---- Scrolling ----

void AnswerViewController::scrollViewDidScroll(UIScrollView&) {
  refreshManager_->scrollViewDidScroll();
  // In photo-search mode, every scroll checks again which tab bar should show.
  if (isOcrAnswer_) updatePinnedTopView();
}

void AnswerViewController::scrollViewWillBeginDragging(UIScrollView&) {
  if (!reduced_) foldProposeView();
}

void AnswerViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint velocity, CGPoint& targetContentOffset) {
  refreshManager_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
}

void AnswerViewController::scrollViewDidEndDragging(UIScrollView&, bool) { refreshManager_->scrollViewDidEndDragging(); }

// The question row counts as shown while its bottom is below the content offset. While it shows,
// the cell's own tab bar is visible; once it has scrolled past, the screen's pinned bar shows
// instead.
void AnswerViewController::updatePinnedTopView() {
  if (!ocrAnswerTopView_ || !questionCell_) return;
  const CGRect questionRow = tableViewAnswers_->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
  const bool questionShown = CGRectGetMaxY(questionRow) > tableViewAnswers_->contentOffset().y;
  ocrAnswerTopView_->setHidden(questionShown);
  if (!questionShown) view()->bringSubviewToFront(ocrAnswerTopView_);
  if (ocrAnswerTableViewCell_ && ocrAnswerTableViewCell_->topView) {
    ocrAnswerTableViewCell_->topView->setHidden(!questionShown);
  }
}

// ---- Interface file actions ----

bool AnswerViewController::foldProposeView() {
  // With no composer, folding counts as done.
  const auto& composer = answerViewAudioHandler_ ? answerViewAudioHandler_->proposeViewController() : nullptr;
  return !composer || composer->foldProposeView();
}

void AnswerViewController::goBack(UIControl&) {
  // The full screen leaves only when the composer folds. The draft is saved before the pop.
  if (!reduced_ && !foldProposeView()) return;
  answerViewAudioHandler_->saveDraftForQuestion(question_);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void AnswerViewController::actionButtonSupperGoods(UIControl&) {
  if (!reduced_ && !foldProposeView()) return;
  const bool collected = question_ && question_->isCollected;
  // The sheet offers either uncollect or collect, chosen by the question's current flag.
  // kxActionSheetClickedButtonAtIndex acts only on index 1.
  collectSheet_ = KXActionSheet::initWithTitle(
      "", std::static_pointer_cast<KXActionSheetDelegate>(sharedFromThisAs<AnswerViewController>()), "取消",
      {collected ? kUncollect : kCollect});
  collectSheet_->showInView(view());
}

void AnswerViewController::kxActionSheetClickedButtonAtIndex(KXActionSheet&, std::int64_t buttonIndex) {
  if (buttonIndex == 1) collectQuestion();
}

void AnswerViewController::collectQuestion() {
  // A logged-out user goes to login first. isAutoCollectingQuestion_ makes
  // loginNavigationControllerWillDismiss try once more.
  if (!UserCenter::myUserCenter()->isLoggedIn()) {
    isAutoCollectingQuestion_ = true;
    jumpToLogin();
    return;
  }
  const bool collected = question_->isCollected;
  auto loading = KXLoadingView::initWithTitle(collected ? kUncollecting : kCollecting);
  loading->show();
  std::weak_ptr<KXLoadingView> weakLoading = loading;
  // The block holds the loading view weakly and not the screen, so it can run after the screen is
  // gone. The toast shows the done text on success, else the server's detail, else an empty
  // string.
  auto block = [weakLoading, collected](const std::shared_ptr<ServiceResultObject>& result) {
    if (auto shown = weakLoading.lock()) shown->dismiss();
    const bool ok = result && result->success();
    KXToast::makeToast(ok ? std::string(collected ? kUncollected : kCollected) : result ? result->detail.value_or("") : "",
                       0);
  };
  auto service = CollectQuestionService::getInstance();
  auto self = sharedFromThisAs<AnswerViewController>();
  if (collected) {
    service->startDisCollectQuestion(question_, self, block);
  } else {
    service->startCollectQuestion(question_, self, block);
  }
}

void AnswerViewController::actionButtonAskOther(UIControl&) {
  // With the page's button, its tap is replayed and this screen pops. Without it, the screen pops
  // only if it sits above the similar-question page.
  if (auto pageButton = askOtherButton_.lock()) pageButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
  else if (!isBelowSimilarPage()) return;
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}

void AnswerViewController::onClickShowGongLue(UIControl&) {
  if (reduced_) return;
  // Marks the guide as read, opens its page in the browser screen and removes the disc for good,
  // which also drops the spacer footer.
  UserDefaultHandler::setIsFirstUserDefault(false, kGongLueFirstKey);
  auto page = ScreenTable::create(kBrowserScreen, "initWithTargetURL:title:",
                                  {TrustedWebOrigins::siteAddress(kGongLuePath), std::string(kGongLueTitle)});
  if (auto navigation = navigationController(); navigation && page) navigation->pushViewController(page, true);
  if (buttonShowGongLue) buttonShowGongLue->removeFromSuperview();
  buttonShowGongLue = nullptr;
  keepLastAnswerClearOfGuide();
  // On coming back from the guide page, viewDidAppear shows kGongLueAlert once.
  isNeedShowGongLueAlertWhenAppear_ = true;
}

// ---- Composer ----

void AnswerViewController::proposeDidEdited(const std::shared_ptr<UserTalking>& talking) {
  // Composer posts from the asker become supplements, and everyone else's become answers.
  if (reduced_) return;
  if (isAsker()) {
    supplyQuestion(talking);
    return;
  }
  setSwipingReturnEnabled(true);
  sendAnswer(talking);
}

void AnswerViewController::sendAnswer(const std::shared_ptr<UserTalking>& talking) {
  if (UserCenter::myUserCenter()->isLoggedIn()) {
    // The answer joins the list before the server replies. The table then reloads and scrolls to
    // it, and the composer is emptied.
    dataHandler_->submitAnswerWithTalking(talking);
    tableViewAnswers_->reloadData();
    scrollToNewAnswer();
    if (const auto& composer = answerViewAudioHandler_->proposeViewController()) composer->resetProposeContent();
    refreshManager_->adjustFrame(0);
    // The guide explains the picture to someone about to answer; once the
    // answer is sent it would only cover the list.
    dismissImagePreViewGuide();
    return;
  }
  std::weak_ptr<AnswerViewController> weak = sharedFromThisAs<AnswerViewController>();
  // When logged out, a confirm opens login and marks the answer to be sent once login closes.
  KXAlertView::initWithTitle(kLoginTitle, "", "取消", "确定", [weak](std::int64_t index) {
    auto self = weak.lock();
    if (!self || index != 1) return;
    self->isAutoSendingAnswer_ = true;
    self->jumpToLogin();
  })->show();
}

// The new answer is the first answer row, right under the question. It is
// brought to the middle of the list, or, when taller than the list, to its
// top: a person sees the answer from its first line, never cut under the
// title bar (the row after it, centred, would push half of it there).
void AnswerViewController::scrollToNewAnswer() {
  const auto row = NSIndexPath::indexPathForRow(1, 0);
  if (tableViewAnswers_->numberOfRowsInSection(0) <= row.row) return;
  const bool fits = tableViewAnswers_->rectForRowAtIndexPath(row).size.height <= tableViewAnswers_->bounds().size.height;
  tableViewAnswers_->scrollToRowAtIndexPath(row, fits ? UITableViewScrollPosition::Middle : UITableViewScrollPosition::Top,
                                            true);
}

void AnswerViewController::jumpToLogin() {
  auto login = LoginNavigationController::initAccordingToLoginRecord();
  login->setLoginNavigationDelegate(
      std::static_pointer_cast<LoginNavigationControllerDelegate>(sharedFromThisAs<AnswerViewController>()));
  presentViewController(login, true, nullptr);
}

void AnswerViewController::loginNavigationControllerWillDismiss(LoginNavigationController&) {
  const bool loggedIn = UserCenter::myUserCenter()->isLoggedIn();
  // Each pending action is cleared whatever login did. A pending answer is re-sent by pressing the
  // composer's send button, and the composer is then rebuilt, since logging in can change who is
  // the asker.
  if (std::exchange(isAutoSendingAnswer_, false) && !reduced_) {
    const auto& composer = answerViewAudioHandler_->proposeViewController();
    if (loggedIn && composer && composer->proposeButton()) {
      composer->proposeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
    resetProposeViewController();
  }
  if (std::exchange(isAutoCollectingQuestion_, false) && loggedIn) collectQuestion();
  if (!reduced_) addGongLueButton();
}

void AnswerViewController::supplyQuestion(const std::shared_ptr<UserTalking>& talking) {
  // A supplement needs text or a photo; an empty one only shows an alert.
  const bool noPhoto = !talking || !talking->photo || talking->photo->empty();
  if (noPhoto && (!talking || talking->text.value_or("").empty())) {
    KXAlertView::initWithTitle(kEmptySupplyTitle, "", "确定")->show();
    return;
  }
  dataHandler_->submitSupplyWithTalking(talking);
  const auto& composer = answerViewAudioHandler_->proposeViewController();
  // The composer is hidden after a supplement is sent; questionContentCellDidClickButtonSupply
  // shows it again.
  if (composer) composer->view()->setHidden(true);
  isNeedReloadQuestion_ = true;
  // The supplements view is updated in place. needShowSupplyButton is read again because the new
  // supplement may reach the limit.
  if (questionCell_) {
    questionCell_->updateSuppliesView(dataHandler_->suppliesQuestions(), sharedFromThisAs<AnswerViewController>(),
                                      needShowSupplyButton());
  }
  tableViewAnswers_->reloadData();
  if (composer) composer->resetProposeContent();
  refreshManager_->adjustFrame(0);
}

void AnswerViewController::baseProposeViewControllerDidFoldProposeView(BaseProposeViewController& composer) {
  if (isAsker()) {
    // An asker's composer folded with nothing in it is hidden. For anyone else, a picture shown
    // above the composer closes with it.
    if (!composer.proposeImage() && composer.proposeText().value_or("").empty()) composer.view()->setHidden(true);
  } else if (imagePreView_ && imagePreView_->superview()) {
    imagePreView_->dismiss();
    imagePreView_ = nullptr;
  }
  dismissImagePreViewGuide();
}

void AnswerViewController::dismissImagePreViewGuide() {
  // Clears a guide still waiting out keyboardWillShow's delay, as well as one already on screen.
  previewGuideDue_ = false;
  if (imagePreViewGuideView_ && imagePreViewGuideView_->superview()) {
    imagePreViewGuideView_->dismiss();
    imagePreViewGuideView_ = nullptr;
  }
}

// ---- Question row and supplements ----

void AnswerViewController::questionContentCellDidClickButtonSupply(QuestionContentCell&) {
  if (reduced_) return;
  const auto& composer = answerViewAudioHandler_->proposeViewController();
  if (!composer) return;
  composer->view()->setHidden(false);
  if (composer->proposeTextView()) composer->proposeTextView()->becomeFirstResponder();
}

void AnswerViewController::questionContentCell(QuestionContentCell&, const std::shared_ptr<UIView>& tappedView) {
  // Only image views open a preview; other tapped views are ignored.
  auto image = std::dynamic_pointer_cast<KXImageView>(tappedView);
  if (image) preImage(image->image(), image->imageURL(), false);
}

void AnswerViewController::supplyQuestionContentView(SupplyQuestionContentView&,
                                                     const std::shared_ptr<UIView>& tappedView) {
  auto image = std::dynamic_pointer_cast<KXImageView>(tappedView);
  if (image) preImage(image->image(), image->imageURL(), false);
}

void AnswerViewController::didQuestionContentCellFinishLoadImage(QuestionContentCell&) { tableViewAnswers_->reloadData(); }

void AnswerViewController::supplyQuestionContentViewDidResize(SupplyQuestionContentView&) { markQuestionAndReload(); }

void AnswerViewController::supplyQuestionContentViewDidResendViewingSupply(SupplyQuestionContentView&,
                                                                          const std::shared_ptr<ViewingSupply>&) {
  markQuestionAndReload();
}

void AnswerViewController::supplyQuestionContentViewNeedEditingViewingSupply(
    SupplyQuestionContentView&, const std::shared_ptr<ViewingSupply>& supply) {
  // Editing a supplement puts its text and photo back into the composer. The text is also given a
  // black color and tag 1.
  if (!reduced_ && supply) {
    const auto& composer = answerViewAudioHandler_->proposeViewController();
    const auto& talking = supply->supplyQuestion() ? supply->supplyQuestion()->content : nullptr;
    if (composer && talking) {
      if (!talking->text.value_or("").empty() && composer->proposeTextView()) {
        composer->setProposeText(*talking->text);
        composer->proposeTextView()->setTextColor(UIColor::blackColor());
        composer->proposeTextView()->setTag(1);
      }
      if (talking->photo && !talking->photo->empty()) composer->setProposeImage(talking->photo);
    }
  }
  // The supplement leaves the list even on the reduced screen, where nothing goes into a composer.
  dataHandler_->removeSupply(supply);
  if (!reduced_) {
    if (const auto& composer = answerViewAudioHandler_->proposeViewController()) {
      composer->view()->setHidden(false);
      if (composer->proposeTextView()) composer->proposeTextView()->becomeFirstResponder();
    }
  }
  markQuestionAndReload();
}

void AnswerViewController::supplyQuestionContentViewOverLimitViewingSupply(SupplyQuestionContentView&,
                                                                          const std::shared_ptr<ViewingSupply>& supply) {
  // The user is told the supplement is over the limit, and it is dropped from the list.
  KXAlertView::initWithTitle(kOverLimitTitle, "", "好的")->show();
  dataHandler_->removeSupply(supply);
  markQuestionAndReload();
}

void AnswerViewController::remixViewDidTaped(KXRemixView&, const std::shared_ptr<KXRemixImage>& image) {
  ImagePreView::imagePreViewWithImageURL(std::nullopt, sharedFromThisAs<AnswerViewController>(),
                                         image ? image->image : nullptr)
      ->showRealImage();
}

void AnswerViewController::preImage(const std::shared_ptr<UIImage>& image, const std::optional<std::string>& url,
                                    bool formula) {
  (void)formula;
  // A non-empty address is turned into the full picture's address by StringStyle; an empty or
  // missing one gives none.
  const std::optional<std::string> full =
      url && !url->empty() ? std::optional<std::string>(StringStyle::getOringinURLString(*url)) : std::nullopt;
  auto self = sharedFromThisAs<AnswerViewController>();
  const auto& composer = answerViewAudioHandler_->proposeViewController();
  // While an answerer is typing, the picture opens above the composer without its button bar.
  // Otherwise the composer folds and the picture opens over the whole screen.
  if (composer && composer->isFocus() && !isAsker() && !reduced_) {
    CGRect frame = view()->bounds();
    frame.size.height = composer->view()->frame().origin.y;
    imagePreView_ = ImagePreView::imagePreViewWithImageURL(full, self, image, frame);
    imagePreView_->setIsShowButtonBar(false);
    imagePreView_->showRealImageBelowView(composer->view());
    return;
  }
  foldProposeView();
  imagePreView_ = ImagePreView::imagePreViewWithImageURL(full, self, image);
  imagePreView_->showRealImage();
}

// ---- Answer rows ----

void AnswerViewController::answerTableViewCellNeedReloading(AnswerTableViewCell& cell) {
  // Only the cell's own row reloads; a cell not currently in the table changes nothing.
  auto shown = std::dynamic_pointer_cast<UITableViewCell>(cell.shared_from_this());
  if (auto path = tableViewAnswers_->indexPathForCell(shown)) {
    tableViewAnswers_->reloadRowsAtIndexPaths({*path}, UITableViewRowAnimation::None);
  }
}

void AnswerViewController::answerTableViewCellAnswerWillBeComment(AnswerTableViewCell&,
                                                                  const std::shared_ptr<UserAnswer>& answer) {
  toComment(answer);
}

void AnswerViewController::toComment(const std::shared_ptr<UserAnswer>& answer) {
  // Nothing happens on the reduced screen, or while the composer will not fold.
  if (reduced_ || !foldProposeView()) return;
  logEvent("1309");
  openDiscussion(answer, true);
}

void AnswerViewController::openDiscussion(const std::shared_ptr<UserAnswer>& answer, bool isTouchButton) {
  auto discuss = ScreenTable::create(kDiscussScreen);
  if (!discuss) return;
  // The discussion screen is filled by key. isTouchButton is true from the comment button and
  // false from a row tap.
  ClassRegistry::setObjectForKey(*discuss, "userAnswer", answer);
  ClassRegistry::setValueForKey(*discuss, "isTouchButton", Value(isTouchButton));
  if (auto navigation = navigationController()) navigation->pushViewController(discuss, true);
}

void AnswerViewController::answerTableViewCell(AnswerTableViewCell&, const std::shared_ptr<User>& user) {
  toOtherUser(user);
}

void AnswerViewController::toOtherUser(const std::shared_ptr<User>& user) {
  // Tapping one's own name does nothing.
  if (!user || isMe(user)) return;
  if (!reduced_ && !foldProposeView()) return;
  logEvent("1301");
  if (!reduced_ && !foldProposeView()) return;
  auto profile = ScreenTable::create(kOtherUserScreen, "initWithOtherUser:",
                                     {std::static_pointer_cast<KVCObject>(std::const_pointer_cast<User>(user))});
  if (auto navigation = navigationController(); navigation && profile) navigation->pushViewController(profile, true);
}

void AnswerViewController::answerTableViewCell(AnswerTableViewCell&, const std::shared_ptr<UIImage>& image,
                                               const std::optional<std::string>& url, bool formula) {
  preImage(image, url, formula);
}

void AnswerViewController::answerTableViewCellDidLongPress(AnswerTableViewCell& cell) {
  if (reduced_ || !foldProposeView()) return;
  const auto& answer = cell.answer() ? cell.answer()->userAnswer() : nullptr;
  if (!answer) return;
  // One's own answer and another's log different event ids.
  logEvent(isMe(answer->answerer) ? "1319" : "1317");
  moreMenuHandler_ = AnswerMoreMenuHandler::handlerWithAnswer(answer, view());
  moreMenuHandler_->setDelegate(sharedFromThisAs<AnswerViewController>());
  moreMenuHandler_->show();
}

void AnswerViewController::answerMoreMenuHandlerDidFinish(AnswerMoreMenuHandler& handler) {
  // The handler is forgotten only if it is the current one, so an older menu finishing late does
  // not drop a newer one.
  if (moreMenuHandler_.get() == &handler) moreMenuHandler_ = nullptr;
}

void AnswerViewController::answerMoreMenuHandlerReportedAnswer(AnswerMoreMenuHandler&,
                                                               const std::shared_ptr<UserAnswer>&) {
  logEvent("1318");
}

void AnswerViewController::answerMoreMenuHandlerDeletedAnswer(AnswerMoreMenuHandler&,
                                                              const std::shared_ptr<UserAnswer>& answer) {
  logEvent("1320");
  // removeAnswer returns the removed answer's list position, and removeAnswerRowAt turns it into a
  // row.
  removeAnswerRowAt(dataHandler_->removeAnswer(answer));
}

void AnswerViewController::removeAnswerRowAt(std::int64_t position) {
  if (position < 0) return;
  const std::int64_t n = answerCount();
  // A negative position changes nothing. When the list is now empty, or the position is past its
  // end, the table reloads instead. Deleting the only answer changes what row 1 holds (answer to
  // hint), which a one-row delete cannot show. Otherwise row position + 1 is deleted, since row 0
  // is the question.
  if (n == 0 || position >= n) {
    tableViewAnswers_->reloadData();
    return;
  }
  tableViewAnswers_->beginUpdates();
  tableViewAnswers_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(position + 1, 0)},
                                            UITableViewRowAnimation::Fade);
  tableViewAnswers_->endUpdates();
}

// A web answer that has measured itself reloads the table, so its new height is asked for.
void AnswerViewController::webAnswerTableViewCell(WebAnswerTableViewCell&, double) { tableViewAnswers_->reloadData(); }

void AnswerViewController::answerTableViewCellAnswerWillBeAdopted(AnswerTableViewCell&,
                                                                  const std::shared_ptr<UserAnswer>& answer) {
  std::weak_ptr<AnswerViewController> weak = sharedFromThisAs<AnswerViewController>();
  // Once confirmed, the adoption is sent with a UserMoney of 0. The screen becomes the service's
  // delegate, and the loading view stays until a result arrives.
  KXAlertView::initWithTitle(kAdoptTitle, "", 0, "取消", "确定", [weak, answer](std::int64_t index) {
    auto self = weak.lock();
    if (!self || index != 1) return;
    auto extra = std::make_shared<UserMoney>();
    extra->pibbetNum = 0;
    self->showLoading();
    auto service = AnswerService::getInstance();
    service->adoptBestAnswerDelegate = std::static_pointer_cast<AdoptBestAnswerDelegate>(self);
    service->startAdoptBestAnswer(answer, self->question_, extra);
  })->show();
}

void AnswerViewController::didAdoptBestAnswerSuccess(const std::shared_ptr<UserAnswer>&,
                                                     const std::shared_ptr<UserQuestion>&,
                                                     const std::shared_ptr<UserMoney>&, std::int64_t returnPibbet,
                                                     std::int64_t awardJiFen) {
  dismissLoading();
  NotificationCenter::defaultCenter()->post(kAdoptedNotification);
  // Each toast shows only for a positive amount.
  if (returnPibbet > 0) KXToast::makeToast(formatted(kReturnPibbetFormat, returnPibbet), 0);
  if (awardJiFen > 0) {
    KXToast::makeToastAtCenter(formatted(kAwardJiFenFormat, awardJiFen), ColorStyle::awardJiFenToastBackgroundColor(),
                               UIColor::whiteColor(), 0);
  }
  tableViewAnswers_->reloadData();
}

void AnswerViewController::didAdoptBestAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>&,
                                                  const std::shared_ptr<UserQuestion>&) {
  dismissLoading();
  KXAlertView::initWithTitle(result ? result->detail.value_or("") : std::string(), "", "好的")->show();
}

void AnswerViewController::answerTableViewCellAnswerWillBePraised(AnswerTableViewCell&,
                                                                  const std::shared_ptr<UserAnswer>& answer) {
  // Praising one's own answer is refused with an alert before any request is made.
  if (!answer) return;
  if (isMe(answer->answerer)) {
    KXAlertView::initWithTitle(kOwnPraiseTitle, "", "好的")->show();
    return;
  }
  auto service = AnswerService::getInstance();
  service->praiseUserAnswerDelegate =
      std::static_pointer_cast<PraiseUserAnswerDelegate>(sharedFromThisAs<AnswerViewController>());
  service->startPraiseUserAnswer(answer);
  // Every praise sent counts toward the share prompt, whatever the server replies.
  countPraiseForSharePrompt();
}

void AnswerViewController::didPraiseUserAnswerSuccess(const std::shared_ptr<UserAnswer>&) {}

void AnswerViewController::didPraiseUserAnswerFail(const AnswerServiceResult& result,
                                                   const std::shared_ptr<UserAnswer>& answer) {
  // The row showed the praise before the request: take it back, so that the
  // user sees the true count and may try again.
  if (answer && answer->praise) answer->praise->isNewPraise = false;
  tableViewAnswers_->reloadData();
  if (result && result->detail && !result->detail->empty()) KXToast::makeToast(*result->detail, 0);
}

void AnswerViewController::countPraiseForSharePrompt() {
  // addAdoptTimes counts the praise, and the prompt appears only when isShowSharePanel says so.
  UserDefaultHandler::addAdoptTimes();
  if (!UserDefaultHandler::isShowSharePanel()) return;
  std::weak_ptr<AnswerViewController> weak = sharedFromThisAs<AnswerViewController>();
  KXAlertView::initWithTitle(kSharePromptTitle, "", "下次再说", "立即分享", [weak](std::int64_t index) {
    if (index != 1) {
      logEvent("1313");
      return;
    }
    logEvent("1312");
    UserDefaultHandler::shareSuccess();
    if (auto self = weak.lock()) self->showSharePanel();
  })->show();
}

void AnswerViewController::showSharePanel() {
  // The panel asks the block for a payload for each share type chosen.
  auto block = std::make_shared<SoftwareShareDataBlock>([](std::int32_t shareType) {
    return std::make_shared<UserShareObject>(UserShareObject::appSharePayload(kShareSource, shareType));
  });
  auto panel = ScreenTable::create(kShareScreen, "initWithDefaultNibName", {std::any(block)});
  auto navigation = navigationController();
  if (panel && navigation) navigation->presentViewController(panel, false, nullptr);
}

void AnswerViewController::showLoading() {
  auto loading = KXLoadingView::initWithTitle(kWaitingTitle);
  loading->show();
  // Kept weakly, so dismissLoading finds it only if it still exists.
  loadingView_ = loading;
}

void AnswerViewController::dismissLoading() {
  if (auto loading = loadingView_.lock()) loading->dismiss();
  loadingView_.reset();
}

// ---- Photo search ----

bool AnswerViewController::tryDealEvaluatedOcrAnswer() {
  // True when the recommendations were already rated. The replacement waits kReplaceDelaySeconds
  // and does nothing if by then the screen is gone or no longer on top.
  if (!ocrQuestionDataHandler_->isEvaluated()) return false;
  std::weak_ptr<AnswerViewController> weak = sharedFromThisAs<AnswerViewController>();
  dispatchMainAfter(kReplaceDelaySeconds, [weak] {
    if (auto self = weak.lock()) replaceWithAnswerScreen(*self, self->question_, false);
  });
  return true;
}

void AnswerViewController::tryShowOcrAnswerGuide() {
  auto defaults = UserDefaults::standardUserDefaults();
  // Shown once, remembered under kOcrGuideShownKey.
  if (defaults->boolForKey(kOcrGuideShownKey)) return;
  defaults->setBool(true, kOcrGuideShownKey);
  defaults->synchronize();
  viewOcrAdoptGuide->setHidden(false);
  // The adopt bar it points at stays bright above the dimmed screen.
  keepOcrAdoptGuideInFront();
}

void AnswerViewController::tapViewOcrAdoptGuide(UIGestureRecognizer&) { viewOcrAdoptGuide->setHidden(true); }

void AnswerViewController::trySetOcrQuestionTopView() {
  if (ocrAnswerTopView_) {
    // The pinned bar gets the recommendation count; it shows at most three tabs.
    ocrAnswerTopView_->setQuestionCount(static_cast<std::int64_t>(ocrQuestionDataHandler_->ocrQuestions().size()));
  }
}

void AnswerViewController::ocrAnswerTopView(OcrAnswerTopView&, std::int64_t index) {
  // A tab on the pinned bar selects that recommendation and scrolls its row to the top without
  // animation.
  ocrQuestionDataHandler_->setCurrentQuestionIndex(index);
  tableViewAnswers_->reloadData();
  tableViewAnswers_->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0), UITableViewScrollPosition::Top, false);
}

void AnswerViewController::ocrAnswerTableViewCell(OcrAnswerTableViewCell&, std::int64_t index) {
  // A tab in the cell moves the pinned bar's highlight too, so the two agree. The scroll happens
  // only while the pinned bar shows, which means the question has scrolled away.
  if (ocrAnswerTopView_) ocrAnswerTopView_->setHeightlightQuestionIndex(index, true, [] {});
  ocrQuestionDataHandler_->setCurrentQuestionIndex(index);
  tableViewAnswers_->reloadData();
  if (ocrAnswerTopView_ && !ocrAnswerTopView_->isHidden()) {
    tableViewAnswers_->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0), UITableViewScrollPosition::Top,
                                              false);
  }
}

void AnswerViewController::clickedButtonOcrAdopt(UIControl&) {
  // With no recommendation selected there is only a toast and no request.
  auto recommended = ocrQuestionDataHandler_ ? ocrQuestionDataHandler_->currentQuestion() : nullptr;
  if (!recommended) {
    KXToast::makeToast(kOcrEmptyToast, 1);
    return;
  }
  showLoading();
  std::weak_ptr<AnswerViewController> weak = sharedFromThisAs<AnswerViewController>();
  // Sends the question id, the chosen recommendation's id and true. On code 0 the points show and
  // an animated plain answer screen replaces this one; otherwise the server's detail shows.
  EvaluateOcrAnswerService::getInstance()->startEvaluateOcrAnswerService(
      sharedFromThisAs<AnswerViewController>(), question_->questionId.value_or(""),
      recommended->questionId.value_or(""), true,
      [weak](const std::shared_ptr<ServiceResultObject>& result, std::int64_t points) {
        auto self = weak.lock();
        if (!self) return;
        self->dismissLoading();
        if (!result || result->code != 0) {
          KXToast::makeToast(result ? result->detail.value_or("") : std::string(), 1);
          return;
        }
        KXToast::makeToastAtCenter(formatted(kAwardJiFenFormat, points), ColorStyle::awardJiFenToastBackgroundColor(),
                                   UIColor::whiteColor(), 0);
        replaceWithAnswerScreen(*self, self->question_, true);
      });
}

void AnswerViewController::didOcrProcessing(OcrQuestionDataHandler&) {
  // Only the first recognition reply changes the hint; later ones return here.
  if (isOcrGetResultOnce_) return;
  noneAnswerHintHandler_->updateWithIsOcring(true);
  // Setting the flag before the insert takes a new question's row count from 1 to 2, matching the
  // one row inserted.
  isOcrGetResultOnce_ = true;
  // While a load runs nothing is inserted; the reload at the end of that load shows the row.
  if (!noneAnswerHintHandler_->isRequesting() && !isRequestingQuestion_) insertToShowNoAnswerHint();
}

void AnswerViewController::didOcrNoNeed(OcrQuestionDataHandler&) {
  if (isOcrGetResultOnce_) return;
  noneAnswerHintHandler_->updateWithIsOcring(false);
  isOcrGetResultOnce_ = true;
  if (!noneAnswerHintHandler_->isRequesting() && !isRequestingQuestion_) insertToShowNoAnswerHint();
}

void AnswerViewController::didOcrEndAndNoResult(OcrQuestionDataHandler&) {
  // This report can follow "still running" replies, so it checks the hint handler's
  // isAlreadyChanged rather than isOcrGetResultOnce_.
  if (noneAnswerHintHandler_->isAlreadyChanged()) return;
  isOcrGetResultOnce_ = true;
  noneAnswerHintHandler_->updateWithIsOcring(false);
  if (!noneAnswerHintHandler_->isRequesting() && !isRequestingQuestion_) reloadToShowNoAnswerHint();
}

// The hint row comes in under the question, or is drawn again when the
// table shows it already (a reload may have brought it first).
void AnswerViewController::insertToShowNoAnswerHint() {
  // Row 1 comes in when the table shows only the question, as for a new question before any reply.
  // It is redrawn when the table already has two rows.
  if (answerCount() != 0 || !questionCell_) return;
  if (tableViewAnswers_->numberOfRowsInSection(0) >= 2) {
    tableViewAnswers_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(1, 0)}, UITableViewRowAnimation::Top);
    return;
  }
  tableViewAnswers_->insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(1, 0)}, UITableViewRowAnimation::Top);
}

void AnswerViewController::reloadToShowNoAnswerHint() {
  // Works as insertToShowNoAnswerHint does, but the row slides in from the left.
  if (answerCount() != 0 || !questionCell_) return;
  if (tableViewAnswers_->numberOfRowsInSection(0) < 2) {
    tableViewAnswers_->insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(1, 0)}, UITableViewRowAnimation::Left);
    return;
  }
  tableViewAnswers_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(1, 0)}, UITableViewRowAnimation::Left);
}

}  // namespace kelvo
