// A view that shows web pages, on the real web engine (loaded when the first
// web view is made; see WebEngineLoader). Without an engine (no X server,
// no module) it stays blank and every load fails with NSURLErrorUnknown.
//
// Engine events reach the delegate through the main run loop, in arrival
// order, never from inside an engine call. Bundle files load through the
// bundle's scheme but the delegate and request() see their file:// URLs.
// Made with create()/make<UIWebView>(); main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWebViewDelegate.h"

namespace kelvo {

class HttpRequestManager;
class UIScrollView;
class UITouch;
namespace webengine {
class Page;
class ScriptReply;
}

// Bits of dataDetectorTypes.
enum UIDataDetectorTypes : std::uint32_t {
  UIDataDetectorTypeNone = 0,
  UIDataDetectorTypePhoneNumber = 1 << 0,
  UIDataDetectorTypeLink = 1 << 1,
  UIDataDetectorTypeAddress = 1 << 2,
  UIDataDetectorTypeCalendarEvent = 1 << 3,
  UIDataDetectorTypeAll = 0xffffffffu,
};

class UIWebView : public UIView {
 public:
  // A script that gets no answer within this many seconds gives "".
  static constexpr double kEvaluationTimeoutSeconds = 10;

  // Receives each message a page posts to its bridge handler, with the top
  // document's address at the time (file:// for bundle pages), and answers
  // it: the text the page's postMessage promise resolves to ("" for none).
  using MessageHandler = std::function<std::string(const std::string& message, const std::string& topURL)>;

  UIWebView();
  ~UIWebView() override;
  static std::shared_ptr<UIWebView> create(CGRect frame = CGRectZero) { return make<UIWebView>(frame); }

  std::shared_ptr<UIWebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIWebViewDelegate>& delegate) { delegate_ = delegate; }

  // A GET goes to the engine with the request's headers; a request with
  // another method or a body goes through the platform HTTP client (headers
  // and cookies included) and its reply is shown at the request's address.
  // The time-out ends a load that has not finished with -1001. Subclasses
  // may serve a request another way and call this one to load.
  virtual void loadRequest(const NSURLRequest& request);
  // Asks the delegate with the base URL (about:blank when empty).
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  // Runs `script` in the page and answers String() of its value; undefined,
  // null, an exception or no answer within kEvaluationTimeoutSeconds give "".
  // Only engine events are served while waiting: no client code runs.
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

  void goBack();
  bool canGoBack() const;
  void reload();
  // A load in progress fails with -999.
  void stopLoading();
  bool isLoading() const;
  // The request of the page shown or loading.
  const NSURLRequest& request() const { return request_; }

  std::uint32_t dataDetectorTypes() const { return dataDetectorTypes_; }
  void setDataDetectorTypes(std::uint32_t types) { dataDetectorTypes_ = types; }
  // A transparent page background when false.
  void setWebViewOpaque(bool opaque);

  // The page's scroll geometry: its contentSize and contentOffset follow the
  // page; setting the offset (or dragging) scrolls the page; its delegate
  // hears every scroll.
  const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }

  // ---- For the hybrid page runtime ----
  // The user agent of later loads; empty: the "UserAgent" default, else the
  // engine's own.
  void setCustomUserAgent(std::string userAgent);
  // Installs the page-side bridge: `script` runs at document start in the
  // top frame, in a world of its own that holds handler `name`; messages
  // reach `handler` through the run loop, in order, and its answer goes back
  // with the message's own round trip. Messages posted to `oneWayName` (when
  // given) reach the same handler in the same order, and nothing goes back:
  // the page waits for no answer and the engine carries none.
  void setScriptMessageHandler(const std::string& name, const std::string& script, MessageHandler handler,
                               const std::string& oneWayName = {});
  // A script run at document start in the top frame's page world.
  void addUserScript(const std::string& source);
  // Origins whose resources the pages may read across origins.
  void setCorsAllowList(const std::vector<std::string>& origins);
  // Runs `script` in the page without waiting for it.
  void evaluateWithoutResult(const std::string& script);

  // Whether the engine is there.
  bool hasEngine() const { return page_ != nullptr; }

  void initWithFrame(CGRect frame) override;
  void setFrame(CGRect frame) override;
  void setBounds(CGRect bounds) override;
  void drawRect(CGRect rect) override;

  // A finger on the page: a tap (one that stays put) reaches the page as a
  // click at that point, the page's own; a finger that moves drags the
  // scroll view as a person's drag would: its delegate hears
  // scrollViewWillBeginDragging when the finger starts to move, and
  // scrollViewWillEndDragging and scrollViewDidEndDragging when it lifts.
  // Lifted while still moving, the page glides on at the scroll view's
  // deceleration rate. While the scroll view bounces, the page follows the
  // finger vertically past its ends at half the finger's distance; released
  // there, the delegate hears scrollViewWillBeginDecelerating (decelerate
  // true) and the page springs back to its end. With the scroll view's
  // scrolling off, a moving finger does nothing.
  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

 private:
  class Client;
  class PageScrollView;
  friend class Client;
  friend class PageScrollView;

  void ensurePage();
  void sizePage();
  void applyUserAgent();
  void pushCookies(const std::string& url);
  void pullCookies();
  void startTimeout();
  void cancelTimeout();
  void loadThroughClient(const NSURLRequest& request);
  void failLoad(long code, const std::string& message);

  void onNavigation(std::uint64_t id, const std::string& url, UIWebViewNavigationType type);
  void onStarted();
  void onFinished(const std::string& url);
  void onFailed(int code, const std::string& message);
  void onMessage(const std::string& handler, const std::string& message, const std::string& topURL,
                 webengine::ScriptReply* reply);
  void scrollPageTo(CGPoint offset);

  std::weak_ptr<UIWebViewDelegate> delegate_;
  std::unique_ptr<Client> client_;
  std::unique_ptr<webengine::Page> page_;
  std::shared_ptr<HttpRequestManager> http_;
  std::shared_ptr<UIScrollView> scrollView_;
  NSURLRequest request_;
  // The request loadRequest gave, until the engine's decision for it.
  std::optional<NSURLRequest> pendingRequest_;
  std::string customUserAgent_;
  std::map<std::string, MessageHandler> messageHandlers_;
  std::uint32_t dataDetectorTypes_ = UIDataDetectorTypePhoneNumber;
  bool loading_ = false;
  bool timedOut_ = false;
  // A reply fetched by the HTTP client is shown at its address: the engine's
  // navigation and start for it were already told.
  bool showingFetchedReply_ = false;
  // Set while the page's own script moves the scroll view.
  bool followingPage_ = false;
  std::uint64_t loadGeneration_ = 0;
  // The running load's timeout on the main loop (0: none).
  std::uint64_t timeoutJob_ = 0;
  // The finger on the page: where it went down and last was, and when;
  // its speed over its last move (points per second); whether it moved too
  // far to be a tap.
  std::weak_ptr<UITouch> finger_;
  CGPoint fingerDown_{};
  CGPoint fingerLast_{};
  double fingerLastTime_ = 0;
  CGPoint fingerVelocity_{};
  bool fingerMoved_ = false;
};

}  // namespace kelvo
