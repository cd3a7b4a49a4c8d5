#include "messages/screen/MessageViewController.h"

#include "account/manager/UserDefaultHandler.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/style/ColorStyle.h"
#include "messages/count/MessageManager.h"
#include "messages/model/ModuleMessage.h"
#include "messages/screen/BaseMessageViewController.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITabBarController.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "shell/base/titles/ButtonBackSetter.h"

namespace kelvo {
namespace {

constexpr CGFloat kTitleBar = 64;
constexpr CGFloat kLoginHeight = 76;
// Between the login prompt and the entries.
constexpr CGFloat kPromptGap = 12;
constexpr CGFloat kRowHeight = 52;
constexpr CGFloat kBadgeSize = 22;

struct Row {
  const char* text;
  std::int64_t module;
  // The entry's index in entries(); -1 for a badge without an entry.
  int entry;
};

// The panel from top to bottom.
constexpr std::array<Row, 8> kRows = {{
    {"回复我的", kReplyModule, 0},
    {"采纳", kAdoptModule, 1},
    {"最佳答案", kBestAnswerModule, -1},
    {"追问追答", kDiscussModule, 2},
    {"求助", kAskHelpModule, -1},
    {"社区回复", kCommunityModule, 3},
    {"系统消息", kSystemModule, 4},
    {"搜题结果", kPhotoSearchModule, 5},
}};

std::size_t badgeIndex(std::int64_t module) {
  const auto& modules = MessageViewController::badgeModules();
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (modules[i] == module) return i;
  }
  return modules.size();
}

NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat width = bounds.size.width;
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
  auto bar = UIView::create(CGRectMake(0, 0, width, kTitleBar));
  bar->setBackgroundColor(ColorStyle::readableGreenColor());
  view->addSubview(bar);
  auto back = UIButton::create(CGRectMake(5, 27, 60, 30));
  back->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  bar->addSubview(back);
  auto title = UILabel::create(CGRectMake(70, 20, width - 140, 44));
  title->setTextAlignment(NSTextAlignment::Center);
  title->setFont(UIFont::boldSystemFontOfSize(18));
  title->setTextColor(UIColor::whiteColor());
  title->setText(MessageViewController::kTitle);
  bar->addSubview(title);

  MessageViewController::Outlets outlets;
  outlets.buttonBack = back;
  auto scroll = UIScrollView::create(CGRectMake(0, kTitleBar, width, bounds.size.height - kTitleBar));
  view->addSubview(scroll);
  outlets.scrollView = scroll;
  auto content = UIView::create(CGRectMake(0, 0, width, kLoginHeight + kPromptGap + kRowHeight * kRows.size()));
  scroll->addSubview(content);
  outlets.viewContent = content;

  // The login prompt: hidden while somebody is logged in.
  auto login = UIView::create(CGRectMake(0, 0, width, kLoginHeight));
  login->setBackgroundColor(UIColor::colorWithRed(1, 0.98, 0.9, 1));
  auto prompt = UILabel::create(CGRectMake(15, 12, width - 120, 52));
  prompt->setNumberOfLines(2);
  prompt->setFont(UIFont::systemFontOfSize(13));
  prompt->setTextColor(UIColor::colorWithWhite(0.35, 1));
  prompt->setText("登录后才能收到回复、采纳和追问消息");
  login->addSubview(prompt);
  auto loginButton = UIButton::create(CGRectMake(width - 95, 22, 80, 32));
  loginButton->setTitle("立即登录", UIControlStateNormal);
  loginButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  loginButton->setBackgroundColor(ColorStyle::readableGreenColor());
  loginButton->layer()->setCornerRadius(4);
  login->addSubview(loginButton);
  content->addSubview(login);
  outlets.viewLogin = login;
  outlets.buttonLogin = loginButton;

  // The entries, under the prompt; at the top while it is hidden
  // (MessageViewController::layOutEntries).
  auto rows = UIView::create(CGRectMake(0, kLoginHeight + kPromptGap, width, kRowHeight * kRows.size()));
  content->addSubview(rows);
  outlets.viewEntries = rows;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const CGFloat y = kRowHeight * static_cast<CGFloat>(i);
    auto row = UIView::create(CGRectMake(0, y, width, kRowHeight - 1));
    row->setBackgroundColor(UIColor::whiteColor());
    rows->addSubview(row);
    auto text = UILabel::create(CGRectMake(15, 0, width - 80, kRowHeight - 1));
    text->setFont(UIFont::systemFontOfSize(16));
    text->setTextColor(UIColor::colorWithWhite(0.2, 1));
    text->setText(kRows[i].text);
    row->addSubview(text);
    if (kRows[i].entry >= 0) {
      auto button = UIButton::create(row->bounds());
      button->setTag(kRows[i].entry);
      row->addSubview(button);
      outlets.buttons[static_cast<std::size_t>(kRows[i].entry)] = button;
    }
    auto tip = UIView::create(CGRectMake(width - 45, (kRowHeight - kBadgeSize) / 2, kBadgeSize + 8, kBadgeSize));
    tip->setBackgroundColor(UIColor::redColor());
    tip->layer()->setCornerRadius(kBadgeSize / 2);
    tip->setHidden(true);
    row->addSubview(tip);
    auto badge = UILabel::create(tip->bounds());
    badge->setFont(UIFont::systemFontOfSize(12));
    badge->setTextColor(UIColor::whiteColor());
    badge->setTextAlignment(NSTextAlignment::Center);
    tip->addSubview(badge);
    const std::size_t index = badgeIndex(kRows[i].module);
    outlets.tips[index] = tip;
    outlets.badges[index] = badge;
  }
  // Any screen that loads this file gets its view; the outlets only the
  // message centre.
  if (auto screen = std::dynamic_pointer_cast<MessageViewController>(owner)) screen->setOutlets(outlets);
  if (auto controller = std::dynamic_pointer_cast<UIViewController>(owner)) controller->setView(view);
  return {view};
}

}  // namespace

const std::array<MessageViewController::Entry, 6>& MessageViewController::entries() {
  static const std::array<Entry, 6> kEntries = {{
      {"回复我的", "ReplyViewController", kReplyModule, "1108", true},
      {"采纳", "AdoptViewController", kAdoptModule, "1115", true},
      {"追问追答", "DisMsgViewController", kDiscussModule, "1109", true},
      {"社区回复", "CommunityMsgViewController", kCommunityModule, "1120", true},
      {"系统消息", "SystemMsgViewController", kSystemModule, "1112", false},
      {"搜题结果", "OCRMessageViewController", kPhotoSearchModule, "1123", false},
  }};
  return kEntries;
}

const std::array<std::int64_t, 8>& MessageViewController::badgeModules() {
  static const std::array<std::int64_t, 8> kModules = {kReplyModule,   kAskHelpModule, kAdoptModule,
                                                       kBestAnswerModule, kDiscussModule, kSystemModule,
                                                       kCommunityModule,  kPhotoSearchModule};
  return kModules;
}

MessageViewController::MessageViewController() : BaseViewController(kName) {}

MessageViewController::~MessageViewController() {
  if (countObserver_) NotificationCenter::defaultCenter()->removeObserver(countObserver_);
}

void MessageViewController::registerClass() {
  UINib::registerBuilder(kName, buildInterface);
  ScreenTable::define<MessageViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("entryPressed:", &MessageViewController::entryPressed),
                    screenAction("onButtonLogin:", &MessageViewController::onButtonLogin));
}

void MessageViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedFromThisAs<MessageViewController>();
  if (outlets_.buttonBack) {
    ButtonBackSetter::getInstance()->setButtonBack(*outlets_.buttonBack, *this);
    addScreenAction(*outlets_.buttonBack, self, &BaseViewController::pushBackView, UIControlEventTouchUpInside);
  }
  for (const auto& button : outlets_.buttons) {
    if (button) addScreenAction(*button, self, &MessageViewController::entryPressed, UIControlEventTouchUpInside);
  }
  if (outlets_.buttonLogin) {
    addScreenAction(*outlets_.buttonLogin, self, &MessageViewController::onButtonLogin, UIControlEventTouchUpInside);
  }
  std::weak_ptr<MessageViewController> weak = self;
  countObserver_ = NotificationCenter::defaultCenter()->addObserver(
      MessageManager::kUpdateMessageCountNotification, nullptr, [weak](const Notification&) {
        if (auto screen = weak.lock()) screen->updateMessageCount();
      });
  if (outlets_.scrollView && outlets_.viewContent) outlets_.scrollView->setContentSize(outlets_.viewContent->frame().size);
}

void MessageViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (outlets_.viewLogin) outlets_.viewLogin->setHidden(UserCenter::myUserCenter()->isLoggedIn());
  layOutEntries();
  // Every observer shows the counts held now; fresh ones follow.
  NotificationCenter::defaultCenter()->post(MessageManager::kUpdateMessageCountNotification);
  MessageManager::getInstance()->requestMessageCount();
}

void MessageViewController::layOutEntries() {
  if (!outlets_.viewEntries || !outlets_.viewContent) return;
  const bool prompt = outlets_.viewLogin && !outlets_.viewLogin->isHidden();
  CGRect entries = outlets_.viewEntries->frame();
  entries.origin.y = prompt ? CGRectGetMaxY(outlets_.viewLogin->frame()) + kPromptGap : 0;
  outlets_.viewEntries->setFrame(entries);
  CGRect content = outlets_.viewContent->frame();
  content.size.height = CGRectGetMaxY(entries);
  outlets_.viewContent->setFrame(content);
  if (outlets_.scrollView) outlets_.scrollView->setContentSize(content.size);
}

void MessageViewController::updateMessageCount() {
  auto manager = MessageManager::getInstance();
  const auto& modules = badgeModules();
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (!outlets_.badges[i]) continue;
    const auto count = static_cast<std::int64_t>(manager->getModuleMessageCount(modules[i]));
    MessageManager::setMessageTip(outlets_.tips[i].get(), *outlets_.badges[i], count);
  }
}

std::shared_ptr<UILabel> MessageViewController::badgeLabel(std::int64_t module) const {
  const std::size_t index = badgeIndex(module);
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

void MessageViewController::presentLoginNavigation() { presentLogin(navigationController()); }

void MessageViewController::onButtonLogin(UIControl&) {
  auto tabs = tabBarController();
  auto navigation = tabs ? tabs->navigationController() : nullptr;
  // Pushed above the tab bar, the centre shares its navigation controller.
  presentLogin(navigation ? navigation : navigationController());
}

void MessageViewController::presentLogin(const std::shared_ptr<UINavigationController>& navigation) {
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
