/*
 * Shows web search results for stringToSearch_ inside a bundled local search page and lets the
 * user refine the search or ask a question instead. buildInterface creates the views in code and
 * hands them to the screen through setOutlets, wiring the buttons to the screen's actions.
 * viewDidLoad loads the page hidden and parks the ask bar below the screen. The search runs only
 * once webViewDidFinishLoad fires, and reSearch runs it again with the current text. While the
 * results scroll, scrollViewDidScroll measures direction and speed to slide the ask bar in or out,
 * and asks the page for more results once the bottom is reached exactly.
 */
#include "photosearch/search/SearchViewController.h"

#include <cmath>
#include <limits>

#include "account/manager/UserDefaultHandler.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/app/KXDeviceManager.h"
#include "foundation/app/UserAgentProvider.h"
#include "foundation/style/ColorStyle.h"
#include "kit/modal/KXToast.h"
#include "photosearch/search/SearchInputViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ObjectName.h"
#include "platform/uikit/NSURLCache.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIWebView.h"
#include "qa/legacy/QuestionService.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenArguments.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

// The title bar spans y 20 to 64, under the status bar, so results start at 64.
constexpr CGFloat kTitleBottom = 64;
constexpr CGFloat kAskBarHeight = 50;
constexpr const char* kAskScreen = "QuestionViewController";
constexpr const char* kAskContentKey = "key_question_content";

// Always returns the view, but wires the actions and sets the outlets and view only when the owner
// is a SearchViewController; any other owner gets a bare view.
NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat width = bounds.size.width;
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::whiteColor());
  SearchViewController::Outlets outlets;
  // On a screen 667 high, the web view is 667 - 64 = 603 high.
  outlets.searchResultWebView = UIWebView::create(CGRectMake(0, kTitleBottom, width, bounds.size.height - kTitleBottom));
  view->addSubview(outlets.searchResultWebView);
  outlets.viewTitle = UIView::create(CGRectMake(0, 20, width, 44));
  outlets.imageViewTextBackground = UIImageView::create(CGRectMake(10, 7, width - 70, 30));
  outlets.viewTitle->addSubview(outlets.imageViewTextBackground);
  outlets.searchIconImageView = UIImageView::createWithImage(UIImage::imageNamed("image_search_icon"));
  outlets.searchIconImageView->setFrame(CGRectMake(18, 14, 16, 16));
  outlets.viewTitle->addSubview(outlets.searchIconImageView);
  outlets.labelStringToSearch = UILabel::create(CGRectMake(40, 7, width - 110, 30));
  outlets.viewTitle->addSubview(outlets.labelStringToSearch);
  // Shares the frame of the text background, so a tap anywhere on the search field opens the
  // search input.
  auto searchBar = UIButton::create(CGRectMake(10, 7, width - 70, 30));
  searchBar->setAccessibilityLabel(std::string("搜索框"));
  outlets.viewTitle->addSubview(searchBar);
  outlets.cancelOrSearchBtn = UIButton::create(CGRectMake(width - 55, 7, 50, 30));
  outlets.cancelOrSearchBtn->setTitle(std::string("取消"), UIControlStateNormal);
  outlets.cancelOrSearchBtn->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
  outlets.viewTitle->addSubview(outlets.cancelOrSearchBtn);
  view->addSubview(outlets.viewTitle);
  // Built at the top, but viewDidLoad moves it below the screen before it is ever seen.
  outlets.viewMakingQuestion = UIView::create(CGRectMake(0, 0, width, kAskBarHeight));
  outlets.viewMakingQuestion->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
  auto ask = UIButton::create(CGRectMake(0, 0, width, kAskBarHeight));
  ask->setTitle(std::string("找不到答案？直接提问吧"), UIControlStateNormal);
  ask->setTitleColor(ColorStyle::readableGreenColor(), UIControlStateNormal);
  outlets.viewMakingQuestion->addSubview(ask);
  view->addSubview(outlets.viewMakingQuestion);
  if (auto screen = std::dynamic_pointer_cast<SearchViewController>(owner)) {
    addScreenAction(*searchBar, screen, &SearchViewController::clickedButtonSearch, UIControlEventTouchUpInside);
    addScreenAction(*outlets.cancelOrSearchBtn, screen, &SearchViewController::cancelBtnUIAction,
                    UIControlEventTouchUpInside);
    addScreenAction(*ask, screen, &SearchViewController::toMakeQuestion, UIControlEventTouchUpInside);
    outlets.searchResultWebView->setDelegate(screen);
    screen->setOutlets(std::move(outlets));
    screen->setView(view);
  }
  return {view};
}

}  // namespace

SearchViewController::SearchViewController() : LocalSearchPageViewController(kName) {}

// Ends the page log, cancels pending question searches, and blanks the page before the shared URL
// cache is emptied.
SearchViewController::~SearchViewController() {
  KXUMSAgent::getInstance()->logPageEnd(displayClassName(*this));
  QuestionService::getInstance()->cancelSearchQuestions();
  if (searchResultWebView_) {
    searchResultWebView_->stringByEvaluatingJavaScriptFromString(LocalSearchPage::kEmptyPageScript);
  }
  NSURLCache::sharedURLCache()->removeAllCachedResponses();
}

void SearchViewController::registerClass() {
  UINib::registerBuilder(kName, buildInterface);
  ScreenTable::define<SearchViewController, BaseViewController>(kName);
  // The selector-style names map to the same methods wired in buildInterface, so openers that
  // address actions by name reach them.
  nameScreenActions("SearchViewController",
                    screenAction("clickedButtonSearch:", &SearchViewController::clickedButtonSearch),
                    screenAction("cancelBtnUIAction:", &SearchViewController::cancelBtnUIAction),
                    screenAction("toMakeQuestion:", &SearchViewController::toMakeQuestion));
}

void SearchViewController::setOutlets(Outlets outlets) {
  searchResultWebView_ = std::move(outlets.searchResultWebView);
  viewMakingQuestion_ = std::move(outlets.viewMakingQuestion);
  labelStringToSearch_ = std::move(outlets.labelStringToSearch);
  imageViewTextBackground_ = std::move(outlets.imageViewTextBackground);
  searchIconImageView_ = std::move(outlets.searchIconImageView);
  viewTitle_ = std::move(outlets.viewTitle);
  cancelOrSearchBtn_ = std::move(outlets.cancelOrSearchBtn);
}

void SearchViewController::viewDidLoad() {
  LocalSearchPageViewController::viewDidLoad();
  KXUMSAgent::getInstance()->logPageStart(displayClassName(*this));
  // Starts not loading, so reaching the bottom can trigger the first load-more.
  setIsLoading(false);
  searchResultWebView_->scrollView()->setBounces(false);
  searchResultWebView_->setDataDetectorTypes(0);
  loadSearchPage();
  // Stays hidden until search() gets a usable text, so a blank query never shows an empty page.
  searchResultWebView_->setHidden(true);
  searchResultWebView_->scrollView()->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(selfController()));
  const CGFloat screenHeight = UIScreen::mainScreen()->bounds().size.height;
  CGRect bar = viewMakingQuestion_->frame();
  // Parked with its top at the screen bottom and at alpha 0. Autoresizing is off, so the frame
  // stays where it is set.
  bar.origin.y = screenHeight;
  viewMakingQuestion_->setFrame(bar);
  viewMakingQuestion_->setAutoresizingMask(0);
  viewMakingQuestion_->setHidden(false);
  viewMakingQuestion_->setAlpha(0);
  view()->bringSubviewToFront(viewMakingQuestion_);
  // Zero means no earlier sample, so the first scroll event uses kFirstSampleSpeed.
  lastTime_ = 0;
  scrollViewLastScrollerPosition_ = searchResultWebView_->scrollView()->contentOffset();
  searchResultWebView_->scrollView()->setDecelerationRate(kDecelerationRate);
  if (auto image = UIImage::imageNamed("image_search_bar_background")) {
    imageViewTextBackground_->setImage(image->resizableImageWithCapInsets(UIEdgeInsets{10, 10, 10, 10}));
  }
}

void SearchViewController::viewWillAppear(bool animated) {
  LocalSearchPageViewController::viewWillAppear(animated);
  labelStringToSearch_->setText(stringToSearch_);
}

// The search waits for the page load, since it goes through the page's own scripts.
void SearchViewController::webViewDidFinishLoad(UIWebView&) { search(stringToSearch_); }

void SearchViewController::reSearch() { search(stringToSearch_); }

void SearchViewController::search(const std::optional<std::string>& text) {
  // Rejects nullopt, an empty string and exactly one space; two spaces still search.
  if (!text || text->empty() || *text == " ") return;
  searchResultWebView_->setHidden(false);
  searchFromWeb(*text);
}

LocalSearchPage::Parameters SearchViewController::searchParameters(const std::string& text) const {
  LocalSearchPage::Parameters parameters;
  parameters.searchKey = text;
  // Whether the page saves data depends on the image display setting together with Wi-Fi
  // availability.
  parameters.isSaveFlow = LocalSearchPage::isSaveFlow(UserDefaultHandler::getShowImageMode(),
                                                      KXDeviceManager::sharedManager()->isWifiAvailable());
  parameters.searchAgent = UserAgentProvider::getUserAgent();
  return parameters;
}

void SearchViewController::willOpenResult(std::int64_t position) {
  auto agent = KXUMSAgent::getInstance();
  agent->logEvent(kResultEventId, kResultEventId);
  // The result position is narrowed to 32 bits for the search log.
  agent->logSearch(stringToSearch_, static_cast<std::int32_t>(position));
}

void SearchViewController::showPageError(const std::string& message) { KXToast::makeToast(message, 0); }

void SearchViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  // Only the result web view's own scroll view drives the bar.
  if (!searchResultWebView_ || &scrollView != searchResultWebView_->scrollView().get()) return;
  const CGPoint offset = scrollView.contentOffset();
  const CGFloat dy = offset.y - scrollViewLastScrollerPosition_.y;
  const double now = currentDate();
  double speed = kFirstSampleSpeed;
  if (lastTime_ != 0) {
    // Two samples at one instant: no speed can be measured, so none hides
    // the bar.
    const double elapsed = now - lastTime_;
    // Speed is |dy| / elapsed / 1000 * 5. For example, dy 40 over an elapsed 0.05 gives 40 / 0.05
    // / 1000 * 5 = 4, so that step hides the bar because 40 > 4.
    speed = elapsed > 0 ? std::fabs(dy) / elapsed / 1000 * 5 : std::numeric_limits<double>::infinity();
  }
  lastTime_ = now;

  const CGFloat viewHeight = scrollView.frame().size.height;
  const CGFloat contentHeight = scrollView.contentSize().height;
  // Load-more fires only when the bottom is hit exactly. For example, content 2000, view 600 and
  // offset 1400 gives 600 == 2000 - 1400. It also requires content taller than the view and
  // nothing already loading.
  if (contentHeight > viewHeight && viewHeight == contentHeight - offset.y && !isLoading()) {
    loadMoreOnce(LocalSearchPage::kLoadMoreScript);
    // Returns before the bar logic, so this event neither moves the bar nor updates the stored
    // offset.
    return;
  }
  const CGFloat screenHeight = UIScreen::mainScreen()->bounds().size.height;
  // Alpha doubles as the shown flag: a step up larger than kShowAskBarStep reveals a hidden bar,
  // sliding it up from the bottom.
  if (dy < -kShowAskBarStep && viewMakingQuestion_->alpha() <= 0) {
    UIView::animateWithDuration(kAskBarSeconds, [this, screenHeight] {
      viewMakingQuestion_->setAlpha(1);
      CGRect bar = viewMakingQuestion_->frame();
      bar.origin.y = screenHeight - bar.size.height;
      viewMakingQuestion_->setFrame(bar);
    });
  } else if (dy > speed && viewMakingQuestion_->alpha() > 0) {
    UIView::animateWithDuration(kAskBarSeconds, [this, screenHeight] {
      CGRect bar = viewMakingQuestion_->frame();
      bar.origin.y = screenHeight;
      viewMakingQuestion_->setFrame(bar);
      viewMakingQuestion_->setAlpha(0);
    });
  }
  // This offset is the baseline for the next event's dy.
  scrollViewLastScrollerPosition_ = offset;
}

void SearchViewController::clickedButtonSearch(UIControl&) {
  // The new input screen starts with the current text. It then reuses this page, or one like it,
  // just below it to search again.
  auto screen = ScreenTable::create(SearchInputViewController::kName);
  if (auto input = std::dynamic_pointer_cast<SearchInputViewController>(screen)) {
    input->setStringToSearch(stringToSearch_);
  }
  auto navigation = navigationController();
  // Nothing is pushed unless the screen was created and a navigation controller exists.
  if (screen && navigation) navigation->pushViewController(screen, true);
}

void SearchViewController::cancelBtnUIAction(UIControl&) {
  // The tab bar is the root of the stack: back to it, on the tab it shows.
  if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

void SearchViewController::toMakeQuestion(UIControl&) {
  auto screen = ScreenTable::create(kAskScreen);
  if (auto arguments = std::dynamic_pointer_cast<ScreenArguments>(screen)) {
    // The current search text is passed on as the question content, but only if the screen accepts
    // input arguments.
    arguments->setInputArguments(Value{{kAskContentKey, stringToSearch_}});
  }
  auto navigation = navigationController();
  if (screen && navigation) navigation->pushViewController(screen, true);
}

}  // namespace kelvo
