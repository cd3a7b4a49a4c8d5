#include "messages/screen/MessageViewController.h"

#include "account/manager/UserDefaultHandler.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "messages/count/MessageManager.h"
#include "messages/screen/BaseMessageViewController.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"
#include "shell/base/login/LoginNavigationController.h"

namespace kelvo {
namespace {

constexpr CGFloat kFirstRowY = 80;
constexpr CGFloat kRowHeight = 48;
constexpr CGFloat kBadgeSize = 24;

NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  std::shared_ptr<UILabel> title;
  auto view = buildTitledView(MessageViewController::kTitle, title);
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  auto screen = std::dynamic_pointer_cast<MessageViewController>(owner);
  MessageViewController::Outlets outlets;
  const auto& entries = MessageViewController::entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CGFloat y = kFirstRowY + kRowHeight * static_cast<CGFloat>(i);
    auto button = UIButton::create(CGRectMake(0, y, width, kRowHeight - 1));
    button->setTitle(std::string(entries[i].text), UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    button->setTag(static_cast<std::int64_t>(i));
    view->addSubview(button);
    auto badge = UILabel::create(CGRectMake(width - 44, y + (kRowHeight - kBadgeSize) / 2, kBadgeSize, kBadgeSize));
    badge->setBackgroundColor(UIColor::redColor());
    badge->setTextColor(UIColor::whiteColor());
    badge->setTextAlignment(NSTextAlignment::Center);
    badge->setHidden(true);
    view->addSubview(badge);
    outlets.buttons[i] = button;
    outlets.badges[i] = badge;
  }
  // Any screen that loads this file gets its view; the outlets only the
  // message centre.
  if (screen) screen->setOutlets(outlets);
  if (auto controller = std::dynamic_pointer_cast<UIViewController>(owner)) controller->setView(view);
  return {view};
}

}  // namespace

const std::array<MessageViewController::Entry, 6>& MessageViewController::entries() {
  static const std::array<Entry, 6> kEntries = {{
      {"回复我的", "ReplyViewController", 1, "1108", true},
      {"采纳", "AdoptViewController", 7, "1115", true},
      {"追问追答", "DisMsgViewController", 5, "1109", true},
      {"社区回复", "CommunityMsgViewController", 8, "1120", true},
      {"系统消息", "SystemMsgViewController", 3, "1112", false},
      {"搜题结果", "OCRMessageViewController", MessageManager::kOCRModuleId, "1123", false},
  }};
  return kEntries;
}

MessageViewController::MessageViewController() : BaseViewController(kName) {}

MessageViewController::~MessageViewController() {
  if (countObserver_) NotificationCenter::defaultCenter()->removeObserver(countObserver_);
}

void MessageViewController::registerClass() {
  UINib::registerBuilder(kName, buildInterface);
  ScreenTable::define<MessageViewController, BaseViewController>(kName);
}

void MessageViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedFromThisAs<MessageViewController>();
  for (const auto& button : outlets_.buttons) {
    if (button) button->addTarget(self, &MessageViewController::entryPressed, UIControlEventTouchUpInside);
  }
  std::weak_ptr<MessageViewController> weak = self;
  countObserver_ = NotificationCenter::defaultCenter()->addObserver(
      MessageManager::kUpdateMessageCountNotification, nullptr, [weak](const Notification&) {
        if (auto screen = weak.lock()) screen->updateMessageCount();
      });
}

void MessageViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Every observer shows the counts held now; fresh ones follow.
  NotificationCenter::defaultCenter()->post(MessageManager::kUpdateMessageCountNotification);
  MessageManager::getInstance()->requestMessageCount();
}

void MessageViewController::updateMessageCount() {
  auto manager = MessageManager::getInstance();
  const auto& all = entries();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!outlets_.badges[i]) continue;
    const auto count = static_cast<std::int64_t>(manager->getModuleMessageCount(all[i].module));
    MessageManager::setMessageTip(nullptr, *outlets_.badges[i], count);
  }
}

std::shared_ptr<UILabel> MessageViewController::badgeLabel(std::size_t index) const {
  return index < outlets_.badges.size() ? outlets_.badges[index] : nullptr;
}

void MessageViewController::entryPressed(UIControl& sender) {
  const auto index = static_cast<std::size_t>(sender.tag());
  if (index < entries().size()) openEntry(entries()[index]);
}

void MessageViewController::openEntry(const Entry& entry) {
  KXUMSAgent::getInstance()->logEvent(entry.event, entry.event);
  pushMessageClass(entry.listClass, entry.needLogin);
}

void MessageViewController::pushMessageClass(const std::string& name, bool needLogin) {
  if (!ScreenTable::isScreen(name)) return;
  if (needLogin && !UserCenter::myUserCenter()->isLoggedIn()) {
    loginMessageClassName_ = name;
    presentLoginNavigation();
    return;
  }
  loginMessageClassName_.reset();
  auto navigation = navigationController();
  if (!navigation) return;
  auto list = ScreenTable::create(name, ScreenTable::kInitWithNibName, {std::string(BaseMessageViewController::kNibName)});
  if (list) navigation->pushViewController(list, true);
}

void MessageViewController::presentLoginNavigation() {
  auto navigation = navigationController();
  if (!navigation) return;
  auto login = LoginNavigationController::initAccordingToLoginRecord();
  login->setLoginNavigationDelegate(sharedFromThisAs<MessageViewController>());
  navigation->presentViewController(login, true, nullptr);
}

void MessageViewController::loginNavigationControllerWillDismiss(LoginNavigationController&) {
  if (!UserCenter::myUserCenter()->isLoggedIn()) return;
  UserDefaultHandler::getInstance()->userViewController_first_create = true;
  if (!loginMessageClassName_ || loginMessageClassName_->empty()) return;
  const std::string name = *loginMessageClassName_;
  loginMessageClassName_.reset();
  auto navigation = navigationController();
  auto list = ScreenTable::create(name, ScreenTable::kInitWithNibName, {std::string(BaseMessageViewController::kNibName)});
  if (navigation && list) navigation->pushViewController(list, true);
}

}  // namespace kelvo
