/*
 * The bank question page, built on the cached web browser. registerClass installs two builders,
 * one per layout; each runs the browser's interface and then adds a "more" button. The constructor
 * picks the layout name from usesCachedPage when the screen is created. pageAddress joins the
 * SYSQA address with the escaped id and type; it feeds both firstPageAddress and the uncached
 * branch of loadFirstWebPage. Input arguments may replace the id and type in viewDidLoad.
 */
#include "photosearch/bank/SubjectDetailViewController.h"

#include "foundation/legacy/DataServiceTool.h"
#include "kit/view/KXAnimatedLoadingView.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWebView.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "web/screen/WapBrowserWebViewController.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

// cached is passed on to the browser's builder. An owner of another class gets empty objects.
NibObjects buildLayout(const std::shared_ptr<KVCObject>& owner, bool cached) {
  auto screen = std::dynamic_pointer_cast<SubjectDetailViewController>(owner);
  if (!screen) return {};
  WapBrowserViewController::buildInterface(*screen, cached);
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  auto more = UIButton::create(CGRectMake(width - 55, 20, 50, 44));
  more->setTitle(std::string("更多"), UIControlStateNormal);
  // White, as the blue title bar's other titles.
  more->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  addScreenAction(*more, screen, &SubjectDetailViewController::clickedButtonMore, UIControlEventTouchUpInside);
  screen->view()->addSubview(more);
  screen->setButtonMore(more);
  return {screen->view()};
}

}  // namespace

// Empty id and type 0 until arguments or properties set them.
SubjectDetailViewController::SubjectDetailViewController() : SubjectDetailViewController({}, 0) {}

SubjectDetailViewController::SubjectDetailViewController(std::string questionId, std::int64_t type)
    : CachedWapBrowserViewControler(WebCacheSysqaPageKey, usesCachedPage() ? kName : kWithoutCacheNibName),
      questionId_(std::move(questionId)),
      type_(type) {}

bool SubjectDetailViewController::usesCachedPage() {
  auto table = MyWebCacheManager::shareManager();
  const auto url = table->pageURLForKey(WebCacheSysqaPageKey);
  // Needs both: the cache on for SYSQA and a non-empty address. A cached key without an address
  // gives the plain layout.
  return table->isPageUsingCache(WebCacheSysqaPageKey) && url && !url->empty();
}

void SubjectDetailViewController::registerClass() {
  UINib::registerBuilder(kName, [](const std::shared_ptr<KVCObject>& owner) { return buildLayout(owner, true); });
  UINib::registerBuilder(kWithoutCacheNibName,
                         [](const std::shared_ptr<KVCObject>& owner) { return buildLayout(owner, false); });
  ScreenTable::define<SubjectDetailViewController, CachedWapBrowserViewControler>(kName)
      .initializer("initWithQuestionId:type:",
                   [](std::string id, std::int64_t type) {
                     return std::make_shared<SubjectDetailViewController>(std::move(id), type);
                   })
      .property("questionId", &SubjectDetailViewController::questionId, &SubjectDetailViewController::setQuestionId)
      .property("type", &SubjectDetailViewController::type, &SubjectDetailViewController::setType);
  nameScreenActions("SubjectDetailViewController",
                    screenAction("clickedButtonMore:", &SubjectDetailViewController::clickedButtonMore));
}

std::string SubjectDetailViewController::pageAddress() const {
  const auto url = MyWebCacheManager::shareManager()->pageURLForKey(WebCacheSysqaPageKey);
  if (!url || url->empty()) return {};
  // The id comes from pages and links: escaped, it cannot add to the query.
  return *url + "?qId=" + DataServiceTool::getParameterEncodedString(questionId_) + "&type=" + std::to_string(type_);
}

void SubjectDetailViewController::viewDidLoad() {
  CachedWapBrowserViewControler::viewDidLoad();
  // The page loads without the browser's progress bar.
  if (webViewController()) webViewController()->setProgressBarEnabled(false);
  const Value& arguments = inputArguments();
  if (!arguments.is_object()) return;
  if (arguments.contains(kQuestionIdArgumentKey) && arguments[kQuestionIdArgumentKey].is_string()) {
    questionId_ = arguments[kQuestionIdArgumentKey].get<std::string>();
  }
  // Only an integer is taken; a string or floating value leaves type_ as it was.
  if (arguments.contains(kQuestionTypeArgumentKey) && arguments[kQuestionTypeArgumentKey].is_number_integer()) {
    type_ = arguments[kQuestionTypeArgumentKey].get<std::int64_t>();
  }
}

void SubjectDetailViewController::loadFirstWebPage() {
  // Checked again at load time. In the cached case the loading is left to the base.
  if (usesCachedPage()) {
    CachedWapBrowserViewControler::loadFirstWebPage();
    return;
  }
  // loadingAss_ is hidden, then the page loads straight from its address.
  if (loadingAss_) loadingAss_->setHidden(true);
  const std::string address = pageAddress();
  // An empty address loads nothing.
  if (webViewController() && !address.empty()) webViewController()->loadURLString(address);
}

void SubjectDetailViewController::clickedButtonMore(UIControl&) {
  // Runs the page's own menu function; does nothing without a web view.
  if (auto web = webView()) web->stringByEvaluatingJavaScriptFromString(kMoreScript);
}

}  // namespace kelvo
