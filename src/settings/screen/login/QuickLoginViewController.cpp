/*
 * Builds the quick-login screen in code and shows either its set-password panel or its login
 * panel, chosen by UserDefaultHandler's did-reset flag. The interface builder makes both panels
 * with one shared frame, wires fields and buttons to the screen's actions and fills its outlets.
 * viewDidLoad then loads the quick account and stored digest, fills the fields and attaches one
 * panel. viewDidAppear repeats that load, so the screen follows the stored values after a pushed
 * screen returns. Setting a password runs a UserService reset request with this screen as its
 * delegate and a loading view up until success or failure arrives; settingPassword_ marks the
 * request as outstanding for the destructor.
 */
#include "settings/screen/login/QuickLoginViewController.h"

#include <utility>

#include "account/manager/LoginRecords.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/user/UserService.h"
#include "foundation/data/DataDigest.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/InputFormatVerifyUtil.h"
#include "kit/modal/KXLoadingView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "settings/screen/form/KeyboardFoldTap.h"
#include "settings/screen/form/LoginForm.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/KXNaviView.h"

namespace kelvo {
namespace {

// One name keys the builder registration, the screen table entry, the action names and the base
// class, so all four must match.
constexpr const char* kQuickLoginName = "QuickLoginViewController";

}  // namespace

// A friend of the screen, so it can write the private outlets directly.
struct QuickLoginInterfaceBuilder {
  static NibObjects build(const std::shared_ptr<KVCObject>& owner) {
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    const CGFloat width = bounds.size.width;
    // Both panels get this same frame, so swapping one for the other leaves the layout unchanged.
    const CGRect panelFrame = CGRectMake(0, 64, width, bounds.size.height - 64);
    auto view = UIView::create(bounds);
    view->setBackgroundColor(UIColor::colorWithWhite(0.96, 1));

    auto loginPanel = UIView::create(panelFrame);
    auto account = LoginForm::makeField(CGRectMake(20, 24, width - 40, 44), "Tallet号", false);
    account->setReturnKeyType(UIReturnKeyType::Next);
    auto password = LoginForm::makeField(CGRectMake(20, 78, width - 40, 44), "密码", true);
    auto login = LoginForm::makeButton(CGRectMake(20, 142, width - 40, 44), "登录");
    auto forget = LoginForm::makeTextButton(CGRectMake(20, 200, 100, 30), "忘记密码");
    auto reg = LoginForm::makeTextButton(CGRectMake(width - 120, 200, 100, 30), "注册账号");
    for (const auto& sub : std::initializer_list<std::shared_ptr<UIView>>{account, password, login, forget, reg}) {
      loginPanel->addSubview(sub);
    }

    auto setPanel = UIView::create(panelFrame);
    auto hint = LoginForm::makeLabel(CGRectMake(20, 14, width - 40, 20), "为您的快速登录账号设置一个密码", 14);
    hint->setTextColor(UIColor::grayColor());
    auto number = LoginForm::makeLabel(CGRectMake(20, 38, width - 40, 30), "", 17);
    auto newPassword = LoginForm::makeField(CGRectMake(20, 74, width - 40, 44), "新密码（6-16位字母和数字）", true);
    newPassword->setReturnKeyType(UIReturnKeyType::Next);
    auto confirm = LoginForm::makeField(CGRectMake(20, 128, width - 40, 44), "再输入一次", true);
    auto set = LoginForm::makeButton(CGRectMake(20, 192, width - 40, 44), "设置密码");
    for (const auto& sub : std::initializer_list<std::shared_ptr<UIView>>{hint, number, newPassword, confirm, set}) {
      setPanel->addSubview(sub);
    }

    auto navi = LoginForm::makeNavi(QuickLoginViewController::kTitle);
    if (navi) view->addSubview(navi);
    // If the owner is not a QuickLoginViewController, only the bare view comes back, with no
    // outlets filled and no actions wired.
    auto screen = std::dynamic_pointer_cast<QuickLoginViewController>(owner);
    if (!screen) return {view};
    screen->setView(view);
    // The root view itself holds the panels; neither panel is attached here, and
    // initializeContentView later inserts the chosen one.
    screen->panelHolder_ = view;
    screen->viewLogin_ = loginPanel;
    screen->viewSetPassword_ = setPanel;
    screen->textFieldTalletID_ = account;
    screen->textFieldPassword_ = password;
    screen->labelTalletID_ = number;
    screen->textFieldSetPassword_ = newPassword;
    screen->textFieldConfirmPassword_ = confirm;
    screen->buttonLogin_ = login;
    screen->buttonSetPassword_ = set;
    // All four fields share one return-key action, which tells them apart by comparing the
    // sender's address with these outlets.
    for (const auto& field : {account, password, newPassword, confirm}) {
      field->setDelegate(screen);
      addScreenAction(*field, screen, &QuickLoginViewController::actionTextFieldEndOnExit, UIControlEventEditingDidEndOnExit);
    }
    addScreenAction(*login, screen, &QuickLoginViewController::actionButtonLogin, UIControlEventTouchUpInside);
    addScreenAction(*set, screen, &QuickLoginViewController::actionButtonSetPassword, UIControlEventTouchUpInside);
    addScreenAction(*forget, screen, &QuickLoginViewController::actionButtonForgetPassword, UIControlEventTouchUpInside);
    addScreenAction(*reg, screen, &QuickLoginViewController::actionButtonRegister, UIControlEventTouchUpInside);
    if (navi) {
      // The handler captures the screen weakly because the navi belongs to the screen's own view
      // tree; a strong capture would make that tree keep its owner alive.
      std::weak_ptr<QuickLoginViewController> weak = screen;
      navi->setHander([weak](std::int64_t, UIControl&) {
        if (auto self = weak.lock()) LoginForm::closeFlow(*self);
      });
    }
    return {view};
  }
};

QuickLoginViewController::QuickLoginViewController() : BaseViewController(kQuickLoginName) {}

QuickLoginViewController::~QuickLoginViewController() {
  // A late reply must reach no released screen; the service holds its
  // delegate weakly, so only this screen's request is stopped.
  if (settingPassword_) UserService::getInstance()->cancelResetPassword();
}

// Must run before the screen is made from its interface file, since the builder is looked up by
// kQuickLoginName.
void QuickLoginViewController::registerClass() {
  UINib::registerBuilder(kQuickLoginName, &QuickLoginInterfaceBuilder::build);
  ScreenTable::define<QuickLoginViewController, BaseViewController>(kQuickLoginName);
  nameScreenActions(kQuickLoginName, screenAction("handleHidenKeyboard:", &QuickLoginViewController::handleHidenKeyboard),
                    screenAction("actionButtonForgetPassword:", &QuickLoginViewController::actionButtonForgetPassword),
                    screenAction("actionButtonLogin:", &QuickLoginViewController::actionButtonLogin),
                    screenAction("actionButtonRegister:", &QuickLoginViewController::actionButtonRegister),
                    screenAction("actionButtonSetPassword:", &QuickLoginViewController::actionButtonSetPassword),
                    screenAction("actionTextFieldEndOnExit:", &QuickLoginViewController::actionTextFieldEndOnExit));
}

// Order matters: initializeDisplayInfo reads the talletID_ that initializeAccountInfo sets. The
// tap is made last, once both panels exist, so a tap on either panel folds the keyboard.
void QuickLoginViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  initializeAccountInfo();
  initializeDisplayInfo();
  initializeContentView();
  keyboardTap_ = KeyboardFoldTap::create({viewLogin_, viewSetPassword_}, sharedFromThisAs<QuickLoginViewController>(),
                                         &QuickLoginViewController::handleHidenKeyboard);
}

void QuickLoginViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // keyboardTap_ exists only after viewDidLoad, which the lifecycle runs before any appearance.
  keyboardTap_->startObserving();
}

void QuickLoginViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Swipe-back is turned off here on every appearance. The reload that follows picks up any
  // account or password change made on a screen pushed from here.
  setSwipingReturnEnabled(false);
  initializeAccountInfo();
  initializeDisplayInfo();
}

void QuickLoginViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  dismissKeyboard();
  keyboardTap_->stopObserving();
}

void QuickLoginViewController::initializeAccountInfo() {
  // With no quick account the number is empty; password_ stays an empty optional when no digest is
  // stored.
  talletID_ = LoginRecords::quickAccount().value_or("");
  password_ = LoginRecords::quickDigest();
}

void QuickLoginViewController::initializeDisplayInfo() {
  labelTalletID_->setText(talletID_);
  textFieldTalletID_->setText(talletID_);
  // The password field never holds the digest; it shows LoginForm's marker, and the digest travels
  // separately as password_ in actionButtonLogin.
  textFieldPassword_->setText(LoginForm::kPasswordMarker);
}

void QuickLoginViewController::initializeContentView() {
  // For example, when the flag is true the set-password panel is removed and the login panel is
  // shown; when it is false the reverse happens.
  const bool passwordSet = UserDefaultHandler::getDidResetedPw();
  auto show = passwordSet ? viewLogin_ : viewSetPassword_;
  auto hide = passwordSet ? viewSetPassword_ : viewLogin_;
  hide->removeFromSuperview();
  // Inserting only when the panel is detached keeps repeated calls from viewDidAppear from adding
  // it twice. Index 0 places it below the navi added in build.
  if (!show->superview()) panelHolder_->insertSubview(show, 0);
}

std::shared_ptr<UIView> QuickLoginViewController::shownPanel() const {
  // Correct because initializeContentView keeps exactly one of the two panels attached.
  return viewLogin_->superview() ? viewLogin_ : viewSetPassword_;
}

void QuickLoginViewController::actionButtonLogin(UIControl&) {
  dismissKeyboard();
  // The completion holds the screen weakly, so a login that finishes after the screen is released
  // closes nothing.
  std::weak_ptr<QuickLoginViewController> weak = sharedFromThisAs<QuickLoginViewController>();
  LoginForm::loginFromFields(textFieldTalletID_->text(), textFieldPassword_->text(), password_, weak, [weak] {
    if (auto self = weak.lock()) LoginForm::closeFlow(*self);
  });
}

void QuickLoginViewController::actionButtonSetPassword(UIControl&) { requestSetPassword(); }

void QuickLoginViewController::requestSetPassword() {
  dismissKeyboard();
  const std::string newPassword = textFieldSetPassword_->text();
  // The checks run in order: empty, mismatch, then format. An empty entry reports
  // kEmptyNewPassword even when the confirmation is empty too.
  if (newPassword.empty()) return LoginForm::showErrorAlertView(kEmptyNewPassword);
  // The comparison comes before the format, as the user reads the two
  // entries first.
  if (newPassword != textFieldConfirmPassword_->text()) return LoginForm::showErrorAlertView(kDifferentPasswords);
  if (!InputFormatVerifyUtil::isLegalPassword(newPassword)) return LoginForm::showErrorAlertView(kBadPassword);
  auto service = UserService::getInstance();
  // The delegate is set and settingPassword_ raised before the request starts, so the reply
  // reaches this screen and the destructor knows to cancel.
  service->resetPasswordDelegate =
      std::static_pointer_cast<ResetPasswordDelegate>(sharedFromThisAs<QuickLoginViewController>());
  settingPassword_ = true;
  // The stored digest is the old password as it stands: it is hashed already.
  service->startResetPassword(talletID_, password_.value_or(""), DataDigest::md5(std::string_view(newPassword)));
  // The loading view is kept in loadingView_ so that whichever callback arrives can dismiss it.
  loadingView_ = KXLoadingView::initWithTitle("设置中");
  loadingView_->show();
}

void QuickLoginViewController::didResetPasswordSuccess(const std::string& talletId, const std::string& newDigest) {
  settingPassword_ = false;
  // std::exchange empties the member before dismissing, so a later callback finds null and does
  // not dismiss a second time.
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
  UserService::getInstance()->resetPasswordDelegate.reset();
  talletID_ = talletId;
  password_ = newDigest;
  // The new digest is saved so the reload in the next viewDidAppear reads it back rather than the
  // old one.
  LoginRecords::saveQuickPassword(talletId, newDigest);
  initializeDisplayInfo();
  // The panel choice is made again from UserDefaultHandler's flag.
  initializeContentView();
}

// On failure the account and digest stay as they were, and the entered passwords remain in their
// fields for another try.
void QuickLoginViewController::didResetPasswordFail(const UserServiceResult& result, const std::string&) {
  settingPassword_ = false;
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
  UserService::getInstance()->resetPasswordDelegate.reset();
  LoginForm::showResultAlert(result);
}

// Pushes the named screen from this screen; viewDidAppear refreshes the account when it returns.
void QuickLoginViewController::actionButtonForgetPassword(UIControl&) {
  LoginForm::pushScreen(*this, "FindPasswordViewController");
}

void QuickLoginViewController::actionButtonRegister(UIControl&) {
  LoginForm::pushScreen(*this, "NormalRegisterViewController");
}

void QuickLoginViewController::actionTextFieldEndOnExit(UIControl& sender) {
  // Matches the senders listed in the header; the login password and the confirmation field both
  // fall through to folding the keyboard.
  if (&sender == textFieldTalletID_.get()) {
    textFieldPassword_->becomeFirstResponder();
  } else if (&sender == textFieldSetPassword_.get()) {
    textFieldConfirmPassword_->becomeFirstResponder();
  } else {
    dismissKeyboard();
  }
}

void QuickLoginViewController::handleHidenKeyboard() { dismissKeyboard(); }

// Resigns all four fields, including those on the hidden panel, so no field needs to be tracked as
// the active one.
void QuickLoginViewController::dismissKeyboard() {
  for (const auto& field : {textFieldTalletID_, textFieldPassword_, textFieldSetPassword_, textFieldConfirmPassword_}) {
    field->resignFirstResponder();
  }
}

bool QuickLoginViewController::textField(UITextField&, NSRange, const std::string& replacement) {
  // Returning false refuses the edit.
  return !LoginForm::refusesReplacement(replacement, false);
}

}  // namespace kelvo
