#include "settings/screen/recommend/RecommandViewController.h"

#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Value.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIWebView.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "web/screen/WebScreenInterface.h"

namespace kelvo {
namespace {

constexpr const char* kPagePrefix = "activity/wap/recommend_apps/";
constexpr const char* kPageFile = "/index.jsp";

// A setting that could leave the page's folder (or add a query) is not a
// segment.
bool isPlainSegment(const std::string& segment) {
  return !segment.empty() && segment != "." && segment != ".." &&
         segment.find_first_of("/\\?#% ") == std::string::npos;
}

// The interface file: the web screens' title bar with a refresh button, and
// in the page area the web view with the reload view over it.
NibObjects buildRecommandScreen(const std::shared_ptr<KVCObject>& owner) {
  auto screen = std::dynamic_pointer_cast<RecommandViewController>(owner);
  WebScreenInterface ui = WebScreenInterface::withTitleBar(RecommandViewController::kRefreshTitle, false);
  ui.labelTitle->setText(RecommandViewController::kTitle);
  ReloadableWebPage::Views page = ReloadableWebPage::addTo(*ui.pageArea);
  if (screen) {
    screen->setView(ui.view);
    screen->labelTitle = ui.labelTitle;
    screen->recommandWebView = page.webView;
    screen->reloadView = page.reloadView;
    screen->buttonBack = ui.buttonBack;
    screen->buttonRefresh = ui.buttonRight;
    addScreenAction(*ui.buttonBack, screen, &RecommandViewController::onButtonBack, UIControlEventTouchUpInside);
    addScreenAction(*ui.buttonRight, screen, &RecommandViewController::onButtonRefresh, UIControlEventTouchUpInside);
    auto tap = UITapGestureRecognizer::create();
    addScreenAction(*tap, screen, &RecommandViewController::onViewReload);
    page.reloadView->addGestureRecognizer(tap);
  }
  return {ui.view};
}

}  // namespace

RecommandViewController::RecommandViewController() : BaseViewController(kName) {}

// The page forgets itself at the page URL handler as it goes.
RecommandViewController::~RecommandViewController() = default;

void RecommandViewController::registerClass() {
  UINib::registerBuilder(kName, buildRecommandScreen);
  ScreenTable::define<RecommandViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("onButtonBack:", &RecommandViewController::onButtonBack),
                    screenAction("onButtonRefresh:", &RecommandViewController::onButtonRefresh),
                    screenAction("onViewReload:", &RecommandViewController::onViewReload));
}

std::string RecommandViewController::pageAddress() {
  const Value configured = Bundle::mainBundle()->objectForInfoDictionaryKey(kSegmentInfoKey);
  std::string segment = configured.is_string() ? configured.get<std::string>() : std::string();
  if (!isPlainSegment(segment)) segment = kDefaultSegment;
  return ServerConfig::shared()->siteAddress(kPagePrefix + segment + kPageFile);
}

void RecommandViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  initButtonBack();
  const std::string address = pageAddress();
  page_.setCurrentUrl(address);
  progressView = page_.start({recommandWebView, reloadView}, *view(),
                             std::static_pointer_cast<UIWebViewDelegate>(sharedFromThisAs<RecommandViewController>()),
                             address);
}

void RecommandViewController::initButtonBack() {
  if (!buttonBack) return;
  // The setter places the button in its title bar, below the status bar.
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack, *this);
}

void RecommandViewController::setScrollEnabled(bool enabled) { page_.setScrollEnabled(enabled); }

void RecommandViewController::setDecelerationRate(double rate) { page_.setDecelerationRate(rate); }

// ---- Page events ----

bool RecommandViewController::webView(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) {
  return page_.shouldStart(request, selfController());
}

void RecommandViewController::webViewDidStartLoad(UIWebView&) { page_.didStart(); }

void RecommandViewController::webViewDidFinishLoad(UIWebView&) { page_.didFinish(); }

void RecommandViewController::webView(UIWebView& webView, const Error& error) { page_.didFail(webView, error); }

// ---- Actions ----

void RecommandViewController::onButtonRefresh(UIControl&) { reloadWebContent(); }

void RecommandViewController::onViewReload(UIGestureRecognizer&) { reloadWebContent(); }

void RecommandViewController::reloadWebContent() {
  if (recommandWebView) recommandWebView->stopLoading();
  page_.reload();
}

void RecommandViewController::onButtonBack(UIControl&) {
  if (page_.goBack()) return;
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace kelvo
