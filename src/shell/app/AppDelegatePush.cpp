// The application delegate's push handler: every remote notification is
// announced first (the activity tips watcher hears it), then the badge is
// lowered by the push's count and the message type picks what opens.
#include <array>
#include <utility>

#include "account/manager/KXVersionManager.h"
#include "analytics/KXUMSAgent.h"
#include "community/model/CommunityArticle.h"
#include "foundation/app/KXDeviceManager.h"
#include "foundation/log/KXLog.h"
#include "kit/modal/KXAlertView.h"
#include "messages/count/MessageManager.h"
#include "photosearch/record/QKOCRMessageManager.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ValueConversion.h"
#include "platform/uikit/UIApplication.h"
#include "shell/activity/ActivityTipsViewController.h"
#include "shell/activity/AppUtility.h"
#include "shell/app/AppDelegate.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenTable.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

constexpr std::int64_t kOCRResultType = 109;
constexpr std::int64_t kCommunityType = -6;
constexpr std::int64_t kDailyType = -5;
constexpr std::int64_t kAwakeType = -4;
constexpr std::int64_t kForcedVersionType = -2;
constexpr const char* kMessageBoxNib = "BaseMessageViewController";

// Gives a pointer into the dictionary for the key, or null when the value is not an object, lacks
// the key or holds null there, so a JSON null counts as absent everywhere below.
const Value* member(const Value& dictionary, const char* key) {
  if (!dictionary.is_object()) return nullptr;
  const auto found = dictionary.find(key);
  return found == dictionary.end() || found->is_null() ? nullptr : &*found;
}

// Empty both when the key is missing and when the value does not convert to text, so callers
// cannot tell the two apart.
std::string textOf(const Value& payload, const char* key) {
  const Value* value = member(payload, key);
  return value ? ValueConversion::textFromValue(*value).value_or("") : std::string();
}

// Reads the alert entry from inside the aps dictionary; the result is empty if either level is
// missing.
std::string alertTextOf(const Value& payload) {
  const Value* aps = member(payload, "aps");
  return aps ? textOf(*aps, "alert") : std::string();
}

// The same id is passed as both the event and its label.
void logEvent(const char* id) { KXUMSAgent::getInstance()->logEvent(id, id); }

}  // namespace

// Linear search over the six pairs. For example, type 4 gives "BestViewController", while type 2
// or any unlisted type gives an empty name, which showMessageBox takes as nothing to open.
std::string AppDelegate::messageBoxClassForType(std::int64_t type) {
  static const std::array<std::pair<std::int64_t, const char*>, 6> kModules = {{
      {1, "ReplyViewController"},
      {3, "SystemMsgViewController"},
      {4, "BestViewController"},
      {5, "DisMsgViewController"},
      {6, "AskHelpViewController"},
      {7, "AdoptViewController"},
  }};
  for (const auto& [module, name] : kModules) {
    if (module == type) return name;
  }
  return {};
}

// Asks the shared application, not the one passed to the push handler.
bool AppDelegate::applicationIsActive() const {
  return UIApplication::sharedApplication()->applicationState() == UIApplicationState::Active;
}

void AppDelegate::applicationDidReceiveRemoteNotification(UIApplication& application, const Value& userInfo) {
  // Posted before anything else, even for payloads without aps, so the watcher hears every push
  // and can change the badge before `old` is read below.
  NotificationCenter::defaultCenter()->post(ActivityTipsViewController::kDidReceiveRemoteNotification, nullptr,
                                            userInfo);
  KXLog("applicationdidReceiveRemoteNotification");
  KXLog("%s", userInfo.dump().c_str());
  // Without aps the push is only announced and logged, and the badge is left untouched.
  if (!member(userInfo, "aps")) return;
  const std::int64_t old = application.applicationIconBadgeNumber();
  application.setScheduledLocalNotifications(application.scheduledLocalNotifications());
  // An interim value: every branch of the switch below overwrites it.
  application.setApplicationIconBadgeNumber(old + 1);
  const std::int64_t type = AppUtility::messageTypeOfPayload(userInfo);
  // Computed from the badge as read before the increment, not from old + 1.
  const std::int64_t lowered = AppUtility::badgeAfterPush(old, AppUtility::badgeNumberOfPayload(userInfo));
  switch (type) {
    case kOCRResultType:
      application.setApplicationIconBadgeNumber(lowered);
      decodeOCRResultNotification(userInfo);
      break;
    case kCommunityType:
      application.setApplicationIconBadgeNumber(lowered);
      decodeCommunityPushNotification(userInfo);
      break;
    case kDailyType:
      logEvent("3207");
      application.setApplicationIconBadgeNumber(lowered);
      decodeDailyPaperNotification(userInfo);
      break;
    case kAwakeType:
      application.setApplicationIconBadgeNumber(lowered);
      decodeAwakeUserNotification(userInfo);
      logEvent("9301");
      break;
    case kForcedVersionType:
      application.setApplicationIconBadgeNumber(lowered);
      KXVersionManager::sharedManager()->checkVersion(true);
      break;
    case ActivityTipsViewController::kActivityMessageType:
      // The watcher lowered the badge while the push was announced.
      application.setApplicationIconBadgeNumber(old);
      break;
    // Every other type, including the message-box types of messageBoxClassForType.
    default:
      application.setApplicationIconBadgeNumber(lowered);
      MessageManager::getInstance()->requestMessageCount();
      // A message box opens only while the app is not active and a tab bar screen is in the stack;
      // while active, the device vibrates instead.
      if (!applicationIsActive() && isMainTabControllerCompleted()) showMessageBox(type);
      if (applicationIsActive()) KXDeviceManager::sharedManager()->makeVibrate();
      break;
  }
}

void AppDelegate::decodeOCRResultNotification(const Value& payload) {
  // In the foreground the records are pulled at once and no screen is pushed.
  if (applicationIsActive()) {
    QKOCRMessageManager::sharedManager()->pullMessageImmediately();
    return;
  }
  const Value* recordId = member(payload, "rID");
  // A missing id, or no tab bar screen in the stack yet, opens nothing.
  if (!recordId || !isMainTabControllerCompleted()) return;
  // Record ids are text wherever the records are kept; a number sent in
  // the payload is the same id.
  const std::string text = ValueConversion::textFromValue(*recordId).value_or("");
  if (text.empty()) return;
  // Creation can fail and give null, and then nothing is pushed.
  if (auto screen = ScreenTable::create("OCRHistoryViewController", "initWithRecordId:", {text})) {
    viewController_->pushViewController(screen, true);
  }
}

void AppDelegate::decodeCommunityPushNotification(const Value& payload) {
  const Value* id = member(payload, "id");
  // Kept on the delegate so that a later tap on the alert reads it. A missing id stores 0, and a
  // second push arriving before the tap replaces it.
  communityMessageID_ = id ? ValueConversion::integerFromValue(*id) : 0;
  if (applicationIsActive()) {
    // The callback holds only a weak reference, so a pending alert does not keep the delegate
    // alive; button index 1 is the second button.
    std::weak_ptr<AppDelegate> weak = sharedFromThisAs<AppDelegate>();
    KXAlertView::initWithTitle("Tindlo", alertTextOf(payload), "离开", "立即阅读", [weak](std::int64_t buttonIndex) {
      auto self = weak.lock();
      if (self && buttonIndex == 1) self->showCommunityDetailController();
    })->show();
  } else if (isMainTabControllerCompleted()) {
    showCommunityDetailController();
  }
}

void AppDelegate::showCommunityDetailController() {
  if (!viewController_) return;
  auto screen = ScreenTable::create("CommunityDetailViewController", ScreenTable::kInitWithNibName,
                                    {std::string("CommunityDetailViewController")});
  if (!screen) return;
  auto article = std::make_shared<CommunityArticle>();
  article->setArticleID(communityMessageID_);
  // The article is set only when the screen class declares an "article" property; otherwise the
  // screen opens without it.
  if (ClassRegistry::propertyKind("CommunityDetailViewController", "article")) {
    ClassRegistry::setObjectForKey(*screen, "article", article);
  }
  viewController_->pushViewController(screen, true);
}

void AppDelegate::decodeDailyPaperNotification(const Value& payload) {
  const Value* id = member(payload, "id");
  dailyMessageDailyID_ = id ? ValueConversion::integerFromValue(*id) : 0;
  // Same flow as the community push: an alert in the foreground, otherwise straight to the detail
  // once the tab bar screen exists.
  if (applicationIsActive()) {
    std::weak_ptr<AppDelegate> weak = sharedFromThisAs<AppDelegate>();
    KXAlertView::initWithTitle("Kelvo日报", alertTextOf(payload), "离开", "立即阅读", [weak](std::int64_t buttonIndex) {
      auto self = weak.lock();
      if (self && buttonIndex == 1) self->showDailyDetailController();
    })->show();
  } else if (isMainTabControllerCompleted()) {
    showDailyDetailController();
  }
}

void AppDelegate::showDailyDetailController() {
  MyWebCacheManager::shareManager()->gotoDailyDetailController(viewController_, dailyMessageDailyID_, false);
  // Cleared after opening, so a later call without a new push passes 0.
  dailyMessageDailyID_ = 0;
}

void AppDelegate::decodeAwakeUserNotification(const Value& payload) {
  // The title comes from aps.alert and the body from "content", with a single button; it shows
  // whether or not the app is active.
  KXAlertView::initWithTitle(alertTextOf(payload), textOf(payload, "content"), "好的")->show();
}

void AppDelegate::showMessageBox(std::int64_t type) {
  const std::string name = messageBoxClassForType(type);
  if (name.empty() || !viewController_) return;
  // An instance already in the stack is popped back to, without animation, instead of being pushed
  // a second time; the first match counting from the root wins.
  for (const auto& screen : viewController_->viewControllers()) {
    if (ScreenTable::isKindOf(*screen, name)) {
      viewController_->popToViewController(screen, false);
      return;
    }
  }
  // Every message-box class is created with the same nib name.
  if (auto screen = ScreenTable::create(name, ScreenTable::kInitWithNibName, {std::string(kMessageBoxNib)})) {
    viewController_->pushViewController(screen, true);
  }
}

}  // namespace kelvo
