// The hybrid page runtime's page controller: a web view filling its view,
// the start page (an address, or a web file of the application bundle), the
// page-side bridge and the plug-ins it reaches, the user-agent hook and the
// document events. It is the web view's delegate; subclasses extend the
// delegate calls after the runtime's own handling.
//
// Page side: a script injected at document start into the top frame defines
// `KxBridge.exec(success, failure, service, action, args)`; calls travel by
// postMessage to a relay in a script world of its own (other frames cannot
// reach the native handler), in order. Results sent while a call is handled
// ride back on the answer to its message; later ones reach
// `KxBridge.callback` by evaluation. Held by std::shared_ptr; main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWebViewDelegate.h"

namespace kelvo {

class CDVCommandDelegate;
class CDVPlugin;
class UIWebView;

class CDVViewController : public UIViewController, public UIWebViewDelegate {
 public:
  // The bundle files of the page side and of the plug-in table.
  static constexpr const char* kBridgeScriptFile = "hybrid/KxBridge.js";
  static constexpr const char* kBridgeRelayFile = "hybrid/KxBridgeRelay.js";
  static constexpr const char* kPluginTableFile = "hybrid/HybridPlugins.json";
  // The native handler's names, as the relay script posts to them: calls
  // that take an answer, and calls without callbacks (no answer goes back).
  static constexpr const char* kBridgeHandler = "kxBridge";
  static constexpr const char* kBridgeOneWayHandler = "kxBridgeOneWay";

  explicit CDVViewController(std::string nibName = {});
  // Disposes of the plug-ins.
  ~CDVViewController() override;

  // Made in viewDidLoad.
  const std::shared_ptr<UIWebView>& webView() const { return webView_; }
  const std::string& startPage() const { return startPage_; }
  void setStartPage(std::string startPage) { startPage_ = std::move(startPage); }
  // The start page as a URL: an address as it stands, anything else a file
  // of the application bundle.
  static std::string startPageURL(const std::string& startPage);

  // Makes the web view in viewDidLoad (an interface file may choose a web
  // view subclass); unset: a plain UIWebView.
  using WebViewFactory = std::function<std::shared_ptr<UIWebView>(CGRect frame)>;
  void setWebViewFactory(WebViewFactory factory) { webViewFactory_ = std::move(factory); }

  // The page's user agent; empty keeps the web view's own.
  virtual std::string userAgent() { return {}; }

  const std::shared_ptr<CDVCommandDelegate>& commandDelegate();
  // The plug-in of a service named in the bundle's plug-in table, made at its
  // first use; null for an unknown service or an unregistered class.
  std::shared_ptr<CDVPlugin> getCommandInstance(const std::string& serviceName);

  // Fires document event `name` ("resume", "pause") into the page now.
  void fireDocumentEvent(const std::string& name);

  // Handles one message of the page-side bridge (for the web view's handler
  // and for tests): [callbackId, service, action, args], and a fifth false
  // for a call the page made without callbacks. Answers the results sent to
  // the call's callback while it ran, as the page side takes them back with
  // the message; later ones are evaluated. A call without callbacks is
  // answered "" (no answer), whatever it was sent.
  std::string handleBridgeMessage(const std::string& message, const std::string& topURL);

  void viewDidLoad() override;

  // The runtime's delegate handling; subclasses call these first.
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;
  void webViewDidStartLoad(UIWebView& webView) override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  void webView(UIWebView& webView, const Error& error) override;

 protected:
  // Whether the page whose top document is `topURL` may use the bridge;
  // refused calls get an error. Default: every page.
  virtual bool isBridgeAllowed(const std::string& topURL) { return true; }
  // After the web view is set up and before the start page loads.
  virtual void configureWebView(UIWebView& webView) {}

 private:
  void sendError(const std::string& callbackId, const std::string& text);

  std::shared_ptr<UIWebView> webView_;
  WebViewFactory webViewFactory_;
  std::string startPage_;
  std::shared_ptr<CDVCommandDelegate> commandDelegate_;
  std::map<std::string, std::shared_ptr<CDVPlugin>> plugins_;
};

}  // namespace kelvo
