/*
 * Sets up the web view and its bridge in viewDidLoad and turns each bridge message into a plug-in
 * call. A call's results are gathered into the answer to its message. Plug-ins are made per
 * service at first use, from a bundle table read once, and are attached to the controller and its
 * single command delegate. They are disposed of when the controller is destroyed. Refused pages,
 * unknown services or actions, and thrown exceptions all go back to the call's callback as error
 * results.
 */
#include "platform/sdk/hybrid/CDVViewController.h"

#include <cstdio>
#include <exception>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/sdk/hybrid/CDVCommandDelegate.h"
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"
#include "platform/sdk/hybrid/CDVPlugin.h"
#include "platform/sdk/hybrid/CDVPluginResult.h"
#include "platform/uikit/UIWebView.h"

namespace kelvo {
namespace {

// The path is relative to the bundle root. A missing or unreadable file gives an empty text.
std::string bundleText(const std::string& relative) {
  auto data = Files::read(Bundle::mainBundle()->bundlePath() + "/" + relative);
  return data ? std::string(data->begin(), data->end()) : std::string();
}

// Service name -> plug-in class name, read once from the bundle.
const std::map<std::string, std::string>& pluginTable() {
  // Built on first use and never freed. A file that fails to parse, or is not a JSON object,
  // leaves the table empty; entries whose class is not a string are skipped.
  static const auto* table = [] {
    auto* t = new std::map<std::string, std::string>;
    auto parsed = JsonText::parse(bundleText(CDVViewController::kPluginTableFile));
    if (parsed.ok() && parsed->is_object()) {
      for (const auto& [service, cls] : parsed->items()) {
        if (cls.is_string()) (*t)[service] = cls.get<std::string>();
      }
    }
    return t;
  }();
  return *table;
}

}  // namespace

CDVViewController::CDVViewController(std::string nibName) : UIViewController(std::move(nibName)) {}

CDVViewController::~CDVViewController() {
  // The map is moved out first, so plugins_ is already empty while each dispose runs.
  auto plugins = std::move(plugins_);
  for (auto& [name, plugin] : plugins) plugin->dispose();
}

std::string CDVViewController::startPageURL(const std::string& startPage) {
  if (startPage.find("://") != std::string::npos || startPage.rfind("about:", 0) == 0) return startPage;
  return "file://" + Bundle::mainBundle()->bundlePath() + "/" + startPage;
}

const std::shared_ptr<CDVCommandDelegate>& CDVViewController::commandDelegate() {
  // Made at first use, because shared_from_this needs the controller to be held by a shared_ptr
  // already. The delegate keeps only a weak pointer back.
  if (!commandDelegate_) {
    commandDelegate_ = std::make_shared<CDVCommandDelegate>(
        std::static_pointer_cast<CDVViewController>(shared_from_this()));
  }
  return commandDelegate_;
}

std::shared_ptr<CDVPlugin> CDVViewController::getCommandInstance(const std::string& serviceName) {
  if (auto it = plugins_.find(serviceName); it != plugins_.end()) return it->second;
  const auto& table = pluginTable();
  auto entry = table.find(serviceName);
  if (entry == table.end()) return nullptr;
  // A table entry naming an unregistered class gives null. Nothing is cached in that case, so a
  // later call tries again.
  auto plugin = CDVPlugin::create(entry->second);
  if (!plugin) return nullptr;
  plugin->attach(std::static_pointer_cast<CDVViewController>(shared_from_this()), commandDelegate());
  // Cached before pluginInitialize, so a lookup of the same service during initialization returns
  // this instance rather than making a second one.
  plugins_[serviceName] = plugin;
  plugin->pluginInitialize();
  return plugin;
}

void CDVViewController::fireDocumentEvent(const std::string& name) {
  // The name is JSON-quoted, so any text stays a single string argument.
  commandDelegate()->evalJs("window.KxBridge&&KxBridge.fireDocumentEvent(" + Value(name).dump() + ")");
}

void CDVViewController::sendError(const std::string& callbackId, const std::string& text) {
  commandDelegate()->sendPluginResult(CDVPluginResult::resultWithStatus(CDVCommandStatus::Error, text), callbackId);
}

std::string CDVViewController::handleBridgeMessage(const std::string& message, const std::string& topURL) {
  auto parsed = JsonText::parse(message);
  // A malformed message gets an empty answer, and no result goes to any callback.
  if (!parsed.ok() || !parsed->is_array() || parsed->size() < 3) return {};
  Value& call = *parsed;
  if (!call[0].is_string() || !call[1].is_string() || !call[2].is_string()) return {};
  std::string callbackId = call[0].get<std::string>();
  const std::string service = call[1].get<std::string>();
  const std::string action = call[2].get<std::string>();
  // A call made without callbacks (a fifth false) gets no answer: nothing in
  // the page would take its results.
  const bool answered = call.size() < 5 || !(call[4].is_boolean() && !call[4].get<bool>());
  // Keeps the delegate (and what it gathers) alive through the call.
  const std::shared_ptr<CDVCommandDelegate> delegate = commandDelegate();
  // From here on, results for this call collect in its own gathering; endGathering below resumes
  // any outer call's gathering.
  auto interrupted = delegate->beginGathering(callbackId);
  if (!isBridgeAllowed(topURL)) {
    sendError(callbackId, "this page may not use native services");
  } else if (auto plugin = getCommandInstance(service); !plugin) {
    sendError(callbackId, "unknown service: " + service);
  } else {
    // The arguments move into the command: a page may pass megabytes.
    CDVInvokedUrlCommand command(callbackId, service, action,
                                 call.size() > 3 ? std::move(call[3]) : Value::array());
    // A page's call never takes the run loop down with it.
    try {
      if (!plugin->execute(action, command)) sendError(callbackId, "unknown action: " + service + "." + action);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s.%s: %s\n", service.c_str(), action.c_str(), error.what());
      sendError(callbackId, "native error in " + service + "." + action);
    }
  }
  // The gathering is ended even for a one-way call, so an outer call always resumes.
  std::string answer = delegate->endGathering(std::move(interrupted));
  return answered ? answer : std::string();
}

void CDVViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  const auto& root = view();
  // A factory that returns null falls back to a plain UIWebView.
  webView_ = webViewFactory_ ? webViewFactory_(root->bounds()) : nullptr;
  if (!webView_) webView_ = UIWebView::create(root->bounds());
  webView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  root->addSubview(webView_);
  auto self = std::static_pointer_cast<CDVViewController>(shared_from_this());
  // An aliasing shared_ptr: it shares ownership of the controller while pointing at its delegate
  // base.
  webView_->setDelegate(std::shared_ptr<UIWebViewDelegate>(self, static_cast<UIWebViewDelegate*>(this)));
  if (auto agent = userAgent(); !agent.empty()) webView_->setCustomUserAgent(agent);
  // The handler holds only a weak pointer, so the web view does not keep the controller alive.
  // Once the controller is gone, messages get an empty answer.
  std::weak_ptr<CDVViewController> weak = self;
  webView_->addUserScript(bundleText(kBridgeScriptFile));
  webView_->setScriptMessageHandler(kBridgeHandler, bundleText(kBridgeRelayFile),
                                    [weak](const std::string& message, const std::string& topURL) {
                                      auto controller = weak.lock();
                                      return controller ? controller->handleBridgeMessage(message, topURL)
                                                        : std::string();
                                    },
                                    kBridgeOneWayHandler);
  configureWebView(*webView_);
  if (!startPage_.empty()) webView_->loadRequest(NSURLRequest::requestWithURL(startPageURL(startPage_)));
}

bool CDVViewController::webView(UIWebView&, const NSURLRequest&, UIWebViewNavigationType) { return true; }
void CDVViewController::webViewDidStartLoad(UIWebView&) {}
void CDVViewController::webViewDidFinishLoad(UIWebView&) {}
void CDVViewController::webView(UIWebView&, const Error&) {}

}  // namespace kelvo
