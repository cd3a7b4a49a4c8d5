/*
 * Runs the feedback screen. The code-built interface lays out the text view, two contact fields
 * for logged-out users (or a help button in the same place), a tips label and a hidden success
 * overlay, and wires every button and delegate to the controller. The text view's tag tells the
 * placeholder apart from real text, so toCommit refuses placeholder or empty text before the
 * format checks run. A send shows a loading view and calls FeedbackService with this screen as the
 * request's key; the reply either fades in the overlay or shows the error as a toast. Closing the
 * overlay pops the screen, and leaving the stack stops the request.
 */
#include "settings/screen/feedback/FeedbackViewController.h"

#include <cmath>

#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/util/CommonUtil.h"
#include "foundation/util/KXImageCompressor.h"
#include "kit/input/KXInputViewKeyboardAdapter.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "account/common/FeedbackService.h"
#include "settings/screen/feedback/FeedbackVertify.h"
#include "settings/screen/help/HelpViewController.h"
#include "settings/screen/profile/ProfileInterface.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"

namespace kelvo {
namespace {

constexpr const char* kFeedbackTips =
    "感谢您使用Kelvo作业！您的意见和建议是我们改进的动力，我们会认真阅读每一条反馈。";

// A contact field on a white strip of `frame`, its text inset from the edge.
std::shared_ptr<UITextField> makeContactField(const std::shared_ptr<UIView>& parent, CGRect frame,
                                              const std::string& placeholder) {
  // The white strip gives the field its background; inside it, the field is inset 10 points on
  // each side.
  auto strip = UIView::create(frame);
  strip->setBackgroundColor(UIColor::whiteColor());
  parent->addSubview(strip);
  auto field = UITextField::create(CGRectMake(10, 0, frame.size.width - 20, frame.size.height));
  field->setPlaceholder(placeholder);
  field->setFont(UIFont::systemFontOfSize(14));
  strip->addSubview(field);
  return field;
}

}  // namespace

struct FeedbackInterfaceBuilder {
  static NibObjects build(const std::shared_ptr<KVCObject>& owner) {
    auto frame = ProfileInterface::build(FeedbackViewController::kTitle);
    auto screen = std::dynamic_pointer_cast<FeedbackViewController>(owner);
    // An owner of another type gets only the bare frame view, with nothing wired.
    if (!screen) return {frame.view};
    auto commit = ProfileInterface::makeBarButton(frame, "提交");
    const CGFloat width = frame.view->bounds().size.width;
    auto& content = frame.content;
    screen->setView(frame.view);
    screen->backBtn_ = frame.back;
    screen->commitBtn_ = commit;
    // The background image reaches 5 points past the text view on every side (10 against 15, 160
    // against 150), so the text appears inside the stretched cell image.
    screen->imageViewBackground_ = UIImageView::create(CGRectMake(10, 10, width - 20, 160));
    content->addSubview(screen->imageViewBackground_);
    screen->feedbackTextView_ = UITextView::create(CGRectMake(15, 15, width - 30, 150));
    screen->feedbackTextView_->setFont(UIFont::systemFontOfSize(15));
    screen->feedbackTextView_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(screen->feedbackTextView_);
    screen->extraView_ = UIView::create(CGRectMake(10, 180, width - 20, 90));
    screen->talletTextField_ =
        makeContactField(screen->extraView_, CGRectMake(0, 0, width - 20, 40), "Tallet号（选填）");
    screen->phoneTextField_ = makeContactField(screen->extraView_, CGRectMake(0, 48, width - 20, 40), "手机号（选填）");
    content->addSubview(screen->extraView_);
    // Shares y 180 with the contact fields; viewDidLoad shows either this button or those fields,
    // depending on login state.
    screen->questionButton_ = UIButton::create(CGRectMake(10, 180, width - 20, 40));
    screen->questionButton_->setTitle("遇到问题？先看看帮助", UIControlStateNormal);
    screen->questionButton_->setTitleColor(ColorStyle::readableGreenColor(), UIControlStateNormal);
    content->addSubview(screen->questionButton_);
    screen->labelTips_ = UILabel::create(CGRectMake(15, 280, width - 30, 60));
    screen->labelTips_->setNumberOfLines(0);
    screen->labelTips_->setFont(UIFont::systemFontOfSize(12));
    screen->labelTips_->setTextColor(UIColor::grayColor());
    screen->labelTips_->setText(kFeedbackTips);
    content->addSubview(screen->labelTips_);

    // The overlay is built here, but it is added to the view only in viewDidAppear or
    // feedbackSuccess.
    auto window = UIView::create(frame.view->bounds());
    window->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    auto panel = UIView::create(CGRectMake(30, 160, width - 60, 150));
    panel->setBackgroundColor(UIColor::whiteColor());
    auto thanks = UILabel::create(CGRectMake(10, 20, width - 80, 60));
    thanks->setNumberOfLines(0);
    thanks->setTextAlignment(NSTextAlignment::Center);
    thanks->setText("反馈成功，感谢您的宝贵意见！");
    panel->addSubview(thanks);
    // Centred in the panel, which is width - 60 wide. On a 375-point screen: (375 - 60 - 100) / 2
    // = 107.5 on each side of the 100-point button.
    screen->successButton_ = UIButton::create(CGRectMake((width - 60 - 100) / 2, 95, 100, 36));
    screen->successButton_->setTitle("确定", UIControlStateNormal);
    screen->successButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    screen->successButton_->setBackgroundColor(ColorStyle::readableGreenColor());
    panel->addSubview(screen->successButton_);
    window->addSubview(panel);
    screen->commitSuccessWindow_ = window;

    // The checker holds the same field objects, so it reads the text that is there at the moment
    // of the tap.
    screen->feedbackVertify_ = std::make_shared<FeedbackVertify>();
    screen->feedbackVertify_->talletTextField = screen->talletTextField_;
    screen->feedbackVertify_->phoneTextField = screen->phoneTextField_;
    screen->inputViewKeyboardAdapter_ = KXInputViewKeyboardAdapter::create();
    // A tap on the form's blank space folds the keyboard.
    frame.view->addGestureRecognizer(screen->inputViewKeyboardAdapter_->backgroundRecognizer());

    screen->feedbackTextView_->setDelegate(screen);
    screen->talletTextField_->setDelegate(screen);
    screen->phoneTextField_->setDelegate(screen);
    addScreenAction(*commit, screen, &FeedbackViewController::toCommit, UIControlEventTouchUpInside);
    addScreenAction(*frame.back, screen, &FeedbackViewController::handleBack, UIControlEventTouchUpInside);
    addScreenAction(*screen->questionButton_, screen, &FeedbackViewController::toHelp, UIControlEventTouchUpInside);
    addScreenAction(*screen->successButton_, screen, &FeedbackViewController::successCallback, UIControlEventTouchUpInside);
    return {frame.view};
  }
};

FeedbackViewController::FeedbackViewController() : BaseViewController(kName) {}

FeedbackViewController::~FeedbackViewController() {
  if (inputViewKeyboardAdapter_) inputViewKeyboardAdapter_->stopAdapter();
  // The request is keyed by the object handed to it: this screen as a KVCObject.
  FeedbackService::getInstance()->stopFeedback(static_cast<const KVCObject*>(this));
}

void FeedbackViewController::registerClass() {
  UINib::registerBuilder(kName, &FeedbackInterfaceBuilder::build);
  ScreenTable::define<FeedbackViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("handleBack:", &FeedbackViewController::handleBack),
                    screenAction("successCallback:", &FeedbackViewController::successCallback),
                    screenAction("toCommit:", &FeedbackViewController::toCommit),
                    screenAction("toHelp:", &FeedbackViewController::toHelp));
}

void FeedbackViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  ButtonBackSetter::getInstance()->setButtonBack(*backBtn_, *this);
  commitBtn_->setExclusiveTouch(true);
  backBtn_->setExclusiveTouch(true);
  imageViewBackground_->setImage(KXImageCompressor::resizableImage(
      UIImage::imageNamed("image_common_cell_background.png"), UIEdgeInsetsMake(30, 100, 30, 100)));
  feedbackTextView_->setTag(kTextTag);
  // Starts with the grey placeholder and its tag 2224.
  resetTextView();
  // Logged-in users get the help button; logged-out users get the contact fields in the same place
  // instead.
  const bool loggedIn = UserCenter::myUserCenter()->isLoggedIn();
  questionButton_->setHidden(!loggedIn);
  extraView_->setHidden(loggedIn);
  // The adapter is given its parent view and every input view before startAdapter; stopRequest and
  // the destructor stop it.
  inputViewKeyboardAdapter_->setParentView(view());
  inputViewKeyboardAdapter_->addInputView(feedbackTextView_);
  inputViewKeyboardAdapter_->addInputView(talletTextField_);
  inputViewKeyboardAdapter_->addInputView(phoneTextField_);
  inputViewKeyboardAdapter_->startAdapter();
}

void FeedbackViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Sized to the view's current bounds before each appearance, so the dimming covers the whole
  // view.
  commitSuccessWindow_->setFrame(view()->bounds());
  labelTips_->setPreferredMaxLayoutWidth(labelTips_->frame().size.width);
}

void FeedbackViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Added once, hidden, on the first appearance; feedbackSuccess also adds it if it is still
  // missing.
  if (!commitSuccessWindow_->superview()) {
    commitSuccessWindow_->setHidden(true);
    view()->addSubview(commitSuccessWindow_);
  }
  appeared_ = true;
}

void FeedbackViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // A screen popped off the stack stops listening and sending.
  if (!navigationController()) stopRequest();
}

// The service stops the request by the same KVCObject pointer that toCommit passed as its key.
void FeedbackViewController::stopRequest() {
  inputViewKeyboardAdapter_->stopAdapter();
  FeedbackService::getInstance()->stopFeedback(static_cast<const KVCObject*>(this));
  // A loading view still showing is dismissed and forgotten here.
  if (loading_) {
    loading_->dismiss();
    loading_ = nullptr;
  }
}

void FeedbackViewController::prepareTextView() {
  feedbackTextView_->setText("");
  feedbackTextView_->setTextColor(UIColor::blackColor());
  feedbackTextView_->setTag(kTextTag);
}

void FeedbackViewController::resetTextView() {
  feedbackTextView_->setText(kPlaceholder);
  feedbackTextView_->setTextColor(UIColor::lightGrayColor());
  feedbackTextView_->setTag(kPlaceholderTag);
}

void FeedbackViewController::textViewDidBeginEditing(UITextView&) {
  // Only the placeholder is cleared; text the user has already typed stays when editing starts
  // again.
  if (feedbackTextView_->tag() == kPlaceholderTag) prepareTextView();
}

void FeedbackViewController::textViewDidEndEditing(UITextView&) {
  // A text view left empty gets the placeholder and its tag back.
  if (feedbackTextView_->text().empty()) resetTextView();
}

// Counts in UTF-16 units, as the range does: the new length is the current length, minus the
// replaced part, plus the new text. With 998 units, replacing 1 unit with 3 gives 1000, which is
// allowed; inserting 3 with nothing replaced gives 1001, which is refused with an alert.
bool FeedbackViewController::textView(UITextView& view, NSRange range, const std::string& text) {
  const std::size_t length = Text::utf16Length(view.text());
  // The replaced length is clamped to what lies after the location, so a range past the end cannot
  // make the subtraction wrap below zero.
  const std::size_t removed = std::min(range.length, length > range.location ? length - range.location : 0);
  if (length - removed + Text::utf16Length(text) <= kMaxLength) return true;
  KXAlertView::initWithTitle("警告", "输入的文字太长了，不要超过" + std::to_string(kMaxLength) + "字", "好吧")->show();
  return false;
}

bool FeedbackViewController::textField(UITextField&, NSRange, const std::string& replacement) {
  // Refuses an input of exactly one space or one line break; a longer paste that contains them
  // passes.
  return replacement != " " && replacement != "\n";
}

void FeedbackViewController::toCommit(UIControl&) {
  // Folds the keyboard before any alert or loading view shows.
  inputViewKeyboardAdapter_->foldKeyboard();
  const std::string text = feedbackTextView_->text();
  // The tag, not the text, tells the placeholder apart from typed text; without this check the
  // placeholder itself could be sent.
  if (feedbackTextView_->tag() != kTextTag || text.empty()) {
    KXAlertView::initWithTitle("警告", "您反馈的内容为空", "知道了")->show();
    return;
  }
  if (!feedbackVertify_->vertifyAll()) return;
  loading_ = KXLoadingView::initWithTitle(kSendingTitle);
  loading_->show();
  // Kept so feedbackSuccess can log the seconds between sending and success.
  submitTime_ = static_cast<std::int64_t>(CommonUtil::getCurrentServerTime());
  // The reply holds the screen weakly, so a reply that arrives after the screen is gone does
  // nothing.
  std::weak_ptr<FeedbackViewController> weak = std::static_pointer_cast<FeedbackViewController>(shared_from_this());
  FeedbackService::getInstance()->startFeedback(
      text, talletTextField_->text(), phoneTextField_->text(), shared_from_this(),
      [weak](const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        if (!self) return;
        if (self->loading_) {
          self->loading_->dismiss();
          self->loading_ = nullptr;
        }
        if (result && result->success()) {
          self->feedbackSuccess();
        } else {
          // A failure with no result or no detail shows an empty toast.
          KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
        }
      });
}

void FeedbackViewController::feedbackSuccess() {
  auto device = UIDevice::currentDevice();
  const std::string label = "Device:" + device->model() + ",System:" + device->systemVersion();
  const auto now = static_cast<std::int64_t>(CommonUtil::getCurrentServerTime());
  // Logs the device model and system version, together with the seconds from send to success.
  KXUMSAgent::getInstance()->logEvent("1701", label, now - submitTime_);
  // The text view returns to the placeholder, so a second send needs new text.
  resetTextView();
  // Starts fully transparent and fades in; it is added to the view here if viewDidAppear has not
  // done so yet.
  commitSuccessWindow_->setAlpha(0);
  commitSuccessWindow_->setHidden(false);
  if (!commitSuccessWindow_->superview()) view()->addSubview(commitSuccessWindow_);
  auto window = commitSuccessWindow_;
  UIView::animateWithDuration(kFadeSeconds, [window] { window->setAlpha(1); });
}

void FeedbackViewController::successCallback(UIControl&) {
  auto window = commitSuccessWindow_;
  std::weak_ptr<FeedbackViewController> weak = std::static_pointer_cast<FeedbackViewController>(shared_from_this());
  UIView::animateWithDuration(
      kFadeSeconds, [window] { window->setAlpha(0); },
      [window, weak](bool) {
        // Hidden after the fade so it no longer takes touches; the screen then pops if it is still
        // in a navigation stack.
        window->setHidden(true);
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
      });
}

void FeedbackViewController::toHelp(UIControl&) {
  KXUMSAgent::getInstance()->logEvent("1702", "1702");
  auto help = ScreenTable::create(HelpViewController::kName);
  // Nothing happens if the help screen cannot be created or this screen has no navigation
  // controller.
  if (auto navigation = navigationController(); navigation && help) navigation->pushViewController(help, true);
}

void FeedbackViewController::handleBack(UIControl&) {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace kelvo
