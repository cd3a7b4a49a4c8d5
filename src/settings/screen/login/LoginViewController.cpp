#include "settings/screen/login/LoginViewController.h"

#include <utility>

#include "account/manager/LoginRecords.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "settings/screen/form/KeyboardFoldTap.h"
#include "settings/screen/form/LoginForm.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/KXNaviView.h"

namespace kelvo {
namespace {

constexpr const char* kLoginViewControllerName = "LoginViewController";

}  // namespace

struct LoginInterfaceBuilder {
  static NibObjects build(const std::shared_ptr<KVCObject>& owner) {
    auto [view, main] = LoginForm::makeScreenViews();
    const CGFloat width = view->bounds().size.width;
    auto account = LoginForm::makeField(CGRectMake(20, 24, width - 40, 44), "Tallet号/手机号", false);
    account->setReturnKeyType(UIReturnKeyType::Next);
    auto password = LoginForm::makeField(CGRectMake(20, 78, width - 40, 44), "密码", true);
    password->setReturnKeyType(UIReturnKeyType::Go);
    auto login = LoginForm::makeButton(CGRectMake(20, 142, width - 40, 44), "登录");
    auto forget = LoginForm::makeTextButton(CGRectMake(20, 200, 100, 30), "忘记密码");
    auto reg = LoginForm::makeTextButton(CGRectMake(width - 120, 200, 100, 30), "注册账号");
    for (const auto& sub : std::initializer_list<std::shared_ptr<UIView>>{account, password, login, forget, reg}) {
      main->addSubview(sub);
    }
    auto navi = LoginForm::makeNavi(LoginViewController::kTitle);
    if (navi) view->addSubview(navi);
    auto screen = std::dynamic_pointer_cast<LoginViewController>(owner);
    if (!screen) return {view};
    screen->setView(view);
    screen->mainView_ = main;
    screen->textFieldUserID_ = account;
    screen->textFieldPassword_ = password;
    screen->buttonLogin_ = login;
    screen->buttonForgetPassword_ = forget;
    screen->buttonRegister_ = reg;
    screen->naviView_ = navi;
    account->setDelegate(screen);
    password->setDelegate(screen);
    // Named actions, so that analytics rules can watch them.
    addScreenAction(*login, screen, &LoginViewController::actionButtonLogin, UIControlEventTouchUpInside);
    addScreenAction(*forget, screen, &LoginViewController::actionButtonForgetPassword, UIControlEventTouchUpInside);
    addScreenAction(*reg, screen, &LoginViewController::actionButtonRegister, UIControlEventTouchUpInside);
    addScreenAction(*account, screen, &LoginViewController::actionTextFieldDidEndOnExit,
                    UIControlEventEditingDidEndOnExit);
    addScreenAction(*password, screen, &LoginViewController::actionTextFieldDidEndOnExit,
                    UIControlEventEditingDidEndOnExit);
    if (navi) {
      std::weak_ptr<LoginViewController> weak = screen;
      navi->setHander([weak](std::int64_t, UIControl&) {
        if (auto self = weak.lock()) LoginForm::closeFlow(*self);
      });
    }
    return {view};
  }
};

LoginViewController::LoginViewController() : BaseViewController(kLoginViewControllerName) {}

LoginViewController::~LoginViewController() = default;

void LoginViewController::registerClass() {
  UINib::registerBuilder(kLoginViewControllerName, &LoginInterfaceBuilder::build);
  ScreenTable::define<LoginViewController, BaseViewController>(kLoginViewControllerName);
  nameScreenActions(kLoginViewControllerName,
                    screenAction("handleHidenKeyboard:", &LoginViewController::handleHidenKeyboard),
                    screenAction("actionButtonLogin:", &LoginViewController::actionButtonLogin),
                    screenAction("actionButtonForgetPassword:", &LoginViewController::actionButtonForgetPassword),
                    screenAction("actionButtonRegister:", &LoginViewController::actionButtonRegister),
                    screenAction("actionTextFieldDidEndOnExit:", &LoginViewController::actionTextFieldDidEndOnExit));
}

void LoginViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  initializeAccountInfo();
  initializeDisplayInfo();
  keyboardTap_ = KeyboardFoldTap::create({view()}, sharedFromThisAs<LoginViewController>(),
                                         &LoginViewController::handleHidenKeyboard);
}

void LoginViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  keyboardTap_->startObserving();
}

void LoginViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  setSwipingReturnEnabled(false);
  initializeAccountInfo();
  initializeDisplayInfo();
}

void LoginViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  dismissKeyboard();
  keyboardTap_->stopObserving();
}

void LoginViewController::initializeAccountInfo() {
  talletID_ = LoginRecords::account();
  password_ = LoginRecords::digest();
}

void LoginViewController::initializeDisplayInfo() {
  if (talletID_) textFieldUserID_->setText(*talletID_);
  if (password_) textFieldPassword_->setText(LoginForm::kPasswordMarker);
}

void LoginViewController::actionButtonLogin(UIControl&) { requestLogin(); }

void LoginViewController::requestLogin() {
  dismissKeyboard();
  std::weak_ptr<LoginViewController> weak = sharedFromThisAs<LoginViewController>();
  LoginForm::loginFromFields(textFieldUserID_->text(), textFieldPassword_->text(), password_, weak, [weak] {
    if (auto self = weak.lock()) LoginForm::closeFlow(*self);
  });
}

void LoginViewController::actionButtonForgetPassword(UIControl&) {
  LoginForm::pushScreen(*this, "FindPasswordViewController");
}

void LoginViewController::actionButtonRegister(UIControl&) {
  LoginForm::pushScreen(*this, "NormalRegisterViewController");
}

void LoginViewController::actionTextFieldDidEndOnExit(UIControl& sender) {
  if (&sender == textFieldUserID_.get()) {
    textFieldPassword_->becomeFirstResponder();
  } else if (&sender == textFieldPassword_.get()) {
    buttonLogin_->sendActionsForControlEvents(UIControlEventTouchUpInside);
  }
}

void LoginViewController::handleHidenKeyboard() { dismissKeyboard(); }

void LoginViewController::dismissKeyboard() {
  textFieldUserID_->resignFirstResponder();
  textFieldPassword_->resignFirstResponder();
}

bool LoginViewController::textField(UITextField&, NSRange, const std::string& replacement) {
  return !LoginForm::refusesReplacement(replacement, false);
}

}  // namespace kelvo
