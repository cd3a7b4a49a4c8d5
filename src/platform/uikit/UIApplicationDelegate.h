// What the application tells its delegate. Every method is optional, with
// the platform's default. Held weakly by the application (UIApplicationMain
// keeps the one it made); called on the main thread.
#pragma once

#include <string>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class UIApplication;
class UIUserNotificationSettings;

// Launching, the life-cycle changes, memory warnings, URLs handed in by
// other applications, the remote-notification registration's outcome and
// arriving remote notifications. Each call comes before the notification of
// the same change (see UIApplication).
class UIApplicationDelegate {
 public:
  virtual ~UIApplicationDelegate() = default;

  // application:didFinishLaunchingWithOptions:. `launchOptions` is an
  // object, empty for a plain launch; it holds
  // UIApplicationLaunchOptionsRemoteNotificationKey with the payload when a
  // remote notification launched the application.
  virtual bool applicationDidFinishLaunchingWithOptions(UIApplication& application, const Value& launchOptions) {
    (void)application;
    (void)launchOptions;
    return true;
  }
  virtual void applicationDidBecomeActive(UIApplication& application) { (void)application; }
  virtual void applicationWillResignActive(UIApplication& application) { (void)application; }
  virtual void applicationDidEnterBackground(UIApplication& application) { (void)application; }
  virtual void applicationWillEnterForeground(UIApplication& application) { (void)application; }
  virtual void applicationWillTerminate(UIApplication& application) { (void)application; }
  virtual void applicationDidReceiveMemoryWarning(UIApplication& application) { (void)application; }

  // application:openURL:sourceApplication:annotation:. The default answers
  // with applicationHandleOpenURL, as the platform falls back to the older
  // call when a delegate does not implement this one.
  virtual bool applicationOpenURL(UIApplication& application, const std::string& url,
                                  const std::string& sourceApplication, const Value& annotation) {
    (void)sourceApplication;
    (void)annotation;
    return applicationHandleOpenURL(application, url);
  }
  // application:handleOpenURL:.
  virtual bool applicationHandleOpenURL(UIApplication& application, const std::string& url) {
    (void)application;
    (void)url;
    return false;
  }

  // application:didRegisterUserNotificationSettings:.
  virtual void applicationDidRegisterUserNotificationSettings(UIApplication& application,
                                                              const UIUserNotificationSettings& settings) {
    (void)application;
    (void)settings;
  }
  // application:didRegisterForRemoteNotificationsWithDeviceToken:.
  virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application,
                                                                          const Bytes& deviceToken) {
    (void)application;
    (void)deviceToken;
  }
  // application:didFailToRegisterForRemoteNotificationsWithError:.
  virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication& application,
                                                                          const Error& error) {
    (void)application;
    (void)error;
  }
  // application:didReceiveRemoteNotification:, with the payload.
  virtual void applicationDidReceiveRemoteNotification(UIApplication& application, const Value& userInfo) {
    (void)application;
    (void)userInfo;
  }
};

}  // namespace kelvo
