/*
 * Runs the asking screen: the pupil types a question or adds a photo, picks a grade and subject
 * through ChooseView, may pick a reward through PibbetSelectingView, and sends. buildInterface
 * lays out the parts and hands them to the screen as outlets; viewDidLoad wires the two pickers to
 * the screen and restores the last subject from the draft store, which viewDidDisappear and each
 * send write back. Sending runs commitQuestion's checks in order: a photo question is proposed at
 * once, and a text question first searches for similar questions, shows any it finds and otherwise
 * proposes. Login, share prompts and the reward list come back through delegates or weakly held
 * callbacks.
 */
#include "photosearch/ask/QuestionViewController.h"

#include <algorithm>
#include <any>
#include <utility>

#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "capture/model/PhotoSource.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/util/InputFormatVerifyUtil.h"
#include "kit/image/ImagePreView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "photosearch/search/ExtraSearchViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/TextReplacement.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/draft/DraftManager.h"
#include "qa/draft/QuestionDraft.h"
#include "qa/legacy/QuestionService.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/ProposeQuestionService.h"
#include "qa/subject/Subject.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "social/ShareCenter.h"
#include "social/UserShareObject.h"
#include "web/hybrid/TrustedWebOrigins.h"

namespace kelvo {
namespace {

// Camera images are set when the interface is built and again when the photo is deleted, so the
// button returns to its empty look.
constexpr const char* kCameraImage = "button_question_camera.png";
constexpr const char* kCameraImageDown = "button_question_camera_down.png";
// The reward title with a leading space; pibbetSelectingView appends one more space and the chosen
// amount.
constexpr const char* kRewardTitle = " 悬赏";
constexpr const char* kRewardImage = "button_question_reward_bean";
constexpr const char* kRewardImageChosen = "button_question_reward_bean_down";
// Screens created by name through ScreenTable: the share panel and the screen that shows a sent
// question.
constexpr const char* kShareScreen = "SoftwareShareViewController";
constexpr const char* kQuestionScreen = "AnswerViewController";
constexpr const char* kShareText =
    "刚才发现了一个做作业的神器，有人帮忙解答作业，超级好用，叫“Kelvo作业”，你也赶紧试试：";
constexpr const char* kShareTitle = "Kelvo作业";
// The one share type whose title is the full share text instead of kShareTitle.
constexpr std::int32_t kShareTypeTimeline = 4;

// Button title for a subject: the grade name, a space, then the course name.
std::string subjectTitle(const Subject& subject) { return subject.gradeName + " " + subject.courseName; }

// One-button alert with no message, used for every simple notice on this screen.
void alert(const std::string& title, const std::string& button) { KXAlertView::initWithTitle(title, "", button)->show(); }

// Removes every character found anywhere in removed; with removed " \n", the text "a b\n" becomes
// "ab".
std::string withoutCharacters(std::string text, const std::string& removed) {
  text.erase(std::remove_if(text.begin(), text.end(), [&](char c) { return removed.find(c) != std::string::npos; }),
             text.end());
  return text;
}

// Builds the screen's view tree in code under the screen's nib name. Only when the owner is a
// QuestionViewController are the outlets, actions and view handed to it; otherwise the bare view
// comes back unwired.
NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat width = bounds.size.width;
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::whiteColor());
  QuestionViewController::Outlets o;
  // The title bar, in the client's green, carries the two buttons in white.
  auto titleBar = UIView::create(CGRectMake(0, 0, width, 64));
  titleBar->setBackgroundColor(ColorStyle::readableGreenColor());
  titleBar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  view->addSubview(titleBar);
  // The buttons sit 20 points down, filling the bar's lower 44 points.
  o.buttonBack = UIButton::create(CGRectMake(0, 20, 60, 44));
  o.buttonBack->setTitle(std::string("返回"), UIControlStateNormal);
  o.buttonBack->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  o.buttonSubmit = UIButton::create(CGRectMake(width - 60, 20, 60, 44));
  o.buttonSubmit->setTitle(std::string("发送"), UIControlStateNormal);
  o.buttonSubmit->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  o.textViewQuestion = UITextView::create(CGRectMake(10, 74, width - 20, 150));
  o.buttonCamera = UIButton::create(CGRectMake(10, 234, 80, 80));
  o.buttonCamera->setAccessibilityLabel(std::string("拍照"));
  o.buttonCamera->setImage(UIImage::imageNamed(kCameraImage), UIControlStateNormal);
  o.buttonCamera->setImage(UIImage::imageNamed(kCameraImageDown), UIControlStateHighlighted);
  o.buttonSelectSubject = UIButton::create(CGRectMake(100, 234, width - 110, 40));
  o.buttonSelectSubject->setTitle(std::string("选择年级和学科"), UIControlStateNormal);
  o.buttonSelectSubject->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
  o.imageArrow = UIImageView::createWithImage(UIImage::imageNamed("image_question_subject_arrow"));
  // Only the arrow's y and size are fixed here; placeSubjectArrow sets its x to follow the subject
  // title's width.
  o.imageArrow->setFrame(CGRectMake(0, 250, 12, 8));
  o.buttonReward = UIButton::create(CGRectMake(100, 284, width - 110, 40));
  o.buttonReward->setTitle(std::string(kRewardTitle), UIControlStateNormal);
  o.buttonReward->setTitleColor(ColorStyle::questionViewPibbetGrayColor(), UIControlStateNormal);
  // The reward's light grey and green titles read on a dark plate.
  if (auto plate = UIImage::imageNamed("image_light_caption_background")) {
    o.buttonReward->setBackgroundImage(plate->resizableImageWithCapInsets(UIEdgeInsets{15, 16, 15, 16}),
                                       UIControlStateNormal);
  }
  for (const auto& part : std::vector<std::shared_ptr<UIView>>{o.buttonBack, o.buttonSubmit, o.textViewQuestion,
                                                               o.buttonCamera, o.buttonSelectSubject, o.imageArrow,
                                                               o.buttonReward}) {
    view->addSubview(part);
  }
  // The two pickers are made here but not added to the view; each puts itself on screen when
  // opened.
  o.chooseView = ChooseView::create();
  o.pibbetSelectingView = PibbetSelectingView::create();
  // Views that viewWillAppear gives a rounded grey border.
  o.circleCornerViews = {o.textViewQuestion, o.buttonCamera};
  if (auto screen = std::dynamic_pointer_cast<QuestionViewController>(owner)) {
    auto wire = [&](const std::shared_ptr<UIButton>& button, void (QuestionViewController::*action)()) {
      addScreenAction(*button, screen, action, UIControlEventTouchUpInside);
    };
    wire(o.buttonBack, &QuestionViewController::cancelButtonTouchUpInside);
    wire(o.buttonSubmit, &QuestionViewController::sendQuestion);
    wire(o.buttonSelectSubject, &QuestionViewController::toSelectSubject);
    wire(o.buttonCamera, &QuestionViewController::toGetPhoto);
    wire(o.buttonReward, &QuestionViewController::toReward);
    // The screen gets the text view's editing callbacks, which switch between the placeholder and
    // real text.
    o.textViewQuestion->setDelegate(screen);
    // The outlets move into the screen, so o must not be read after this.
    screen->setOutlets(std::move(o));
    screen->setView(view);
  }
  return {view};
}

}  // namespace

QuestionViewController::QuestionViewController() : BaseViewController(kName) {}

// Releases the screen's hold on the shared services; the propose request tied to this screen is
// stopped.
QuestionViewController::~QuestionViewController() {
  KXUMSAgent::getInstance()->logPageEnd(kName);
  // Another ask screen may hold the amounts' slot now: its request goes on.
  MoneyService::getInstance()->cancelGetAvailableRewardPibbetIfHeldBy(this);
  ProposeQuestionService::getInstance()->stopProposeSimpleQuestion(static_cast<UIViewController*>(this));
  // Observers are normally cleared by viewWillDisappear; any left over are removed here.
  if (!keyboardObservers_.empty()) {
    for (auto token : keyboardObservers_) NotificationCenter::defaultCenter()->removeObserver(token);
  }
}

void QuestionViewController::registerClass() {
  // Registers the code-built interface under the screen's name, then the action names and the
  // initializer other screens use through ScreenTable.
  UINib::registerBuilder(kName, buildInterface);
  using Q = QuestionViewController;
  nameScreenActions(kName, screenAction("cancelButtonTouchUpInside:", &Q::cancelButtonTouchUpInside),
                    screenAction("sendQuestion:", &Q::sendQuestion), screenAction("toSelectSubject:", &Q::toSelectSubject),
                    screenAction("toGetPhoto:", &Q::toGetPhoto), screenAction("toReward:", &Q::toReward),
                    screenAction("touchBackground:", &Q::touchBackground));
  ScreenTable::define<QuestionViewController, BaseViewController>(kName)
      .initializer("initWithQuestionImage:", [](std::shared_ptr<PhotoSource> photo) {
        auto screen = std::make_shared<QuestionViewController>();
        screen->setQuestionImage(std::move(photo));
        return screen;
      });
}

// The shared pointer to this screen, handed out as a delegate and captured weakly in callbacks.
std::shared_ptr<QuestionViewController> QuestionViewController::selfScreen() {
  return std::static_pointer_cast<QuestionViewController>(selfController());
}

void QuestionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  const Value& arguments = inputArguments();
  // Only a string under the content key prefills the text; another type or a missing key leaves it
  // unset.
  if (arguments.is_object() && arguments.contains(kContentArgumentKey) && arguments[kContentArgumentKey].is_string()) {
    autoInputContent_ = arguments[kContentArgumentKey].get<std::string>();
  }
  KXUMSAgent::getInstance()->logPageStart(kName);
  // Per-load state is reset, so a reloaded view starts with no subject, no sent question and no
  // debounce time; a photo given to the initializer is kept.
  needAutoSubmit_ = false;
  photoManager_.reset();
  if (questionImage_ && questionImage_->image()) showPhotoOnCameraButton(questionImage_->image());
  // Tag 0 marks the text view's text as the placeholder and tag 1 as the pupil's own text;
  // makeQuestion and commitQuestion rely on this.
  setPlaceholder();
  questionSubject_.reset();
  commitedQuestion_.reset();
  lastSubmitTouchTime_ = 0;

  auto self = selfScreen();
  outlets_.chooseView->setDelegate(self);
  outlets_.chooseView->setViewData();
  // The stored draft is read back: only a question draft with a forward subject preselects the
  // picker, and any other result is ignored.
  auto taken = DraftManager::getInstance()->getDraftWithUser(UserCenter::myUserCenter()->myUser(),
                                                             DraftManager::kDraftTypeQuestion, nullptr);
  if (const auto* draft = std::get_if<std::shared_ptr<Draft>>(&taken)) {
    if (auto question = std::dynamic_pointer_cast<QuestionDraft>(*draft); question && question->forwardSubject) {
      outlets_.chooseView->setForwardSubject(question->forwardSubject);
    }
  }
  placeSubjectArrow();
  // Prefilled content replaces the placeholder and is marked as real text.
  if (autoInputContent_ && !autoInputContent_->empty()) {
    outlets_.textViewQuestion->setText(*autoInputContent_);
    outlets_.textViewQuestion->setTextColor(UIColor::blackColor());
    outlets_.textViewQuestion->setTag(1);
  }
  outlets_.pibbetSelectingView->setDelegate(self);
  outlets_.pibbetSelectingView->setOwner(self);
  // The reward amounts are fetched at load, ahead of the first reward tap.
  requireRewardList();
}

void QuestionViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  placeSubjectArrow();
  auto center = NotificationCenter::defaultCenter();
  std::weak_ptr<QuestionViewController> weak = selfScreen();
  // Observers hold the screen weakly, so the background tap ends editing only while the keyboard
  // is up: it is enabled once the keyboard has shown and disabled as it starts to hide.
  keyboardObservers_.push_back(center->addObserver(UIKeyboardWillHideNotification, nullptr, [weak](const Notification&) {
    auto self = weak.lock();
    if (self && self->keyboardRecognizer_) self->keyboardRecognizer_->setEnabled(false);
  }));
  keyboardObservers_.push_back(center->addObserver(UIKeyboardDidShowNotification, nullptr, [weak](const Notification&) {
    auto self = weak.lock();
    if (self && self->keyboardRecognizer_) self->keyboardRecognizer_->setEnabled(true);
  }));
  // A new recognizer for each appearance; viewWillDisappear removes it and the observers, so they
  // do not pile up.
  keyboardRecognizer_ = UITapGestureRecognizer::create();
  addScreenAction(*keyboardRecognizer_, selfScreen(), &QuestionViewController::touchBackground);
  keyboardRecognizer_->setEnabled(false);
  view()->addGestureRecognizer(keyboardRecognizer_);
  // An open reward panel is brought up to date with the delegate's answers when the screen comes
  // back into view.
  if (outlets_.pibbetSelectingView->isShowing()) outlets_.pibbetSelectingView->refresh();
  for (const auto& framed : outlets_.circleCornerViews) {
    framed->layer()->setCornerRadius(4);
    framed->layer()->setBorderWidth(1);
    framed->layer()->setBorderColor(UIColor::colorWithRed(219 / 255.0, 219 / 255.0, 219 / 255.0, 1));
  }
}

void QuestionViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // The observer list is emptied as the old tokens are removed, so the destructor finds nothing
  // left.
  for (auto token : std::exchange(keyboardObservers_, {})) NotificationCenter::defaultCenter()->removeObserver(token);
  if (auto recognizer = std::exchange(keyboardRecognizer_, nullptr)) view()->removeGestureRecognizer(recognizer);
}

void QuestionViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // The picked subject is stored each time the screen leaves view.
  saveForwardSubject();
}

void QuestionViewController::setPlaceholder() {
  outlets_.textViewQuestion->setText(kPlaceholder);
  outlets_.textViewQuestion->setTextColor(ColorStyle::hintGrayColor());
  outlets_.textViewQuestion->setTag(0);
}

// Places the arrow 10 points right of the title's right edge, treating the title as centred: a
// 100-point-wide title on a button centred at x 200 puts the arrow at 260.
void QuestionViewController::placeSubjectArrow() {
  const auto& button = outlets_.buttonSelectSubject;
  const std::string title = button->titleForState(UIControlStateNormal).value_or("");
  // The very wide limit measures the title on one line.
  const CGSize size =
      sizeWithFont(title, button->titleLabel()->font(), CGSizeMake(1e6, 40), NSLineBreakMode::ByWordWrapping);
  CGRect frame = outlets_.imageArrow->frame();
  frame.origin.x = button->center().x + size.width / 2 + 10;
  outlets_.imageArrow->setFrame(frame);
}

// Each save writes a fresh draft holding only the forward subject; with none set, the saved draft
// has no subject and replaces the earlier one.
void QuestionViewController::saveForwardSubject() {
  auto draft = std::make_shared<QuestionDraft>();
  if (auto forward = outlets_.chooseView->forwardSubject()) draft->forwardSubject = forward;
  DraftManager::getInstance()->saveDraft(draft, DraftManager::kDraftTypeQuestion,
                                         UserCenter::myUserCenter()->myUser());
}

// ---- Text ----

void QuestionViewController::textViewDidBeginEditing(UITextView& textView) {
  // Only the placeholder, tag 0, is cleared on focus; the pupil's own text stays.
  if (textView.tag() != 0) return;
  textView.setText("");
  textView.setTextColor(UIColor::blackColor());
  textView.setTag(1);
}

void QuestionViewController::textViewDidEndEditing(UITextView& textView) {
  // Empty text on leaving brings back the placeholder and tag 0.
  if (textView.text().empty()) setPlaceholder();
}

// Checks the text as it would be after the edit. Newlines do not count toward kMaxTextLength
// except a trailing one: "ab\n" becomes "ab\nz", then "abz", length 3.
bool QuestionViewController::textView(UITextView& textView, NSRange range, const std::string& text) {
  const std::string current = textView.text();
  std::string after = Text::replacingUtf16Range(current, range.location, range.length, text);
  // A final newline counts as one character, the others as none.
  if (!after.empty() && after.back() == '\n') after += 'z';
  // Lengths are in UTF-16 units, the unit NSRange uses.
  if (Text::utf16Length(withoutCharacters(after, "\n")) <= kMaxTextLength) return true;
  alert(kTooLongAlert, "好吧");
  return false;
}

void QuestionViewController::touchBackground() { view()->endEditing(true); }

// ---- Photo ----

void QuestionViewController::showPhotoOnCameraButton(const std::shared_ptr<UIImage>& image) {
  // Both states get the photo, so pressing the button does not bring back the camera image; aspect
  // fit keeps the whole photo in view.
  const auto& button = outlets_.buttonCamera;
  button->setBackgroundColor(UIColor::whiteColor());
  button->setImage(image, UIControlStateNormal);
  button->setImage(image, UIControlStateHighlighted);
  button->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
}

void QuestionViewController::toGetPhoto() {
  view()->endEditing(true);
  auto self = selfScreen();
  // With a photo already chosen, the tap opens the preview, which can delete or rotate it.
  if (questionImage_ && questionImage_->image()) {
    auto viewer = ImagePreView::imagePreViewWithImageURL(std::nullopt, self, questionImage_->image());
    viewer->setIsShowWordUpTips(true);
    viewer->setImagePreViewStyle(1);
    viewer->setDelegate(self);
    viewer->showRealImage();
    return;
  }
  // The photo manager is made once per load and reused on later taps.
  if (!photoManager_) {
    photoManager_ = PhotoManager::initWithDelegate(self, self);
    photoManager_->setForQuestionOrAnswer(true);
    photoManager_->setForQuestion(true);
    photoManager_->setEditingTipsText("一次只截一道题，\n可以更快被解答哦~");
  }
  photoManager_->show();
}

void QuestionViewController::photoManagerDidFinishedPickImage(PhotoManager&, const std::shared_ptr<PhotoSource>& photo) {
  // A pick without an image is ignored and keeps any earlier photo.
  if (!photo || !photo->image()) return;
  questionImage_ = photo;
  showPhotoOnCameraButton(photo->image());
}

void QuestionViewController::photoManagerDidCancel(PhotoManager&) {}

void QuestionViewController::imagePreViewClickedButtonDelete(ImagePreView&) {
  // Restores both camera images and drops the photo, so commitQuestion then needs text to send.
  outlets_.buttonCamera->setImage(UIImage::imageNamed(kCameraImage), UIControlStateNormal);
  outlets_.buttonCamera->setImage(UIImage::imageNamed(kCameraImageDown), UIControlStateHighlighted);
  questionImage_.reset();
}

void QuestionViewController::imagePreView(ImagePreView&, const std::shared_ptr<UIImage>& rotatedImage) {
  if (!questionImage_ || !rotatedImage) return;
  // The rotated image replaces the one held by the same PhotoSource, which makeQuestion attaches
  // to the question.
  questionImage_->setImage(rotatedImage);
  showPhotoOnCameraButton(rotatedImage);
}

// ---- Subject ----

void QuestionViewController::toSelectSubject() {
  view()->endEditing(true);
  // The picker opens with the current subject, so it can start on that subject's grade.
  outlets_.chooseView->showWithSubject(questionSubject_);
}

void QuestionViewController::chooseView(ChooseView&, const std::shared_ptr<Subject>& subject) {
  // A null subject clears the choice but leaves the button's title as it was.
  questionSubject_ = subject;
  if (subject) outlets_.buttonSelectSubject->setTitle(subjectTitle(*subject), UIControlStateNormal);
  placeSubjectArrow();
}

// ---- Reward ----

void QuestionViewController::requireRewardList() {
  // Marks the list as pending and makes this screen the service's delegate before the request
  // starts.
  isGotRewardListCompleted_ = false;
  auto service = MoneyService::getInstance();
  service->setGetAvailableRewardPibbetDelegate(selfScreen());
  service->startGetAvailableRewardPibbet();
}

void QuestionViewController::showLoadingAlert() {
  // The wait alert is made once and shown again on later waits.
  if (!alertViewSelectingReward_) alertViewSelectingReward_ = KXAlertView::initWithTitle(kLoadingRewardTitle, "", "");
  alertViewSelectingReward_->show();
}

void QuestionViewController::dismissLoadingAlert() {
  if (alertViewSelectingReward_ && alertViewSelectingReward_->isVisible()) {
    alertViewSelectingReward_->dismissWithButtonIndex(0);
  }
}

// Stores the amounts and leaves the service. If the pupil waits behind the loading alert, that
// alert closes and the panel opens at once through toReward.
void QuestionViewController::didGetAvailableRewardPibbetSuccess(const std::vector<std::shared_ptr<UserMoney>>& moneys) {
  isGotRewardListCompleted_ = true;
  availableRewardMoneys_ = moneys;
  MoneyService::getInstance()->setGetAvailableRewardPibbetDelegate(nullptr);
  // Nobody is waiting: the amounts are kept for the next reward tap.
  if (!alertViewSelectingReward_ || !alertViewSelectingReward_->isVisible()) return;
  dismissLoadingAlert();
  if (moneys.empty()) {
    // Asking again at once would keep the pupil behind the buttonless
    // alert without end: say so, and let the next tap ask again.
    alert(kNoRewardAlert, "好的");
    return;
  }
  toReward();
}

void QuestionViewController::didGetAvailableRewardPibbetFail(const std::shared_ptr<ServiceResultObject>&) {
  // A failure clears the amounts but still counts as completed, so the next tap reaches show(),
  // which fails with no amounts, and the list is fetched again.
  availableRewardMoneys_.reset();
  isGotRewardListCompleted_ = true;
  if (!alertViewSelectingReward_ || !alertViewSelectingReward_->isVisible()) return;
  dismissLoadingAlert();
  alert(kRewardFailedAlert, "好的");
}

void QuestionViewController::toReward() {
  KXUMSAgent::getInstance()->logEvent("1405", "1405");
  view()->endEditing(true);
  // Logged out: the alert offers login, and index 1 is its second button.
  if (!UserCenter::myUserCenter()->isLoggedIn()) {
    std::weak_ptr<QuestionViewController> weak = selfScreen();
    KXAlertView::initWithTitle(kLoginToRewardAlert, "", "取消", "确定", [weak](std::int64_t index) {
      auto self = weak.lock();
      if (self && index == 1) self->jumpToLogin();
    })->show();
    return;
  }
  // Still loading: the success or failure callback closes this alert.
  if (!isGotRewardListCompleted_) {
    showLoadingAlert();
    return;
  }
  // show() fails with no owner or no amounts; the pupil then waits while the list is fetched
  // again, so after an empty list each tap asks the service once more.
  if (!outlets_.pibbetSelectingView->show()) {
    showLoadingAlert();
    requireRewardList();
  }
}

// The panel's answers: the fetched amounts, nullopt before a success; the current reward; and the
// user's money as the balance.
std::optional<UserMoneyList> QuestionViewController::pibbetSelectingViewConfigForSelecting(PibbetSelectingView&) {
  return availableRewardMoneys_;
}

std::shared_ptr<UserMoney> QuestionViewController::pibbetSelectingViewSelectedMoney(PibbetSelectingView&) {
  return rewardMoney_;
}

std::shared_ptr<UserMoney> QuestionViewController::pibbetSelectingViewUserToltalMoney(PibbetSelectingView&) {
  const auto& user = UserCenter::myUserCenter()->myUser();
  return user ? user->money : nullptr;
}

void QuestionViewController::pibbetSelectingView(PibbetSelectingView&, const std::shared_ptr<UserMoney>& money) {
  const auto& button = outlets_.buttonReward;
  // Records the final choice; null, from cancel or from confirm with nothing selected, returns the
  // button to its grey unrewarded look.
  rewardMoney_ = money;
  if (money) {
    // With an amount of 20 the title becomes kRewardTitle, a space and "20", in green.
    button->setTitle(std::string(kRewardTitle) + " " + std::to_string(money->pibbetNum), UIControlStateNormal);
    button->setTitleColor(ColorStyle::questionViewPibbetGreenColor(), UIControlStateNormal);
    button->setImage(UIImage::imageNamed(kRewardImageChosen), UIControlStateNormal);
  } else {
    button->setTitle(std::string(kRewardTitle), UIControlStateNormal);
    button->setTitleColor(ColorStyle::questionViewPibbetGrayColor(), UIControlStateNormal);
    button->setImage(UIImage::imageNamed(kRewardImage), UIControlStateNormal);
  }
}

void QuestionViewController::pibbetSelectingViewDidSelectInvalidMoney(PibbetSelectingView&,
                                                                     const std::shared_ptr<UserMoney>&) {
  // The low-balance share prompt appears only when the pupil has not shared today.
  if (!ShareCenter::getInstance()->getIsTodayShared()) showDialogWithTitle(kLowBalancePrompt, kLowBalancePromptTag);
}

// ---- Share prompts ----

void QuestionViewController::showQuestionTimesDialog() {
  showDialogWithTitle(kAskingClosedPrompt, kAskingClosedPromptTag);
}

void QuestionViewController::showDialogWithTitle(const std::string& title, std::int64_t tag) {
  std::weak_ptr<QuestionViewController> weak = selfScreen();
  // Index 1 is the share button. The tag picks the follow-up: the low-balance prompt only opens
  // the share panel, while the closed-asking prompt sets needAutoSubmit_ before sharing or calls
  // askSuccess when declined.
  auto dialog = KXAlertView::initWithTitle(title, "", "下次再说", "立即分享", [weak, tag](std::int64_t index) {
    auto self = weak.lock();
    if (!self) return;
    if (tag == kLowBalancePromptTag) {
      if (index != 1) return;
      KXUMSAgent::getInstance()->logEvent("1409", "1409");
      self->showSharePanel();
    } else if (tag == kAskingClosedPromptTag) {
      if (index == 1) {
        self->needAutoSubmit_ = true;
        KXUMSAgent::getInstance()->logEvent("1408", "1408");
        self->showSharePanel();
      } else {
        ShareCenter::getInstance()->askSuccess();
      }
    }
  });
  dialog->setTag(tag);
  dialog->show();
}

void QuestionViewController::showSharePanel() {
  // The block builds the share object for whichever share type the panel passes in; only
  // kShareTypeTimeline takes the full share text as its title.
  auto block = std::make_shared<SoftwareShareDataBlock>([](std::int32_t shareType) {
    auto object = std::make_shared<UserShareObject>(7, 0, shareType, "kelvo");
    object->shareText = kShareText + object->linkWithShareParameters(TrustedWebOrigins::siteAddress("apps/qk/fenxiang"));
    object->shareUrl = object->linkWithShareParameters(TrustedWebOrigins::siteAddress("appdownload/app_weixin_share"));
    object->shareTitle = shareType == kShareTypeTimeline ? object->shareText : std::string(kShareTitle);
    return object;
  });
  // Created by name with the block as its one argument; if the panel or the navigation controller
  // is missing, nothing is shown.
  auto panel = ScreenTable::create(kShareScreen, "initWithDefaultNibName", {std::any(block)});
  auto navigation = navigationController();
  if (panel && navigation) navigation->presentViewController(panel, false, nullptr);
}

// ---- Sending ----

void QuestionViewController::sendQuestion() {
  view()->endEditing(true);
  const double now = currentDate();
  // Taps within kSendDebounceSeconds of the last one are dropped; the time is stored before the
  // checks, so a failed check also starts the window.
  if (now - lastSubmitTouchTime_ < kSendDebounceSeconds) return;
  lastSubmitTouchTime_ = now;
  std::weak_ptr<QuestionViewController> weak = selfScreen();
  // kCommitStarted means a search or a propose request is now running; every other result gets its
  // own feedback here.
  switch (commitQuestion()) {
    case kCommitStarted:
      // A second send while the first is at work replaces its wait view,
      // which would otherwise stay on screen for good.
      if (auto previous = std::exchange(loadingView_, nullptr)) previous->dismiss();
      loadingView_ = KXLoadingView::initWithTitle(KXLoadingView::kDefaultTitle);
      loadingView_->show();
      break;
    case kCommitNoContent:
      alert("请输入问题或图片", "确定");
      break;
    case kCommitNoSubject:
      // Without a subject the picker opens instead of an alert.
      outlets_.chooseView->showWithSubject(questionSubject_);
      break;
    case kCommitNotLoggedIn:
      // The send waits for login: loginNavigationControllerWillDismiss taps the send button again
      // once the pupil is logged in.
      needAutoSubmit_ = true;
      KXAlertView::initWithTitle("提问内容已保存，请先登录再提问哦~", "", "取消", "确定", [weak](std::int64_t index) {
        auto self = weak.lock();
        if (self && index == 1) self->jumpToLogin();
      })->show();
      break;
    case kCommitBlankText:
      alert("你又调皮了, 不要只输入空格和换行哟~", "确定");
      break;
    case kCommitAskingClosed:
      showQuestionTimesDialog();
      break;
    case kCommitTooShort:
      alert("需要输入至少5个字符哦~", "确定");
      break;
    default:
      break;
  }
}

// Checks run in order, so the first failing rule wins: content, subject, blank text, login, asking
// open. A photo question is then proposed at once; a text question must pass the length rule and
// goes to the similar-question search.
std::int64_t QuestionViewController::commitQuestion() {
  const auto& textView = outlets_.textViewQuestion;
  if (textView->tag() == 0 && !questionImage_) return kCommitNoContent;
  if (!questionSubject_) return kCommitNoSubject;
  // The subject is saved as soon as one is set, even when a later check fails.
  saveForwardSubject();
  // The placeholder is tested too, so a photo with the placeholder passes.
  if (withoutCharacters(textView->text(), " \n").empty()) return kCommitBlankText;
  if (!UserCenter::myUserCenter()->isLoggedIn()) return kCommitNotLoggedIn;
  if (!ShareCenter::getInstance()->getIsQuestionOpen()) return kCommitAskingClosed;
  // A photo question skips the length check and the search.
  if (questionImage_) {
    proposeUserQuestion();
    return kCommitStarted;
  }
  if (!InputFormatVerifyUtil::isLegalQuestionLength(textView->text())) return kCommitTooShort;
  auto question = makeQuestion(std::nullopt);
  auto service = QuestionService::getInstance();
  // stopSearchingSimilar later clears this delegate only if it is still this screen.
  service->searchAllQuestionsDelegate = selfScreen();
  // Searches from offset 0 for at most kSimilarSearchLimit results, within the chosen grade and
  // course.
  service->startSearchQuestions(question->content->text, 0, kSimilarSearchLimit, kSimilarSearchType,
                                questionSubject_->gradeId, questionSubject_->courseId);
  return kCommitStarted;
}

// Text goes in only with tag 1, so the placeholder is never sent; the photo, subject, user and
// reward (0 without one) come from the screen's state when called.
std::shared_ptr<UserQuestion> QuestionViewController::makeQuestion(const std::optional<std::string>& photoURL) {
  auto question = std::make_shared<UserQuestion>();
  const auto& textView = outlets_.textViewQuestion;
  question->content = UserTalking::talkingWithText(
      textView->tag() == 1 ? std::optional<std::string>(textView->text()) : std::nullopt, photoURL);
  if (questionImage_) question->content->photo = questionImage_;
  question->subject = questionSubject_;
  question->proposer = UserCenter::myUserCenter()->myUser();
  question->pibbetCnt = rewardMoney_ ? rewardMoney_->pibbetNum : 0;
  question->atUsers.clear();
  question->isEnableUpdate = true;
  question->time = currentDate();
  return question;
}

void QuestionViewController::stopSearchingSimilar() {
  auto service = QuestionService::getInstance();
  // Compared through the SearchQuestionsDelegate base, so a delegate set by another screen is left
  // in place.
  if (service->searchAllQuestionsDelegate.lock().get() == static_cast<SearchQuestionsDelegate*>(this)) {
    service->searchAllQuestionsDelegate.reset();
  }
}

void QuestionViewController::didSearchQuestionsSuccess(const std::vector<std::shared_ptr<Question>>& list,
                                                       const std::string&, std::int64_t, std::int64_t, std::int64_t,
                                                       const std::shared_ptr<Page>&, std::int64_t, std::int64_t) {
  stopSearchingSimilar();
  // No similar questions: the question is proposed, and the wait view stays up until the propose
  // callback.
  if (list.empty()) {
    proposeUserQuestion();
    return;
  }
  // Similar questions found: the wait view closes and the pupil sees them together with the unsent
  // question.
  saveForwardSubject();
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
  auto similar = std::make_shared<ExtraSearchViewController>();
  similar->setUserQuestion(makeQuestion(std::nullopt));
  if (auto navigation = navigationController()) navigation->pushViewController(similar, true);
}

void QuestionViewController::didSearchQuestionsFail(const QuestionServiceResult&, const std::string&, std::int64_t,
                                                    std::int64_t, std::int64_t) {
  // A failed search does not stop the send: the question is proposed anyway.
  stopSearchingSimilar();
  proposeUserQuestion();
}

void QuestionViewController::proposeUserQuestion() {
  std::weak_ptr<QuestionViewController> weak = selfScreen();
  // The callback holds the screen weakly and closes the wait view first. Code 1 keeps the question
  // and opens it after the alert's button; any other non-zero code shows the detail and keeps
  // nothing; 0 marks the user for update, logs the event and opens the question.
  ProposeQuestionService::getInstance()->startProposeSimpleQuestion(
      makeQuestion(std::nullopt), selfController(),
      [weak](const std::shared_ptr<UserQuestion>& question, const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        if (!self) return;
        if (auto loading = std::exchange(self->loadingView_, nullptr)) loading->dismiss();
        const std::string detail = result->detail.value_or("");
        if (result->code == 1) {
          self->commitedQuestion_ = question;
          KXAlertView::initWithTitle(detail, "", "我知道了", [weak](std::int64_t) {
            if (auto again = weak.lock()) again->openQuestion(again->commitedQuestion_);
          })->show();
          return;
        }
        if (result->code != 0) {
          self->commitedQuestion_.reset();
          alert(detail, "确定");
          return;
        }
        UserCenter::myUserCenter()->setNeedUpdate();
        // The logged event tells photo questions from text-only ones.
        const bool withPhoto = question && question->content && question->content->photo;
        const char* event = withPhoto ? "1402" : "1401";
        KXUMSAgent::getInstance()->logEvent(event, event);
        self->commitedQuestion_ = question;
        self->openQuestion(question);
      });
}

void QuestionViewController::openQuestion(const std::shared_ptr<UserQuestion>& question) {
  // Returning to the root lets this screen go: keep it and the stack.
  auto self = selfScreen();
  auto navigation = navigationController();
  if (!navigation) return;
  auto screen = ScreenTable::create(kQuestionScreen, "initWithQuestion:newQuestion:",
                                    {std::static_pointer_cast<KVCObject>(question), true});
  // Pops first so the question screen sits right above the root; if it cannot be created, the
  // stack is still left at the root.
  navigation->popToRootViewControllerAnimated(false);
  if (screen) navigation->pushViewController(screen, true);
}

void QuestionViewController::jumpToLogin() {
  auto login = LoginNavigationController::initAccordingToLoginRecord();
  // The screen is the login flow's delegate, so it hears when that flow closes.
  login->setLoginNavigationDelegate(selfScreen());
  presentViewController(login, true, nullptr);
}

void QuestionViewController::loginNavigationControllerWillDismiss(LoginNavigationController&) {
  // Sends again only when logged in and a send was waiting; the flag is cleared after, so a second
  // close does not send twice.
  if (!UserCenter::myUserCenter()->isLoggedIn() || !needAutoSubmit_) return;
  outlets_.buttonSubmit->sendActionsForControlEvents(UIControlEventTouchUpInside);
  needAutoSubmit_ = false;
}

void QuestionViewController::cancelButtonTouchUpInside() {
  // Back pops this screen; viewDidDisappear then saves the subject to the draft.
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void QuestionViewController::justForFun() {
  // A fixed two-button alert with no callback.
  KXAlertView::initWithTitle("奇怪的东西", "讨厌了啦！干嘛这么用力戳人家啦！人家会害羞的嘛~~羞答答~~[脸红]", "好啦，不戳你啦",
                             "真可爱忍不住要戳呢", nullptr)
      ->show();
}

}  // namespace kelvo
