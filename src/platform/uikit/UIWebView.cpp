#include "platform/uikit/UIWebView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Clock.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/URLError.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIAlertView.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/WebEngineLoader.h"

namespace kelvo {
namespace {

constexpr const char* kScrollHandler = "kelvoScroll";
// Runs in the own world: reports the document's size and scroll position
// whenever either may have changed.
constexpr const char* kScrollScript = R"JS((function () {
  var handler = window.webkit.messageHandlers.kelvoScroll;
  var last = '';
  function report() {
    var d = document.documentElement;
    if (!d) return;
    var text = JSON.stringify([d.scrollWidth, d.scrollHeight, window.scrollX, window.scrollY]);
    if (text !== last) { last = text; handler.postMessage(text); }
  }
  window.addEventListener('scroll', report, {passive: true});
  window.addEventListener('resize', report);
  window.addEventListener('load', report);
  document.addEventListener('DOMContentLoaded', report);
})();)JS";

constexpr double kSnapshotTimeoutSeconds = 5;
constexpr const char* kUserAgentKey = "UserAgent";

bool isHttp(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

// Receives the engine's calls and posts each to the run loop, holding the
// view weakly: a view gone by then hears nothing.
class UIWebView::Client final : public webengine::PageClient {
 public:
  explicit Client(std::weak_ptr<UIWebView> view) : view_(std::move(view)) {}

  void navigationRequested(std::uint64_t id, const std::string& url, webengine::NavigationType type) override {
    post([id, url, type](UIWebView& v) { v.onNavigation(id, url, static_cast<UIWebViewNavigationType>(type)); });
  }
  void loadStarted(const std::string&) override {
    post([](UIWebView& v) { v.onStarted(); });
  }
  void loadFinished(const std::string& url) override {
    post([url](UIWebView& v) { v.onFinished(url); });
  }
  void loadFailed(const std::string&, int code, const std::string& message) override {
    post([code, message](UIWebView& v) { v.onFailed(code, message); });
  }
  void processCrashed() override {
    post([](UIWebView& v) {
      if (v.loading_ || v.showingFetchedReply_) {
        v.failLoad(URLError::kNetworkConnectionLost, "the web process ended");
      }
    });
  }
  void scriptMessage(const std::string& handler, std::string message, const std::string& topUrl,
                     std::shared_ptr<webengine::ScriptReply> reply) override {
    // The text moves along: a page may post megabytes.
    post([handler, message = std::move(message), topUrl, reply = std::move(reply)](UIWebView& v) {
      v.onMessage(handler, message, topUrl, reply.get());
    });
  }
  void alertShown(const std::string& text) override {
    post([text](UIWebView&) { UIAlertView::create("", text, nullptr, std::string("OK"))->show(); });
  }
  void cookiesChanged() override {
    post([](UIWebView& v) { v.pullCookies(); });
  }

 private:
  template <typename F>
  void post(F f) {
    RunLoop::main().post([view = view_, f = std::move(f)] {
      if (auto v = view.lock()) f(*v);
    });
  }
  std::weak_ptr<UIWebView> view_;
};

// The web view's scroll view: an offset set by anyone but the page scrolls
// the page.
class UIWebView::PageScrollView final : public UIScrollView {
 public:
  void setOwner(std::weak_ptr<UIWebView> owner) { owner_ = std::move(owner); }
  void setBounds(CGRect bounds) override {
    const CGPoint before = this->bounds().origin;
    UIScrollView::setBounds(bounds);
    auto owner = owner_.lock();
    if (owner && !owner->followingPage_ && (before.x != bounds.origin.x || before.y != bounds.origin.y)) {
      owner->scrollPageTo(bounds.origin);
    }
  }

 private:
  std::weak_ptr<UIWebView> owner_;
};

UIWebView::UIWebView() = default;

UIWebView::~UIWebView() {
  cancelTimeout();
  // The page goes before its client.
  page_.reset();
}

void UIWebView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  ensurePage();
}

void UIWebView::ensurePage() {
  if (page_ || client_) return;
  auto self = std::static_pointer_cast<UIWebView>(shared_from_this());
  client_ = std::make_unique<Client>(self);
  if (!scrollView_) {
    auto scroll = UIView::make<PageScrollView>(bounds());
    scroll->setOwner(self);
    // A page glides less far than a list unless its screen asks otherwise.
    scroll->setDecelerationRate(UIScrollViewDecelerationRateFast);
    scrollView_ = scroll;
  }
  webengine::Engine* engine = WebEngineLoader::shared().engine();
  if (!engine) {
    std::fprintf(stderr, "UIWebView: %s\n", WebEngineLoader::shared().lastError().c_str());
    return;
  }
  page_ = engine->createPage(client_.get());
  page_->addMessageHandler(kScrollHandler, false);
  page_->addUserScript(kScrollScript, true);
  page_->setOpaque(isOpaque());
  sizePage();
}

void UIWebView::sizePage() {
  if (!page_) return;
  const CGRect b = bounds();
  page_->setSize(static_cast<int>(std::lround(b.size.width)), static_cast<int>(std::lround(b.size.height)));
}

void UIWebView::setFrame(CGRect frame) {
  UIView::setFrame(frame);
  sizePage();
}

void UIWebView::setBounds(CGRect bounds) {
  UIView::setBounds(bounds);
  sizePage();
}

void UIWebView::setWebViewOpaque(bool opaque) {
  setOpaque(opaque);
  if (page_) page_->setOpaque(opaque);
}

void UIWebView::applyUserAgent() {
  if (!page_) return;
  std::string agent = customUserAgent_;
  if (agent.empty()) agent = UserDefaults::standardUserDefaults()->stringForKey(kUserAgentKey).value_or("");
  if (!agent.empty()) page_->setUserAgent(agent);
}

void UIWebView::setCustomUserAgent(std::string userAgent) {
  customUserAgent_ = std::move(userAgent);
  ensurePage();
  applyUserAgent();
}

void UIWebView::pushCookies(const std::string& url) {
  if (!isHttp(url)) return;
  auto* engine = WebEngineLoader::shared().loadedEngine();
  if (!engine) return;
  std::vector<webengine::Cookie> cookies;
  for (const HTTPCookie& c : CookieStorage::sharedHTTPCookieStorage()->cookiesForURL(url)) {
    webengine::Cookie out;
    out.name = c.name;
    out.value = c.value;
    out.domain = c.domain;
    out.path = c.path;
    out.expires = c.expiresDate ? *c.expiresDate : -1;
    out.secure = c.secure;
    out.httpOnly = c.httpOnly;
    cookies.push_back(std::move(out));
  }
  if (!cookies.empty()) engine->setCookies(cookies);
}

void UIWebView::pullCookies() {
  auto* engine = WebEngineLoader::shared().loadedEngine();
  if (!engine || !page_) return;
  const std::string url = page_->url();
  if (!isHttp(url)) return;
  auto storage = CookieStorage::sharedHTTPCookieStorage();
  for (const webengine::Cookie& c : engine->cookiesForUrl(url)) {
    HTTPCookie cookie;
    cookie.name = c.name;
    cookie.value = c.value;
    cookie.domain = c.domain;
    cookie.path = c.path.empty() ? "/" : c.path;
    if (c.expires >= 0) {
      cookie.expiresDate = c.expires;
      cookie.sessionOnly = false;
    }
    cookie.secure = c.secure;
    cookie.httpOnly = c.httpOnly;
    storage->setCookie(cookie);
  }
}

void UIWebView::loadRequest(const NSURLRequest& request) {
  ensurePage();
  if (!page_) {
    request_ = request;
    auto weak = std::weak_ptr<UIWebView>(std::static_pointer_cast<UIWebView>(shared_from_this()));
    RunLoop::main().post([weak] {
      if (auto v = weak.lock()) v->failLoad(URLError::kUnknown, "no web engine");
    });
    return;
  }
  if (request.HTTPMethod != "GET" || !request.HTTPBody.empty()) {
    loadThroughClient(request);
    return;
  }
  applyUserAgent();
  pushCookies(request.URL);
  pendingRequest_ = request;
  page_->load(WebEngineLoader::engineURL(request.URL), request.allHTTPHeaderFields);
}

void UIWebView::loadThroughClient(const NSURLRequest& request) {
  auto weak = std::weak_ptr<UIWebView>(std::static_pointer_cast<UIWebView>(shared_from_this()));
  // Asked like any navigation, on a later turn.
  RunLoop::main().post([weak, request] {
    auto self = weak.lock();
    if (!self) return;
    if (auto d = self->delegate()) {
      if (!d->webView(*self, request, UIWebViewNavigationType::Other)) return;
    }
    self->request_ = request;
    self->loading_ = true;
    self->timedOut_ = false;
    const std::uint64_t generation = ++self->loadGeneration_;
    if (auto d = self->delegate()) d->webViewDidStartLoad(*self);
    if (!self->http_) self->http_ = HttpRequestManager::create();
    HttpRequestManager::Headers headers = request.allHTTPHeaderFields;
    bool hasAgent = false;
    for (const auto& [name, value] : headers) hasAgent |= (name == "User-Agent" || name == "user-agent");
    if (!hasAgent) {
      std::string agent = self->customUserAgent_;
      if (agent.empty()) agent = UserDefaults::standardUserDefaults()->stringForKey(kUserAgentKey).value_or("");
      if (!agent.empty()) headers.emplace_back("User-Agent", agent);
    }
    auto transfer =
        self->http_->request(request.HTTPMethod, request.URL, request.HTTPBody, headers, request.timeoutInterval);
    transfer->setCompletion([weak, generation](const std::shared_ptr<HttpTransfer>& t) {
      auto v = weak.lock();
      if (!v || v->loadGeneration_ != generation || !v->page_) return;
      const Bytes& body = t->body();
      std::string mime = t->response().mimeType();
      if (mime.empty()) mime = "text/html";
      v->showingFetchedReply_ = true;
      v->page_->loadData(std::string(body.begin(), body.end()), mime, "",
                         WebEngineLoader::engineURL(v->request_.URL));
    });
    transfer->setFailure([weak, generation](const std::shared_ptr<HttpTransfer>&, const Error& error) {
      auto v = weak.lock();
      if (!v || v->loadGeneration_ != generation) return;
      v->failLoad(error.code, error.description);
    });
  });
}

void UIWebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  ensurePage();
  if (!page_) return;
  applyUserAgent();
  NSURLRequest request = NSURLRequest::requestWithURL(baseURL.empty() ? "about:blank" : baseURL);
  pendingRequest_ = request;
  page_->loadHtml(html, WebEngineLoader::engineURL(baseURL));
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  if (!page_) return "";
  return page_->evaluate(script, kEvaluationTimeoutSeconds);
}

void UIWebView::evaluateWithoutResult(const std::string& script) {
  if (page_) page_->run(script);
}

namespace {
// A finger that moves no farther than this is a tap.
constexpr CGFloat kTapSlopPoints = 10;
}  // namespace

void UIWebView::touchesBegan(const UITouchSet& touches, UIEvent*) {
  if (touches.empty() || !finger_.expired()) return;
  finger_ = touches.front();
  fingerDown_ = fingerLast_ = touches.front()->locationInView(self());
  fingerLastTime_ = touches.front()->timestamp();
  fingerVelocity_ = CGPointZero;
  fingerMoved_ = false;
}

void UIWebView::touchesMoved(const UITouchSet& touches, UIEvent*) {
  auto finger = finger_.lock();
  if (!finger || std::find(touches.begin(), touches.end(), finger) == touches.end()) return;
  const CGPoint at = finger->locationInView(self());
  if (!fingerMoved_ && std::hypot(at.x - fingerDown_.x, at.y - fingerDown_.y) > kTapSlopPoints) {
    fingerMoved_ = true;
    if (scrollView_ && scrollView_->isScrollEnabled()) scrollView_->beginFollowedDrag();
  }
  if (fingerMoved_ && scrollView_ && scrollView_->isScrollEnabled()) {
    // The page follows the finger, within its content; past its ends only
    // vertically, at half the finger's distance, while it bounces.
    const CGSize content = scrollView_->contentSize();
    const CGSize size = bounds().size;
    const double bottom = std::max(0.0, content.height - size.height);
    CGPoint offset = scrollView_->contentOffset();
    offset.x = std::clamp(offset.x - (at.x - fingerLast_.x), 0.0, std::max(0.0, content.width - size.width));
    const double dy = at.y - fingerLast_.y;
    if (scrollView_->bounces()) {
      const bool past = offset.y < 0 || offset.y > bottom;
      offset.y -= past ? dy / 2 : dy;
    } else {
      offset.y = std::clamp(offset.y - dy, 0.0, bottom);
    }
    scrollView_->setContentOffset(offset);
  }
  const double now = finger->timestamp();
  if (now > fingerLastTime_) {
    fingerVelocity_ = {(at.x - fingerLast_.x) / (now - fingerLastTime_), (at.y - fingerLast_.y) / (now - fingerLastTime_)};
  }
  fingerLast_ = at;
  fingerLastTime_ = now;
}

void UIWebView::touchesEnded(const UITouchSet& touches, UIEvent*) {
  auto finger = finger_.lock();
  if (!finger || std::find(touches.begin(), touches.end(), finger) == touches.end()) return;
  finger_.reset();
  const CGPoint at = finger->locationInView(self());
  if (!fingerMoved_ && page_) page_->click(at.x, at.y);
  // The content moves against the finger.
  if (fingerMoved_ && scrollView_) scrollView_->endFollowedDrag({-fingerVelocity_.x, -fingerVelocity_.y});
}

void UIWebView::touchesCancelled(const UITouchSet& touches, UIEvent*) {
  auto finger = finger_.lock();
  if (!finger || std::find(touches.begin(), touches.end(), finger) == touches.end()) return;
  finger_.reset();
  if (fingerMoved_ && scrollView_) scrollView_->endFollowedDrag(CGPointZero);
}

void UIWebView::goBack() {
  if (page_) page_->goBack();
}

bool UIWebView::canGoBack() const { return page_ && page_->canGoBack(); }

void UIWebView::reload() {
  if (page_) page_->reload();
}

void UIWebView::stopLoading() {
  if (!page_) return;
  if (loading_ && http_ && !showingFetchedReply_) {
    // A reply still coming through the HTTP client.
    http_->cancelAll();
    ++loadGeneration_;
    failLoad(URLError::kCancelled, "cancelled");
    return;
  }
  page_->stop();
}

bool UIWebView::isLoading() const { return loading_ || (page_ && page_->isLoading()); }

void UIWebView::setScriptMessageHandler(const std::string& name, const std::string& script, MessageHandler handler,
                                        const std::string& oneWayName) {
  ensurePage();
  if (!oneWayName.empty()) messageHandlers_[oneWayName] = handler;
  messageHandlers_[name] = std::move(handler);
  if (!page_) return;
  page_->addMessageHandler(name, true);
  if (!oneWayName.empty()) page_->addMessageHandler(oneWayName, false);
  page_->addUserScript(script, true);
}

void UIWebView::addUserScript(const std::string& source) {
  ensurePage();
  if (page_) page_->addUserScript(source, false);
}

void UIWebView::setCorsAllowList(const std::vector<std::string>& origins) {
  ensurePage();
  if (page_) page_->setCorsAllowList(origins);
}

void UIWebView::startTimeout() {
  cancelTimeout();
  const double seconds = request_.timeoutInterval;
  if (!(seconds > 0)) return;
  auto weak = std::weak_ptr<UIWebView>(std::static_pointer_cast<UIWebView>(shared_from_this()));
  const std::uint64_t generation = loadGeneration_;
  timeoutJob_ = RunLoop::main().schedule(systemClock().now() + seconds, true, [weak, generation] {
    auto v = weak.lock();
    if (v) v->timeoutJob_ = 0;
    if (!v || v->loadGeneration_ != generation || !v->loading_ || !v->page_) return;
    v->timedOut_ = true;
    v->page_->stop();
  });
}

// A load that ended (or a view that went) leaves no timer waiting on the
// main loop for the rest of the minute.
void UIWebView::cancelTimeout() {
  if (timeoutJob_ == 0) return;
  RunLoop::main().cancel(timeoutJob_);
  timeoutJob_ = 0;
}

void UIWebView::onNavigation(std::uint64_t id, const std::string& url, UIWebViewNavigationType type) {
  if (!page_) return;
  if (showingFetchedReply_) {
    // The reply of a request already asked about and started.
    page_->answerNavigation(id, true);
    return;
  }
  NSURLRequest request;
  const std::string clientUrl = WebEngineLoader::clientURL(url);
  if (pendingRequest_ && (pendingRequest_->URL == clientUrl || pendingRequest_->URL == url ||
                          WebEngineLoader::engineURL(pendingRequest_->URL) == url)) {
    request = *pendingRequest_;
  } else {
    request = NSURLRequest::requestWithURL(clientUrl);
  }
  pendingRequest_.reset();
  auto self = std::static_pointer_cast<UIWebView>(shared_from_this());
  bool allow = true;
  if (auto d = delegate()) allow = d->webView(*self, request, type);
  if (!page_) return;
  page_->answerNavigation(id, allow);
  if (allow) request_ = std::move(request);
}

void UIWebView::onStarted() {
  if (showingFetchedReply_) return;
  loading_ = true;
  timedOut_ = false;
  ++loadGeneration_;
  startTimeout();
  if (auto d = delegate()) d->webViewDidStartLoad(*this);
}

void UIWebView::onFinished(const std::string& url) {
  cancelTimeout();
  loading_ = false;
  showingFetchedReply_ = false;
  ++loadGeneration_;
  pullCookies();
  if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void UIWebView::onFailed(int code, const std::string& message) {
  showingFetchedReply_ = false;
  if (timedOut_ && code == URLError::kCancelled) code = URLError::kTimedOut;
  failLoad(code, message);
}

void UIWebView::failLoad(long code, const std::string& message) {
  cancelTimeout();
  loading_ = false;
  timedOut_ = false;
  showingFetchedReply_ = false;
  ++loadGeneration_;
  if (auto d = delegate()) d->webView(*this, Error{URLError::kDomain, code, message});
}

void UIWebView::onMessage(const std::string& handler, const std::string& message, const std::string& topURL,
                          webengine::ScriptReply* reply) {
  if (handler == kScrollHandler) {
    auto parsed = JsonText::parse(message);
    if (!parsed.ok() || !parsed->is_array() || parsed->size() != 4 || !scrollView_) return;
    const auto& a = *parsed;
    followingPage_ = true;
    scrollView_->setContentSize({a[0].get<double>(), a[1].get<double>()});
    // While a finger drags the page, and while the page glides or springs
    // back after it, the scroll view leads: the page, which cannot scroll
    // past its ends and reports a moment late, would stop the glide or pull
    // a bounce back early.
    if (!scrollView_->isDragging() && !scrollView_->isDecelerating()) {
      scrollView_->setContentOffset({a[2].get<double>(), a[3].get<double>()});
    }
    followingPage_ = false;
    return;
  }
  auto it = messageHandlers_.find(handler);
  if (it == messageHandlers_.end() || !it->second) return;
  auto keep = it->second;  // the handler may replace itself
  const std::string answer = keep(message, WebEngineLoader::clientURL(topURL));
  if (reply && !answer.empty()) reply->send(answer);
}

void UIWebView::scrollPageTo(CGPoint offset) {
  if (!page_) return;
  char script[96];
  std::snprintf(script, sizeof script, "window.scrollTo(%.3f,%.3f)", offset.x, offset.y);
  page_->run(script);
}

void UIWebView::drawRect(CGRect rect) {
  (void)rect;
  auto context = UIGraphicsGetCurrentContext();
  if (!page_ || !context) return;
  int width = 0, height = 0;
  auto rgba = page_->snapshot(width, height, kSnapshotTimeoutSeconds);
  if (rgba.empty() || width <= 0 || height <= 0) return;
  auto image = CGImage::create(static_cast<std::size_t>(width), static_cast<std::size_t>(height), std::move(rgba));
  const CGRect b = bounds();
  context->drawImage(CGRect{{0, 0}, b.size}, image);
}

}  // namespace kelvo
