/*
 * The error-report screen for one bank question. buildInterface lays out the back and submit
 * buttons and a text view over a stretched background image, wires taps to the screen, and hands
 * over outlets and view. viewDidLoad takes the question id from the input arguments and sets the
 * text limit and placeholder. clickedButtonSubmit refuses blank text, shows a loading view and
 * sends the report through SystemQuestionCorrectService. The service's callback dismisses the
 * loading view, toasts the server's detail and pops the screen on code 0. The destructor stops the
 * service's work for this controller.
 */
#include "photosearch/bank/SubjectCorrectViewController.h"

#include <algorithm>

#include "foundation/service/ServiceResultObject.h"
#include "kit/input/PlaceholderTextView.h"
#include "kit/input/UITextViewLimitInput.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/service/SystemQuestionCorrectService.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

// Registered under kName; the returned objects hold only the root view.
NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat width = bounds.size.width;
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::whiteColor());
  SubjectCorrectViewController::Outlets o;
  o.buttonBack = UIButton::create(CGRectMake(0, 20, 60, 44));
  o.buttonBack->setTitle(std::string("返回"), UIControlStateNormal);
  o.buttonBack->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
  o.buttonSubmit = UIButton::create(CGRectMake(width - 60, 20, 60, 44));
  o.buttonSubmit->setTitle(std::string("提交"), UIControlStateNormal);
  o.buttonSubmit->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
  o.imageViewTextViewBackground = UIImageView::create(CGRectMake(10, 74, width - 20, 160));
  o.textView = PlaceholderTextView::create(CGRectMake(15, 79, width - 30, 150));
  // Order of adding is order of drawing, so the text view sits on top of its background image.
  for (const auto& part : std::vector<std::shared_ptr<UIView>>{o.buttonBack, o.buttonSubmit,
                                                               o.imageViewTextViewBackground, o.textView}) {
    view->addSubview(part);
  }
  // With any other owner the view is still built, but with no actions and no outlets.
  if (auto screen = std::dynamic_pointer_cast<SubjectCorrectViewController>(owner)) {
    addScreenAction(*o.buttonBack, screen, &SubjectCorrectViewController::clickedButtonBack,
                    UIControlEventTouchUpInside);
    addScreenAction(*o.buttonSubmit, screen, &SubjectCorrectViewController::clickedButtonSubmit,
                    UIControlEventTouchUpInside);
    auto tap = UITapGestureRecognizer::create();
    addScreenAction(*tap, screen, &SubjectCorrectViewController::tapedBackground);
    view->addGestureRecognizer(tap);
    screen->setOutlets(std::move(o));
    screen->setView(view);
  }
  return {view};
}

}  // namespace

SubjectCorrectViewController::SubjectCorrectViewController() : BaseViewController(kName) {}

std::shared_ptr<SubjectCorrectViewController> SubjectCorrectViewController::initWithSystemQuestionId(
    std::string systemQuestionId) {
  auto screen = std::make_shared<SubjectCorrectViewController>();
  screen->systemQuestionId_ = std::move(systemQuestionId);
  return screen;
}

SubjectCorrectViewController::~SubjectCorrectViewController() {
  // Requests are started with selfController() as their owner, so work still outstanding when the
  // screen goes is stopped here.
  SystemQuestionCorrectService::getInstance()->stopCorrectSystemQuestion(static_cast<UIViewController*>(this));
}

void SubjectCorrectViewController::registerClass() {
  UINib::registerBuilder(kName, buildInterface);
  // Lets the screen be opened by name with "initWithSystemQuestionId:".
  ScreenTable::define<SubjectCorrectViewController, BaseViewController>(kName).initializer(
      "initWithSystemQuestionId:",
      [](std::string id) { return initWithSystemQuestionId(std::move(id)); });
  nameScreenActions("SubjectCorrectViewController",
                    screenAction("clickedButtonBack:", &SubjectCorrectViewController::clickedButtonBack),
                    screenAction("clickedButtonSubmit:", &SubjectCorrectViewController::clickedButtonSubmit),
                    screenAction("tapedBackground:", &SubjectCorrectViewController::tapedBackground));
}

void SubjectCorrectViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  const Value& arguments = inputArguments();
  // The argument replaces the initializer's id only when it is a string; otherwise the earlier id
  // stays.
  if (arguments.is_object() && arguments.contains(kQuestionIdArgumentKey) &&
      arguments[kQuestionIdArgumentKey].is_string()) {
    systemQuestionId_ = arguments[kQuestionIdArgumentKey].get<std::string>();
  }
  if (auto image = UIImage::imageNamed("image_common_cell_background.png")) {
    // Caps of 30 vertically and 100 horizontally keep the image's corners unstretched while it
    // fills the (width − 20) × 160 frame.
    outlets_.imageViewTextViewBackground->setImage(image->resizableImageWithCapInsets(UIEdgeInsets{30, 100, 30, 100}));
  }
  // At most 500 characters.
  setLimit(outlets_.textView, kInputLimit);
  outlets_.textView->setPlaceholder(kPlaceholder);
}

void SubjectCorrectViewController::clickedButtonSubmit(UIControl&) {
  const std::string text = outlets_.textView->text();
  // The stripped copy is used only for the blank test; the text is sent as typed. For example, "
  // \n " is refused, while " a " is sent as " a ". Only spaces and newlines count as blank, so a
  // tab counts as content.
  std::string stripped = text;
  stripped.erase(std::remove_if(stripped.begin(), stripped.end(), [](char c) { return c == ' ' || c == '\n'; }),
                 stripped.end());
  if (stripped.empty()) {
    KXAlertView::initWithTitle(kBlankAlert, "", "确定")->show();
    return;
  }
  loadingView_ = KXLoadingView::initWithTitle(kWaitTitle);
  loadingView_->show();
  // Weak, so a reply that arrives after the screen is gone does nothing.
  std::weak_ptr<SubjectCorrectViewController> weak =
      std::static_pointer_cast<SubjectCorrectViewController>(selfController());
  SystemQuestionCorrectService::getInstance()->startCorrectSystemQuestion(
      selfController(), systemQuestionId_, text, [weak](const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        if (!self) return;
        // exchange clears loadingView_, so the loading view is dismissed once.
        if (auto loading = std::exchange(self->loadingView_, nullptr)) loading->dismiss();
        // Every reply is toasted, success or not; a missing detail toasts an empty string.
        KXToast::makeToast(result->detail.value_or(""), 1);
        // On failure the screen and the text stay, so the report can be sent again.
        if (result->code != 0) return;
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
      });
}

void SubjectCorrectViewController::clickedButtonBack(UIControl&) {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// A tap on the background ends editing, which drops the keyboard.
void SubjectCorrectViewController::tapedBackground() { view()->endEditing(true); }

}  // namespace kelvo
