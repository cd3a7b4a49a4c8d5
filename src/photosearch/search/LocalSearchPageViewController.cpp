#include "photosearch/search/LocalSearchPageViewController.h"

#include <charconv>

#include "foundation/log/KXLog.h"
#include "kit/image/ImagePreView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWebView.h"
#include "qa/model/UserQuestion.h"
#include "shell/base/ScreenTable.h"
#include "web/hybrid/TrustedWebOrigins.h"

namespace kelvo {
namespace {

// from_chars stops at the first non-digit and leaves 0 when nothing parses or the value overflows:
// "12x" gives 12, while "", "x", "+3" and "%33" give 0.
std::int64_t integerOf(const std::string& text) {
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

LocalSearchPageViewController::LocalSearchPageViewController(std::string nibName)
    : BaseViewController(std::move(nibName)) {}

LocalSearchPageViewController::~LocalSearchPageViewController() = default;

void LocalSearchPageViewController::loadSearchPage() {
  const auto& webView = pageWebView();
  if (!webView) return;
  TrustedWebOrigins::prepareWebView(*webView);
  const auto bundle = Bundle::mainBundle();
  const std::string path = bundle->pathForResource(LocalSearchPage::kBundleName, LocalSearchPage::kBundleType);
  auto html = Files::readText(path);
  if (!html.ok()) {
    KXLog("search page missing: %s", path.c_str());
    return;
  }
  // The base is the bundle folder with a trailing slash, so relative paths in the page resolve to
  // files beside it.
  webView->loadHTMLString(html.value(), "file://" + bundle->bundlePath() + "/");
}

void LocalSearchPageViewController::searchFromWeb(const std::string& text) {
  // With no web view the search is dropped silently.
  if (const auto& webView = pageWebView()) {
    webView->stringByEvaluatingJavaScriptFromString(LocalSearchPage::searchScript(searchParameters(text)));
  }
}

void LocalSearchPageViewController::loadMoreOnce(const char* script) {
  // A call while a load-more runs does nothing. The flag is set even when there is no web view,
  // and only "loadmoreFinish" or setIsLoading clears it again.
  if (isLoading_) return;
  isLoading_ = true;
  if (const auto& webView = pageWebView()) webView->stringByEvaluatingJavaScriptFromString(script);
}

bool LocalSearchPageViewController::webView(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) {
  // Any address that does not start with the link scheme loads normally and resets accessProtocol_
  // to 0.
  auto items = LocalSearchPage::linkItems(request.URL);
  if (!items) {
    accessProtocol_ = 0;
    return true;
  }
  accessProtocol_ = 1;
  handleLink(*items);
  // Returning false keeps the link itself from being loaded into the page.
  return false;
}

void LocalSearchPageViewController::handleLink(const std::vector<std::string>& items) {
  // linkItems always returns at least one item, so front() exists.
  const std::string& command = items.front();
  // The lambda gives nullopt both past the end and on broken escapes, so callers treat a missing
  // item and an unreadable one alike.
  auto item = [&](std::size_t i) -> std::optional<std::string> {
    if (i >= items.size()) return std::nullopt;
    return LocalSearchPage::decodeItem(items[i]);
  };
  if (command == "loadmoreFinish") {
    isLoading_ = false;
  } else if (command == "error") {
    if (items.size() < 2) return;
    // The message goes through decodeMessage so that a plus stays a plus; a message with broken
    // escapes shows nothing.
    if (auto message = LocalSearchPage::decodeMessage(items[1])) showPageError(*message);
  } else if (command == "downLoadImg") {
    auto address = item(1);
    if (!address) return;
    auto viewer = ImagePreView::imagePreViewWithImageURL(*address, selfController(), nullptr);
    if (viewer) viewer->showRealImage();
  } else if (command == "forwardSys" || command == "forwardUser") {
    auto id = item(1);
    // A missing or empty id ends the link without opening anything or calling willOpenResult.
    if (!id || id->empty()) return;
    willOpenResult(items.size() > 2 ? integerOf(items[2]) : 0);
    std::shared_ptr<UIViewController> screen;
    if (command == "forwardSys") {
      screen = ScreenTable::create(kBankPageScreen, kBankPageInitializer, {*id, std::int64_t{0}});
    } else {
      auto question = std::make_shared<UserQuestion>();
      question->questionId = *id;
      screen = questionScreen(question);
    }
    auto navigation = navigationController();
    // willOpenResult has already run by here, even when no screen or navigation controller is
    // found and nothing is pushed.
    if (screen && navigation) navigation->pushViewController(screen, true);
  }
}

std::shared_ptr<UIViewController> LocalSearchPageViewController::questionScreen(
    const std::shared_ptr<UserQuestion>& question) {
  // The question is the only initializer argument; subclasses override this to pass more.
  return ScreenTable::create(kQuestionScreen, kQuestionInitializer, {std::static_pointer_cast<KVCObject>(question)});
}

}  // namespace kelvo
