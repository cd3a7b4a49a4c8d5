/*
 * Shows the local search page in a web view, with an ask button below it, for the question the
 * screen holds. After the page loads it searches with the question's text, and reaching the bottom
 * asks for more results. The ask button sends the question through the propose service, then opens
 * the new question's answer screen above the tab-bar screen.
 */
#include "photosearch/search/ExtraSearchViewController.h"

#include "foundation/app/UserAgentProvider.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/style/ColorStyle.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWebView.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/ProposeQuestionService.h"
#include "qa/subject/Subject.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

constexpr CGFloat kAskButtonHeight = 50;

NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat width = bounds.size.width;
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::whiteColor());
  // The web view fills the space between the 64-point top and the 50-point button pinned to the
  // bottom; on a 667-point screen it is 553 tall.
  auto web = UIWebView::create(CGRectMake(0, 64, width, bounds.size.height - 64 - kAskButtonHeight));
  view->addSubview(web);
  auto ask = UIButton::create(CGRectMake(0, bounds.size.height - kAskButtonHeight, width, kAskButtonHeight));
  ask->setTitle(std::string("没有我要的，继续提问"), UIControlStateNormal);
  ask->setTitleColor(ColorStyle::readableGreenColor(), UIControlStateNormal);
  view->addSubview(ask);
  // The button action, the web delegate and the outlets are wired only when the owner is this
  // screen type.
  if (auto screen = std::dynamic_pointer_cast<ExtraSearchViewController>(owner)) {
    addScreenAction(*ask, screen, &ExtraSearchViewController::onButtonAsk, UIControlEventTouchUpInside);
    web->setDelegate(screen);
    screen->setOutlets(web, ask);
    screen->setView(view);
  }
  return {view};
}

}  // namespace

ExtraSearchViewController::ExtraSearchViewController() : LocalSearchPageViewController(kName) {}

ExtraSearchViewController::~ExtraSearchViewController() {
  // Asks the propose service to stop the simple-question request for this screen.
  ProposeQuestionService::getInstance()->stopProposeSimpleQuestion(static_cast<UIViewController*>(this));
}

void ExtraSearchViewController::registerClass() {
  UINib::registerBuilder(kName, buildInterface);
  ScreenTable::define<ExtraSearchViewController, BaseViewController>(kName);
  nameScreenActions("ExtraSearchViewController", screenAction("onButtonAsk:", &ExtraSearchViewController::onButtonAsk));
}

void ExtraSearchViewController::viewDidLoad() {
  LocalSearchPageViewController::viewDidLoad();
  setIsLoading(false);
  contentWeb_->scrollView()->setBounces(false);
  // Setting this to 0 turns off every data detector, so numbers and addresses in the page are not
  // turned into links.
  contentWeb_->setDataDetectorTypes(0);
  loadSearchPage();
  contentWeb_->scrollView()->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(selfController()));
}

void ExtraSearchViewController::webViewDidFinishLoad(UIWebView&) {
  // Without a question, content or text, the search runs with an empty string.
  const auto& content = userQuestion_ ? userQuestion_->content : nullptr;
  searchFromWeb(content && content->text ? *content->text : std::string());
}

bool ExtraSearchViewController::webView(UIWebView& webView, const NSURLRequest& request,
                                        UIWebViewNavigationType navigationType) {
  KXLog("url: %s", request.URL.c_str());
  return LocalSearchPageViewController::webView(webView, request, navigationType);
}

LocalSearchPage::Parameters ExtraSearchViewController::searchParameters(const std::string& text) const {
  LocalSearchPage::Parameters parameters;
  parameters.searchKey = text;
  parameters.isSaveFlow = 0;
  parameters.searchAgent = UserAgentProvider::getUserAgent();
  // Grade and course are sent only when the question has a subject; the other fields are the same
  // for every search from this screen.
  if (userQuestion_ && userQuestion_->subject) {
    parameters.searchGradeId = userQuestion_->subject->gradeId;
    parameters.searchSubjectId = userQuestion_->subject->courseId;
  }
  parameters.searchFrom = 1;
  return parameters;
}

void ExtraSearchViewController::showPageError(const std::string& message) {
  KXAlertView::initWithTitle("提示", message, "确定")->show();
}

void ExtraSearchViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  if (!contentWeb_ || &scrollView != contentWeb_->scrollView().get()) return;
  // Because of the exact equality, more results are loaded only when the offset lands precisely at
  // the bottom: with a content height of 2000 and a frame 600 tall, only an offset of 1400
  // triggers the load.
  if (scrollView.contentSize().height == scrollView.contentOffset().y + scrollView.frame().size.height) {
    loadMoreOnce(LocalSearchPage::kSimilarLoadMoreScript);
  }
}

std::shared_ptr<UIViewController> ExtraSearchViewController::questionScreen(
    const std::shared_ptr<UserQuestion>& question) {
  // The question screen opened from a result gets both the question and this screen's ask-other
  // button.
  return ScreenTable::create(kQuestionScreen, kQuestionAskOtherInitializer,
                             {std::static_pointer_cast<KVCObject>(question),
                              std::static_pointer_cast<KVCObject>(buttonAskOther_)});
}

void ExtraSearchViewController::onButtonAsk(UIControl&) {
  // Without a question nothing is proposed and no loading view appears.
  if (!userQuestion_) return;
  loadingView_ = KXLoadingView::initWithTitle(KXLoadingView::kDefaultTitle);
  loadingView_->show();
  std::weak_ptr<ExtraSearchViewController> weak =
      std::static_pointer_cast<ExtraSearchViewController>(selfController());
  ProposeQuestionService::getInstance()->startProposeSimpleQuestion(
      userQuestion_, selfController(),
      [weak](const std::shared_ptr<UserQuestion>& question, const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        // The callback holds the screen weakly and stops here once the screen is gone.
        if (!self) return;
        // The loading view is taken out before it is dismissed, so it is dismissed at most once.
        if (auto loading = std::exchange(self->loadingView_, nullptr)) loading->dismiss();
        // Code 0 opens the answer screen at once. Code 1 first shows the detail in an alert and
        // opens the answer screen when the alert is tapped. Any other code shows the detail as a
        // toast.
        if (result->code == 0) {
          self->toAnswerViewController(question);
        } else if (result->code == 1) {
          KXAlertView::initWithTitle(result->detail.value_or(""), "", "我知道了", [weak, question](std::int64_t) {
            if (auto again = weak.lock()) again->toAnswerViewController(question);
          })->show();
        } else {
          KXToast::makeToast(result->detail.value_or(""), 0);
        }
      });
}

void ExtraSearchViewController::toAnswerViewController(const std::shared_ptr<UserQuestion>& question) {
  // The answer screen is made as a new question; if it cannot be made or there is no navigation
  // controller, nothing happens.
  auto screen = ScreenTable::create(kQuestionScreen, "initWithQuestion:newQuestion:",
                                    {std::static_pointer_cast<KVCObject>(question), true});
  auto navigation = navigationController();
  if (!screen || !navigation) return;
  // The stack is cut back to the first tab-bar screen without animation, then the answer screen is
  // pushed with animation; when the stack has no tab-bar screen, the push goes on top of the
  // current stack.
  for (const auto& controller : navigation->viewControllers()) {
    if (ScreenTable::isKindOf(*controller, kTabBarScreen)) {
      navigation->popToViewController(controller, false);
      break;
    }
  }
  navigation->pushViewController(screen, true);
}

}  // namespace kelvo
