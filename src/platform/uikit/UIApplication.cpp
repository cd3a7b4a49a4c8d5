#include "platform/uikit/UIApplication.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <utility>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {

namespace {

std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The schemes of the applications a phone comes with (browser, store,
// phone, messages, mail).
std::set<std::string> defaultOpenableSchemes() {
  return {"http", "https", "itms", "itms-apps", "itms-services", "tel", "sms", "mailto"};
}

// Every controller reachable from `root`: its children and what it
// presents, depth first.
void collectControllers(const std::shared_ptr<UIViewController>& root, std::unordered_set<UIViewController*>& seen,
                        std::vector<std::shared_ptr<UIViewController>>& out) {
  if (!root || !seen.insert(root.get()).second) return;
  out.push_back(root);
  for (const auto& child : root->childViewControllers()) collectControllers(child, seen, out);
  if (root->parentViewController() == nullptr) collectControllers(root->presentedViewController(), seen, out);
}

}  // namespace

std::shared_ptr<UIApplication> UIApplication::sharedApplication() {
  // Never destroyed, as on the phone the application lives as long as its
  // process: its delegate's window holds the screens, which tell process-wide
  // services as they go, and at exit those may already be gone.
  static const auto* const application = new std::shared_ptr<UIApplication>(new UIApplication());
  return *application;
}

UIApplication::UIApplication() : openableSchemes_(defaultOpenableSchemes()) {}

UIApplication::~UIApplication() = default;

void UIApplication::post(const char* name) { NotificationCenter::defaultCenter()->post(name, this); }

// ---- Launch and life cycle ----

bool UIApplication::launch(const Value& launchOptions) {
  if (launched_) return false;
  launched_ = true;
  // Before anything of this run writes: what a write cut short by a kill
  // left anywhere in the sandbox goes (stores that open later find only
  // their files).
  Files::removeLeftoverTemporaryFilesBelow(Sandbox::root());
  auto keep = sharedApplication();
  state_ = UIApplicationState::Inactive;
  const Value options = launchOptions.is_object() ? launchOptions : Value::object();
  bool answer = true;
  if (auto d = delegate()) answer = d->applicationDidFinishLaunchingWithOptions(*this, options);
  if (options.empty()) {
    post(UIApplicationDidFinishLaunchingNotification);
  } else {
    NotificationCenter::defaultCenter()->post(UIApplicationDidFinishLaunchingNotification, this, options);
  }
  if (!terminated_) simulateBecomeActive();
  return answer;
}

void UIApplication::simulateResignActive() {
  if (state_ != UIApplicationState::Active || terminated_) return;
  if (auto d = delegate()) d->applicationWillResignActive(*this);
  post(UIApplicationWillResignActiveNotification);
  state_ = UIApplicationState::Inactive;
}

void UIApplication::simulateEnterBackground() {
  if (state_ == UIApplicationState::Background || terminated_) return;
  simulateResignActive();
  state_ = UIApplicationState::Background;
  if (auto d = delegate()) d->applicationDidEnterBackground(*this);
  post(UIApplicationDidEnterBackgroundNotification);
  // What was set in this turn must not wait for a turn that may never come,
  // nor what the stores handed to the sandbox's writer.
  UserDefaults::standardUserDefaults()->writeNow();
  Files::waitForLaterWrites();
}

void UIApplication::simulateEnterForeground() {
  if (state_ != UIApplicationState::Background || terminated_) return;
  if (auto d = delegate()) d->applicationWillEnterForeground(*this);
  post(UIApplicationWillEnterForegroundNotification);
  state_ = UIApplicationState::Inactive;
}

void UIApplication::simulateBecomeActive() {
  if (state_ == UIApplicationState::Active || terminated_) return;
  simulateEnterForeground();
  state_ = UIApplicationState::Active;
  if (auto d = delegate()) d->applicationDidBecomeActive(*this);
  post(UIApplicationDidBecomeActiveNotification);
}

void UIApplication::simulateTerminate() {
  if (terminated_) return;
  simulateEnterBackground();
  if (auto d = delegate()) d->applicationWillTerminate(*this);
  post(UIApplicationWillTerminateNotification);
  UserDefaults::standardUserDefaults()->writeNow();
  Files::waitForLaterWrites();
  terminated_ = true;
  if (runningMain_) RunLoop::main().stop();
}

void UIApplication::simulateMemoryWarning() {
  if (terminated_) return;
  if (auto d = delegate()) d->applicationDidReceiveMemoryWarning(*this);
  post(UIApplicationDidReceiveMemoryWarningNotification);
  std::unordered_set<UIViewController*> seen;
  std::vector<std::shared_ptr<UIViewController>> controllers;
  for (const auto& window : windows()) collectControllers(window->rootViewController(), seen, controllers);
  for (const auto& c : controllers) c->didReceiveMemoryWarning();
}

// ---- URLs ----

bool UIApplication::canOpenURL(const std::string& url) const {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  return openableSchemes_.count(lowercase(url.substr(0, colon))) > 0;
}

void UIApplication::setOpenableURLSchemes(std::vector<std::string> schemes) {
  openableSchemes_.clear();
  for (auto& s : schemes) openableSchemes_.insert(lowercase(std::move(s)));
}

void UIApplication::addOpenableURLScheme(const std::string& scheme) { openableSchemes_.insert(lowercase(scheme)); }

bool UIApplication::openURL(const std::string& url) {
  if (!canOpenURL(url)) return false;
  openedURLs_.push_back(url);
  return true;
}

bool UIApplication::simulateOpenURL(const std::string& url, const std::string& sourceApplication,
                                    const Value& annotation) {
  if (!launched_ || terminated_) return false;
  auto keep = sharedApplication();
  simulateEnterForeground();
  bool handled = false;
  if (auto d = delegate()) handled = d->applicationOpenURL(*this, url, sourceApplication, annotation);
  simulateBecomeActive();
  return handled;
}

// ---- Remote notifications ----

void UIApplication::registerForRemoteNotificationTypes(unsigned types) {
  registrations_.push_back({RemoteNotificationRegistration::Kind::Types, types});
  requestedTypes_ = types;
  tokenRequested_ = true;
  answerFromPushService();
}

unsigned UIApplication::enabledRemoteNotificationTypes() const { return registered_ ? requestedTypes_ : 0; }

void UIApplication::registerUserNotificationSettings(const UIUserNotificationSettings& settings) {
  registrations_.push_back({RemoteNotificationRegistration::Kind::UserNotificationSettings, settings.types()});
  settings_ = settings;
  requestedTypes_ = settings.types();
  std::weak_ptr<UIApplication> weak = sharedApplication();
  RunLoop::main().post([weak, settings] {
    auto app = weak.lock();
    if (!app) return;
    if (auto d = app->delegate()) d->applicationDidRegisterUserNotificationSettings(*app, settings);
  });
}

void UIApplication::registerForRemoteNotifications() {
  registrations_.push_back({RemoteNotificationRegistration::Kind::RemoteNotifications, 0});
  tokenRequested_ = true;
  answerFromPushService();
}

void UIApplication::answerFromPushService() {
  if (!pushServiceToken_) return;
  registered_ = true;
  RunLoop::main().post([token = *pushServiceToken_] { sharedApplication()->deliverDeviceToken(token); });
}

bool UIApplication::deliverDeviceToken(const Bytes& token) {
  if (!tokenRequested_) return false;
  registered_ = true;
  deviceToken_ = token;
  if (auto d = delegate()) d->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*this, token);
  return true;
}

bool UIApplication::failRemoteNotificationRegistration(const Error& error) {
  if (!tokenRequested_) return false;
  registered_ = false;
  deviceToken_.reset();
  if (auto d = delegate()) d->applicationDidFailToRegisterForRemoteNotificationsWithError(*this, error);
  return true;
}

bool UIApplication::simulateRemoteNotification(const Value& payload) {
  if (state_ != UIApplicationState::Active || terminated_) return false;
  if (auto d = delegate()) d->applicationDidReceiveRemoteNotification(*this, payload);
  return true;
}

bool UIApplication::simulateOpenRemoteNotification(const Value& payload) {
  if (!launched_ || terminated_) return false;
  auto keep = sharedApplication();
  simulateEnterForeground();
  if (auto d = delegate()) d->applicationDidReceiveRemoteNotification(*this, payload);
  simulateBecomeActive();
  return true;
}

// ---- Windows ----

void UIApplication::addWindow(const std::shared_ptr<UIWindow>& window) {
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](auto& w) { return w.expired(); }),
                 windows_.end());
  window->order_ = nextOrder_++;
  windows_.push_back(window);
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
  std::vector<std::shared_ptr<UIWindow>> alive;
  for (const auto& weak : windows_) {
    if (auto w = weak.lock()) alive.push_back(std::move(w));
  }
  std::stable_sort(alive.begin(), alive.end(), [](const auto& a, const auto& b) {
    if (a->windowLevel() != b->windowLevel()) return a->windowLevel() < b->windowLevel();
    return a->order_ < b->order_;
  });
  return alive;
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
  if (auto key = keyWindow_.lock()) return key;
  // The key window is gone: the one that was key before it takes over, if
  // it is still on screen.
  for (auto it = keyHistory_.rbegin(); it != keyHistory_.rend(); ++it) {
    auto w = it->lock();
    if (w && !w->isHidden()) return w;
  }
  return nullptr;
}

void UIApplication::windowDidBecomeVisible(const std::shared_ptr<UIWindow>& window) {
  window->order_ = nextOrder_++;
}

void UIApplication::makeKey(const std::shared_ptr<UIWindow>& window) {
  auto old = keyWindow();
  if (old == window) return;
  keyWindow_ = window;
  keyHistory_.erase(std::remove_if(keyHistory_.begin(), keyHistory_.end(),
                                   [&](auto& w) { return w.expired() || w.lock() == window; }),
                    keyHistory_.end());
  keyHistory_.push_back(window);
  if (old) old->resignKeyWindow();
  window->becomeKeyWindow();
}

void UIApplication::windowDidBecomeHidden(const std::shared_ptr<UIWindow>& window) {
  if (keyWindow_.lock() != window) return;
  keyWindow_.reset();
  window->resignKeyWindow();
  for (auto it = keyHistory_.rbegin(); it != keyHistory_.rend(); ++it) {
    auto w = it->lock();
    if (w && w != window && !w->isHidden()) {
      keyWindow_ = w;
      w->becomeKeyWindow();
      return;
    }
  }
}

std::shared_ptr<UIResponder> UIApplication::nextResponder() const {
  return std::dynamic_pointer_cast<UIResponder>(delegate());
}

const Value& UIApplication::scheduledLocalNotifications() const {
  static const Value none = Value::array();
  return scheduledLocalNotifications_ ? *scheduledLocalNotifications_ : none;
}

void UIApplication::setScheduledLocalNotifications(const Value& notifications) {
  scheduledLocalNotifications_ = std::make_shared<Value>(notifications.is_array() ? notifications : Value::array());
  ++scheduledLocalNotificationSets_;
}

void UIApplication::resetForTesting() {
  delegate_.reset();
  ownedDelegate_.reset();
  state_ = UIApplicationState::Inactive;
  launched_ = false;
  terminated_ = false;
  openableSchemes_ = defaultOpenableSchemes();
  openedURLs_.clear();
  badgeNumber_ = 0;
  scheduledLocalNotifications_.reset();
  scheduledLocalNotificationSets_ = 0;
  idleTimerDisabled_ = false;
  registrations_.clear();
  settings_.reset();
  requestedTypes_ = 0;
  tokenRequested_ = false;
  registered_ = false;
  deviceToken_.reset();
  pushServiceToken_.reset();
}

// ---- Main ----

int UIApplicationMain(int argc, char** argv, const UIApplication::DelegateFactory& delegateFactory) {
  return UIApplicationMain(argc, argv, delegateFactory, Value::object());
}

int UIApplicationMain(int argc, char** argv, const UIApplication::DelegateFactory& delegateFactory,
                      const Value& launchOptions) {
  (void)argc;
  (void)argv;
  auto app = UIApplication::sharedApplication();
  app->ownedDelegate_ = delegateFactory ? delegateFactory() : nullptr;
  app->setDelegate(app->ownedDelegate_);
  app->runningMain_ = true;
  app->launch(launchOptions);
  if (!app->terminated_) RunLoop::main().run();
  app->runningMain_ = false;
  return 0;
}

}  // namespace kelvo
