/*
 * Runs the daily practice levels (type_) for the current user, starting from the grade, level and
 * day number saved by PracticeDayCountManager. Each level asks PracticeService for a question that
 * PracticeQuestionView shows, and the card's delegate calls drive the flow. A right answer may
 * claim one of the day's awards through startAddScore, any answer saves the next level to disk,
 * and the need-to-next call advances type_ and runs prepareAndPractice again. Level 3 first needs
 * a grade from PracticeGradeSelectView, and past level 3 the completed picture replaces the card.
 * A loading overlay covers the content from each request until the card finishes its layout.
 */
#include "daily/screen/PracticeViewController.h"

#include <utility>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "daily/PracticeDayCountManager.h"
#include "daily/service/PracticeService.h"
#include "foundation/style/ColorStyle.h"
#include "kit/control/KXScrollView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Text.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/Practice.h"
#include "qa/model/SystemOption.h"
#include "qa/model/SystemTalking.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "social/ShareCenter.h"
#include "social/UserShareObject.h"
#include "web/screen/WebScreenInterface.h"

namespace kelvo {
namespace {

constexpr const char* kShareScreen = "SoftwareShareViewController";
constexpr const char* kLevelThreeShareText =
    "#Kelvo IQ大挑战# 查看题目答案，挑战更多趣味问答，请下载#Kelvo#手机客户端。除了智力问答，更有众多学霸老师帮你解答作业"
    "难题，快来下载体验这款作业答疑神器吧！";
constexpr const char* kShareTextOpening = "#IQ大挑战#";
constexpr const char* kShareTextClosing = "…想要查看答案吗？解答作业难题，进行趣味智力问答，请下载#Kelvo#客户端：";
constexpr std::size_t kShareQuestionLength = 50;
constexpr CGFloat kBottomBarHeight = 56;
constexpr double kFadeSeconds = 0.3;
constexpr double kToastStaySeconds = 0.7;

// One action shared by every practice screen and set through setQuestionListAction; while it is
// empty, the list button does nothing.
std::function<void(std::int64_t)>& questionListAction() {
  static std::function<void(std::int64_t)> action;
  return action;
}

// Keeps the size and changes only the origin.
void moveTo(UIView& view, CGFloat x, CGFloat y) {
  CGRect r = view.frame();
  r.origin = CGPointMake(x, y);
  view.setFrame(r);
}

std::shared_ptr<UIButton> barButton(const char* title, CGRect frame, UIColor colour) {
  auto button = UIButton::create(frame);
  button->setTitle(std::string(title), UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
  button->setBackgroundColor(colour);
  button->layer()->setCornerRadius(4);
  return button;
}

// The interface file: the title bar with today's date at its right, the
// scroll area, and at the bottom the share button and the button to the
// question list. The completed view waits outside any view.
NibObjects buildPracticeScreen(const std::shared_ptr<KVCObject>& ownerObject) {
  // The title bar's page area is removed, and the scroll view takes its place between the bar and
  // the bottom buttons.
  auto ui = WebScreenInterface::withTitleBar("", false);
  const CGRect bounds = ui.view->bounds();
  const CGFloat w = bounds.size.width;
  const CGFloat top = WebScreenInterface::kBarTop + WebScreenInterface::kBarHeight;
  ui.pageArea->removeFromSuperview();
  ui.view->setBackgroundColor(UIColor::colorWithRed(0.93, 0.94, 0.95, 1));
  auto date = UILabel::create(CGRectMake(w - 84, 0, 76, WebScreenInterface::kBarHeight));
  date->setTextAlignment(NSTextAlignment::Right);
  date->setTextColor(UIColor::whiteColor());
  date->setFont(UIFont::systemFontOfSize(13));
  ui.bar->addSubview(date);

  // Gets the height left between the bar and the bottom bar: with a top of 64 on a 568-point view,
  // 568 - 64 - 56 = 448.
  auto scroll = KXScrollView::create(CGRectMake(0, top, w, bounds.size.height - top - kBottomBarHeight));
  scroll->setBackgroundColor(UIColor::clearColor());
  ui.view->addSubview(scroll);
  const CGFloat buttonsTop = bounds.size.height - kBottomBarHeight + 8;
  // Two equal buttons with 10-point margins and a 10-point gap; on a width of 320, half is 145,
  // share starts at x 10 and the other button at x 165.
  const CGFloat half = (w - 30) / 2;
  auto share = barButton("分享", CGRectMake(10, buttonsTop, half, 40), UIColor::colorWithRed(0.2, 0.55, 0.85, 1));
  auto bottom =
      barButton("去答疑大厅", CGRectMake(20 + half, buttonsTop, half, 40), ColorStyle::readableGreenColor());
  ui.view->addSubview(share);
  ui.view->addSubview(bottom);

  // Not added to any view here; showCompleted puts it into the scroll view.
  auto completed = UIView::create(CGRectMake(10, 10, w - 20, 300));
  completed->setBackgroundColor(UIColor::whiteColor());
  completed->layer()->setCornerRadius(6);
  auto picture = UIImageView::create(CGRectMake(0, 0, w - 20, 300));
  picture->setContentMode(UIViewContentMode::ScaleAspectFit);
  completed->addSubview(picture);

  // Any owning view controller gets the view; outlets and actions are wired only for a practice
  // screen.
  if (auto screen = std::dynamic_pointer_cast<UIViewController>(ownerObject)) screen->setView(ui.view);
  if (auto owner = std::dynamic_pointer_cast<PracticeViewController>(ownerObject)) {
    owner->labelTitle = ui.labelTitle;
    owner->labelDate = date;
    owner->scrollView = scroll;
    owner->buttonShare = share;
    owner->buttonBottom = bottom;
    owner->buttonBack = ui.buttonBack;
    owner->viewCompleted = completed;
    owner->imageViewCompleted = picture;
    // The grade selector and the question card come from their own registered builders; an empty
    // result leaves that outlet null.
    auto selector = loadNibNamed(PracticeGradeSelectView::kName, owner);
    if (!selector.empty()) owner->viewSelectGrade = std::dynamic_pointer_cast<PracticeGradeSelectView>(selector.front());
    auto card = loadNibNamed(PracticeQuestionView::kName, owner);
    if (!card.empty()) owner->viewQuestion = std::dynamic_pointer_cast<PracticeQuestionView>(card.front());
    addScreenAction(*ui.buttonBack, owner, &PracticeViewController::onButtonBack, UIControlEventTouchUpInside);
    addScreenAction(*share, owner, &PracticeViewController::actionShare, UIControlEventTouchUpInside);
    addScreenAction(*bottom, owner, &PracticeViewController::toMainController, UIControlEventTouchUpInside);
  }
  return {ui.view};
}

}  // namespace

PracticeViewController::PracticeViewController() : BaseViewController(kName) {}

PracticeViewController::~PracticeViewController() {
  for (auto token : observers_) NotificationCenter::defaultCenter()->removeObserver(token);
  KXUMSAgent::getInstance()->logPageEnd(kName);
  // Only this screen's requests and slots: another practice screen may be
  // alive below this one.
  auto service = PracticeService::getInstance();
  service->cancelGetDailyPractice(static_cast<const GetPracticeDelegate*>(this));
  service->clearGetPracticeDelegate(this);
  service->cancelAddScore(static_cast<const AddScoreDelegate*>(this));
  service->clearAddScoreDelegate(this);
  // The record saves itself as it goes.
}

void PracticeViewController::registerClass() {
  UINib::registerBuilder(kName, buildPracticeScreen);
  PracticeGradeSelectView::registerNib();
  PracticeQuestionView::registerNib();
  ScreenTable::define<PracticeViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("actionShare:", &PracticeViewController::actionShare),
                    screenAction("onButtonBack:", &PracticeViewController::onButtonBack),
                    screenAction("toMainController:", &PracticeViewController::toMainController));
}

void PracticeViewController::setQuestionListAction(std::function<void(std::int64_t grade)> action) {
  questionListAction() = std::move(action);
}

// Needs the screen to be owned by a shared_ptr, otherwise shared_from_this throws
// std::bad_weak_ptr.
std::shared_ptr<PracticeViewController> PracticeViewController::self() {
  return std::static_pointer_cast<PracticeViewController>(shared_from_this());
}

// Types 0 to 4 use a Chinese numeral and other types their decimal digits; type 7, for example,
// gives "第" + "7" + "关".
std::string PracticeViewController::levelTitle(std::int64_t type) {
  static const char* const kNumerals[] = {"零", "一", "二", "三", "四"};
  const std::string numeral = type >= 0 && type <= 4 ? kNumerals[type] : std::to_string(type);
  return "第" + numeral + "关";
}

void PracticeViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  KXUMSAgent::getInstance()->logPageStart(kName);
  if (buttonBack) ButtonBackSetter::getInstance()->setButtonBack(*buttonBack, *this);
  const auto me = self();
  std::weak_ptr<PracticeViewController> weak = me;
  // Reloads the day's state whenever the user center posts the practice-update notification; the
  // weak capture keeps the observer block from holding the screen alive.
  observers_.push_back(NotificationCenter::defaultCenter()->addObserver(
      UserCenter::kUpdatePracticeNotification, nullptr, [weak](const Notification&) {
        if (auto s = weak.lock()) s->resetUserData();
      }));
  // Created before resetUserData, which reads all saved state through it.
  pracNumManager_ = std::make_unique<PracticeDayCountManager>();

  const CGRect area = scrollView->frame();
  // The overlay starts at the scroll area's origin, with a fixed width of 320 and the screen
  // height less 64; its label sits at the vertical middle.
  const CGFloat overlayHeight = UIScreen::mainScreen()->bounds().size.height - 64;
  loadingView_ = UIView::create(CGRectMake(area.origin.x, area.origin.y, 320, overlayHeight));
  loadingView_->setBackgroundColor(UIColor::whiteColor());
  auto loadingLabel = UILabel::create(CGRectMake(0, overlayHeight / 2 - 10, 300, 20));
  loadingLabel->setBackgroundColor(UIColor::clearColor());
  loadingLabel->setTextColor(UIColor::blackColor());
  loadingLabel->setTextAlignment(NSTextAlignment::Center);
  loadingLabel->setText(std::string(kLoadingText));
  loadingLabel->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
  loadingView_->addSubview(loadingLabel);

  // Delegates are set before the first request, because the card's callbacks remove the loading
  // overlay and change levels.
  viewQuestion->setDelegate(me);
  viewSelectGrade->setDelegate(me);
  scrollView->addSubview(viewQuestion);
  // resetUserData sets this only for levels up to 1, so a screen opened at a later level also
  // starts as all correct.
  allCorrect_ = true;
  resetUserData();
}

void PracticeViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Refreshed each time the screen appears, so the label follows the current date.
  labelDate->setText(DateFormatter("MM月dd日").stringFromDate(currentDate()));
}

void PracticeViewController::resetUserData() {
  // Puts the card back at the scroll origin and detaches the selector and the completed view, so
  // prepareAndPractice starts from the same layout whatever was shown before.
  moveTo(*viewQuestion, 0, 0);
  viewSelectGrade->resetState();
  if (!viewQuestion->superview()) scrollView->addSubview(viewQuestion);
  if (viewSelectGrade->superview()) viewSelectGrade->removeFromSuperview();
  if (viewCompleted->superview()) viewCompleted->removeFromSuperview();
  user_ = UserCenter::myUserCenter()->myUser();
  // With no signed-in user, the empty id is used for every saved value.
  const std::string userId = user_ ? user_->userId : std::string();
  // Grade, then level, then day number: the day number moves the record's
  // day, and a level read after it would pass an earlier day's for today's.
  grade_ = pracNumManager_->getGradeByUserId(userId);
  type_ = pracNumManager_->getPracticeTypeByUserId(userId);
  number_ = pracNumManager_->getPracticeNumByUserId(userId);
  // Levels 0 and 1 clear earlier misses; from level 2 on, the flag carries over.
  if (type_ <= 1) allCorrect_ = true;
  prepareAndPractice();
}

void PracticeViewController::prepareAndPractice() {
  // At level 4 or more there is no request; the completed view is shown instead.
  if (type_ > 3) {
    showCompleted();
    return;
  }
  // Level 3 stacks the grade selector above the card, and the card moves down by the selector
  // button's height plus 5.
  if (type_ == 3) {
    scrollView->addSubview(viewSelectGrade);
    moveTo(*viewSelectGrade, 5, 5);
    const CGRect card = viewQuestion->frame();
    moveTo(*viewQuestion, card.origin.x, card.origin.y + viewSelectGrade->button->frame().size.height + 5);
    // A saved grade above 4 is applied and requested at once; otherwise the selector opens, and
    // the card and share button stay hidden until practiceGradeSelectViewSelectedGrade.
    if (grade_ > 4) {
      viewSelectGrade->setGrade(grade_);
      reqForPractice();
    } else {
      viewSelectGrade->rollDownAnimated(true);
      viewQuestion->setHidden(true);
      buttonShare->setHidden(true);
    }
  } else {
    reqForPractice();
  }
  scrollView->setContentOffset(CGPointMake(0, 0), false);
  labelTitle->setText(levelTitle(type_));
}

void PracticeViewController::reqForPractice() {
  auto service = PracticeService::getInstance();
  // Cancels only this screen's earlier request, so a reload or a new level never receives the
  // previous reply; this screen then becomes the service's delegate.
  service->cancelGetDailyPractice(static_cast<const GetPracticeDelegate*>(this));
  service->setGetPracticeDelegate(self());
  service->startGetDailyPractice(number_, type_, grade_);
  showLoading();
}

void PracticeViewController::showLoading() {
  // Inserted just above the scroll view, so the bottom buttons added later stay above the overlay.
  view()->insertSubviewAbove(loadingView_, scrollView);
  isLoading_ = true;
  buttonShare->setHidden(true);
}

// Guarded by isLoading_, so a second call (a failure after layout, or another layout callback)
// does nothing. The animated path restores alpha after removal, so the same overlay can be shown
// again at full opacity.
void PracticeViewController::removeLoadingAnimated(bool animated) {
  if (!isLoading_) return;
  isLoading_ = false;
  if (animated) {
    auto overlay = loadingView_;
    UIView::animateWithDuration(
        kFadeSeconds, [overlay] { overlay->setAlpha(0); },
        [overlay](bool) {
          overlay->removeFromSuperview();
          overlay->setAlpha(1);
        });
  } else {
    loadingView_->removeFromSuperview();
  }
  // Share is shown only when the card holds a question.
  buttonShare->setHidden(viewQuestion->practice() == nullptr);
}

void PracticeViewController::didGetDailyPracticeSuccess(const std::shared_ptr<Practice>& practice) {
  viewQuestion->setPractice(practice);
  // Stored per level type, so makeShareTextByType can quote the question later.
  if (practice) pracNumManager_->saveQuestion(*practice, practice->practiceType);
  viewQuestion->setHidden(false);
  // The overlay stays until the card has laid out all its pages.
}

void PracticeViewController::didGetDailyPracticeFail(const PracticeServiceResult&) {
  // A failed request still ends loading and shows the card with the failure text; share stays
  // hidden because there is no question to quote.
  viewQuestion->setNoQuestion(kFailureText);
  viewQuestion->setHidden(false);
  buttonShare->setHidden(true);
  removeLoadingAnimated(true);
}

void PracticeViewController::practiceQuestionViewDidLoadFinished(PracticeQuestionView&) { removeLoadingAnimated(true); }

// On level 3 the scroll height also counts the selector and its 5-point gap, matching the card's
// offset in prepareAndPractice.
void PracticeViewController::practiceQuestionViewDidResize(PracticeQuestionView& card) {
  CGFloat height = card.frame().size.height;
  if (type_ == 3) height += viewSelectGrade->frame().size.height + 5;
  scrollView->setContentSize(CGSizeMake(scrollView->contentSize().width, height));
}

void PracticeViewController::practiceQuestionViewDidAnswerCorrect(PracticeQuestionView&) {
  // From level 3 on, the grade cannot be changed once the question is answered.
  if (type_ > 2) viewSelectGrade->button->setEnabled(false);
  if (user_) {
    const std::int64_t claimed = pracNumManager_->getExpTimes(user_->userId);
    // claimed is today's award count before this answer; another award is requested only when it
    // is below kAwardsADay, and a negative count requests nothing.
    if (claimed >= 0 && claimed < kAwardsADay) {
      // Counted now, not when the reply comes: the next level's right answer
      // may come first, and it reads this count.
      pracNumManager_->updateExpTimes(user_->userId);
      pendingAwards_.push_back(user_->userId);
      auto service = PracticeService::getInstance();
      service->setAddScoreDelegate(self());
      service->startAddScore();
    }
    // Fewer awards before this one than earlier levels today: one of them
    // was not answered right.
    if (claimed + awardsRefused_ < type_ - 1) allCorrect_ = false;
  }
  saveAnsweredLevel();
}

void PracticeViewController::saveAnsweredLevel() {
  // On disk at once, with the award it brought: a process ended before
  // 下一题 comes back past this level with the award counted, and neither
  // asks it again nor awards it twice.
  pracNumManager_->saveType(type_ + 1, user_ ? user_->userId : std::string());
  pracNumManager_->saveToFile();
}

// Each reply uses up the oldest pending award; a reply with nothing pending is ignored.
void PracticeViewController::didAddScoreSuccess() {
  if (pendingAwards_.empty()) return;
  pendingAwards_.pop_front();
  // The card may have gone meanwhile (the day completed, the screen left).
  if (viewQuestion->superview() && !viewQuestion->isHidden()) showToast();
}

// A refused award is taken back from the saved count and added to awardsRefused_, so the sum used
// by the all-correct check at the next right answer is unchanged.
void PracticeViewController::didAddScoreFail(const PracticeServiceResult&) {
  if (pendingAwards_.empty()) return;
  const std::string userId = std::move(pendingAwards_.front());
  pendingAwards_.pop_front();
  pracNumManager_->takeBackExpTime(userId);
  pracNumManager_->saveToFile();
  ++awardsRefused_;
}

void PracticeViewController::practiceQuestionViewDidAnswerWrong(PracticeQuestionView&) {
  if (type_ > 2) viewSelectGrade->button->setEnabled(false);
  allCorrect_ = false;
  saveAnsweredLevel();
}

// The card stays hidden until the next level's reply; the advanced level is stored before
// prepareAndPractice, which at level 4 shows the completed view.
void PracticeViewController::practiceQuestionViewNeedToNext(PracticeQuestionView&) {
  viewQuestion->setHidden(true);
  ++type_;
  const std::string userId = user_ ? user_->userId : std::string();
  pracNumManager_->saveType(type_, userId);
  pracNumManager_->saveToFile();
  prepareAndPractice();
}

// The card's retry runs the same request path, overlay included.
void PracticeViewController::practiceQuestionViewWillTryToReload(PracticeQuestionView&) {
  viewQuestion->setHidden(true);
  reqForPractice();
}

// The grade is saved for the user before the request, so later visits ask for the same grade.
void PracticeViewController::practiceGradeSelectViewSelectedGrade(PracticeGradeSelectView&, std::int64_t grade) {
  grade_ = grade;
  pracNumManager_->saveGrade(grade, user_ ? user_->userId : std::string());
  reqForPractice();
}

// While the selector is open, the card and share stay hidden; choosing a grade requests a question
// again.
void PracticeViewController::practiceGradeSelectViewButtonTouched(PracticeGradeSelectView&) {
  viewQuestion->setHidden(true);
  buttonShare->setHidden(true);
}

// Placed at the analysis panel's top in this screen's coordinates; it fades in over kFadeSeconds,
// stays for kToastStaySeconds, fades out and is removed.
void PracticeViewController::showToast() {
  const CGRect panel = viewQuestion->viewAnalysis->frame();
  const CGFloat y =
      viewQuestion->viewAnalysis->superview()->convertPointToView(panel.origin, view()).y;
  auto toast = UILabel::create(CGRectMake(85, y, 150, 20));
  toast->setBackgroundColor(UIColor::colorWithHue(2.0 / 15.0, 0.88, 0.97, 1));
  toast->setTextColor(UIColor::whiteColor());
  toast->setFont(UIFont::systemFontOfSize(12));
  toast->setTextAlignment(NSTextAlignment::Center);
  toast->layer()->setCornerRadius(3);
  toast->setText(std::string(kToastText));
  toast->setAlpha(0);
  view()->addSubview(toast);
  UIView::animateWithDuration(
      kFadeSeconds, [toast] { toast->setAlpha(1); },
      [toast](bool) {
        UIView::animateWithDuration(
            kFadeSeconds, kToastStaySeconds, 0, [toast] { toast->setAlpha(0); },
            [toast](bool) { toast->removeFromSuperview(); });
      });
}

// Both practice views are detached here, so resetUserData has to add the card back for a new day.
void PracticeViewController::showCompleted() {
  viewQuestion->removeFromSuperview();
  viewSelectGrade->removeFromSuperview();
  scrollView->addSubview(viewCompleted);
  moveTo(*viewCompleted, 10, 10);
  imageViewCompleted->setImage(UIImage::imageNamed(allCorrect_ ? kAllRightPicture : kCompletedPicture));
  // The content height is the picture card's 300 points, at a fixed width of 320.
  scrollView->setContentSize(CGSizeMake(320, viewCompleted->frame().size.height));
  // The card may have been scrolled far below the picture's height.
  scrollView->setContentOffset(CGPointMake(0, 0), false);
  labelTitle->setText(std::string(kCompletedTitle));
}

// Level 3 shares fixed text; any other level quotes the cached question of that type, and level 4
// or more uses level 1's. The question gets " ——" and then each option as letter, dot, text and ";
// ", and the result is cut to 50 UTF-16 units before the opening, the closing and the landing
// address are added. Example: a 30-unit question with options A.2 and B.3 gives 30 + 3 + 5 + 5 =
// 43 units and is kept whole.
std::string PracticeViewController::makeShareTextByType(std::int64_t type) {
  const std::string landing = ServerConfig::shared()->siteAddress(ShareCenter::kLandingPath);
  if (type == 3) return std::string(kLevelThreeShareText) + landing;
  const auto cached = pracNumManager_->getQuestionByType(type >= 4 ? 1 : type);
  std::string text = (cached && cached->content && cached->content->text ? *cached->content->text : std::string()) + " ——";
  if (cached && cached->options) {
    char letter = 'A';
    for (const auto& option : cached->options->contents) {
      text += std::string(1, letter++) + "." + (option && option->text ? *option->text : std::string()) + "; ";
    }
  }
  if (Text::utf16Length(text) > kShareQuestionLength) text = Text::substringToUtf16Index(text, kShareQuestionLength);
  return std::string(kShareTextOpening) + text + kShareTextClosing + landing;
}

std::shared_ptr<UserShareObject> PracticeViewController::sharePayload(std::int32_t shareType) {
  auto payload = std::make_shared<UserShareObject>(UserShareObject::appSharePayload(4, shareType));
  // The text ends with the landing page's address: the query is its own.
  payload->shareText = makeShareTextByType(type_) + "?s=" + payload->shareId + "&k=" + payload->shareKey;
  // Share type 4 uses the whole text as its title; other types use the fixed app title.
  payload->shareTitle = shareType == 4 ? payload->shareText : UserShareObject::kAppShareTitle;
  return payload;
}

void PracticeViewController::actionShare(UIControl&) {
  // Weak because the panel may outlive this screen, in which case the block returns null.
  std::weak_ptr<PracticeViewController> weak = self();
  SoftwareShareDataBlock block = [weak](std::int32_t shareType) -> std::shared_ptr<UserShareObject> {
    auto me = weak.lock();
    return me ? me->sharePayload(shareType) : nullptr;
  };
  auto panel = ScreenTable::create(kShareScreen, "initWithDefaultNibName",
                                   {std::any(std::make_shared<SoftwareShareDataBlock>(std::move(block)))});
  KXUMSAgent::getInstance()->logEvent(kShareEvent, kShareEvent);
  // Presented only when the panel exists and the screen is in a navigation stack; the event is
  // logged in every case.
  auto navigation = navigationController();
  if (panel && navigation) navigation->presentViewController(panel, false);
}

void PracticeViewController::toMainController(UIControl&) {
  // Passes the current grade to the installed list action.
  if (questionListAction()) questionListAction()(grade_);
}

void PracticeViewController::onButtonBack(UIControl&) {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace kelvo
