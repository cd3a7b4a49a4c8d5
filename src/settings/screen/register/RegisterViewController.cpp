#include "settings/screen/register/RegisterViewController.h"

#include <utility>

#include "account/manager/LoginRecords.h"
#include "account/user/UserService.h"
#include "foundation/data/DataDigest.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/InputFormatVerifyUtil.h"
#include "kit/modal/KXLoadingView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "settings/screen/agreement/UserAgreementSetting.h"
#include "settings/screen/agreement/UserAgreementViewController.h"
#include "settings/screen/form/KeyboardFoldTap.h"
#include "settings/screen/form/LoginForm.h"
#include "settings/screen/register/RegisterInputRules.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/KXNaviView.h"

namespace kelvo {
namespace {

constexpr SMSCodeButton::Skin kRegisterCodeSkin{"button_register_phone_captcha_disable",
                                                "button_register_phone_captcha"};
// The older form's agreement title is blue: a deeper shade than its pale
// 0xB5D2EF, which fades into the form's light background.
UIColor olderAgreementBlue() { return UIColor::colorWithRed(0x2E / 255.0, 0x64 / 255.0, 0x9E / 255.0, 1); }

std::string completeText(const std::string& talletId) {
  std::string text = RegisterViewController::kCompleteFormat;
  text.replace(text.find("%@"), 2, talletId);
  return text;
}

}  // namespace

struct RegisterInterfaceBuilder {
  static NibObjects build(const std::shared_ptr<KVCObject>& owner) {
    auto [view, content] = LoginForm::makeScreenViews();
    const CGRect bounds = view->bounds();
    const CGFloat width = bounds.size.width;
    auto fields = PhoneCodeForm::build(*content, width, "手机号", "密码（6-16位字母和数字）", kRegisterCodeSkin);
    auto commit = LoginForm::makeButton(CGRectMake(20, 196, width - 40, 44), "注册");
    auto agreement = LoginForm::makeLabel(CGRectMake(20, 256, width - 40, 36), "", 12);
    content->addSubview(commit);
    content->addSubview(agreement);

    auto completed = UIView::create(bounds);
    completed->setBackgroundColor(LoginForm::background());
    auto complete = LoginForm::makeLabel(CGRectMake(16, 100, width - 32, 80), "", 14);
    complete->setNumberOfLines(0);
    complete->setTextAlignment(NSTextAlignment::Center);
    completed->addSubview(complete);
    auto login = LoginForm::makeButton(CGRectMake(20, 196, width - 40, 44), "立即登录");
    completed->addSubview(login);

    auto screen = std::dynamic_pointer_cast<RegisterViewController>(owner);
    std::weak_ptr<RegisterViewController> weak = screen;
    for (const auto& parent : {view, completed}) {
      if (auto navi = LoginForm::makeNavi(RegisterViewController::kTitle)) {
        navi->setHander([weak](std::int64_t, UIControl&) {
          if (auto self = weak.lock()) self->pushBackView();
        });
        parent->addSubview(navi);
      }
    }
    if (!screen) return {view};
    screen->setView(view);
    screen->contentView_ = content;
    screen->form_.setFields(fields);
    screen->buttonCommit_ = commit;
    screen->labelUserAgreement_ = agreement;
    screen->viewCompleted_ = completed;
    screen->labelComplete_ = complete;
    screen->buttonCompleted_ = login;
    PhoneCodeForm::connect(fields, screen);
    addScreenAction(*commit, screen, &RegisterViewController::actionButtonCommitTouchUpInside, UIControlEventTouchUpInside);
    addScreenAction(*login, screen, &RegisterViewController::actionButtonCompleted, UIControlEventTouchUpInside);
    auto agreementTap = UITapGestureRecognizer::create();
    addScreenAction(*agreementTap, screen, &RegisterViewController::handleTapUserAgreement);
    agreement->setUserInteractionEnabled(true);
    agreement->addGestureRecognizer(agreementTap);
    return {view};
  }
};

RegisterViewController::RegisterViewController() : BaseViewController(kName), form_(kRegisterCodeSkin) {}

RegisterViewController::~RegisterViewController() {
  // The services hold their delegates weakly; only this screen's requests
  // are stopped (the form stops its own).
  if (registering_) UserService::getInstance()->cancelRegisterUser();
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
}

void RegisterViewController::registerClass() {
  UINib::registerBuilder(kName, &RegisterInterfaceBuilder::build);
  ScreenTable::define<RegisterViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("tapCancelKeyboard:", &RegisterViewController::tapCancelKeyboard),
                    screenAction("actionButtonCommitTouchUpInside:", &RegisterViewController::actionButtonCommitTouchUpInside),
                    screenAction("actionButtonCompleted:", &RegisterViewController::actionButtonCompleted),
                    screenAction("actionButtonSMSCaptchaTouchUpInside:", &RegisterViewController::actionButtonSMSCaptchaTouchUpInside),
                    screenAction("actionTextFieldDidEndOnExit:", &RegisterViewController::actionTextFieldDidEndOnExit),
                    screenAction("handleTapUserAgreement:", &RegisterViewController::handleTapUserAgreement));
}

void RegisterViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedFromThisAs<RegisterViewController>();
  keyboardTap_ = KeyboardFoldTap::create({view()}, self, &RegisterViewController::tapCancelKeyboard);
  keyboardTap_->startObserving();
  labelUserAgreement_->setNumberOfLines(0);
  labelUserAgreement_->setTextAlignment(NSTextAlignment::Center);
  labelUserAgreement_->setAttributedText(UserAgreementSetting::notice(olderAgreementBlue()));
  form_.loadCaptchaView(std::static_pointer_cast<CaptchaViewDelegate>(self), keyboardTap_);
}

void RegisterViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  setSwipingReturnEnabled(false);
}

void RegisterViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  dismissKeyboard();
}

void RegisterViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  setSwipingReturnEnabled(true);
  form_.stopWait();
}

void RegisterViewController::handleTapUserAgreement(UIGestureRecognizer&) {
  LoginForm::pushScreen(*this, UserAgreementViewController::kName);
}

void RegisterViewController::actionButtonSMSCaptchaTouchUpInside(UIControl&) {
  if (!InputFormatVerifyUtil::isLegalPhoneNumber(form_.fields().phone->text())) {
    LoginForm::showErrorAlertView(RegisterInputRules::kBadPhone);
    return;
  }
  form_.requestSendingSMS(std::static_pointer_cast<SendSMSCaptchaDelegate>(sharedFromThisAs<RegisterViewController>()));
}

void RegisterViewController::didSendSMSCaptchaSuccess(const std::string&) { form_.didSendSMSCaptchaSuccess(); }

void RegisterViewController::didSendSMSCaptchaFail(const std::shared_ptr<ServiceResultObject>& result,
                                                   const std::string&) {
  form_.didSendSMSCaptchaFail(result, *this);
}

void RegisterViewController::captchaViewDidInputCaptcha(const std::string& captcha) {
  form_.captchaViewDidInputCaptcha(
      captcha, std::static_pointer_cast<SendSMSCaptchaDelegate>(sharedFromThisAs<RegisterViewController>()));
}

void RegisterViewController::captchaViewCanceled() { form_.captchaViewCanceled(); }

void RegisterViewController::captchaViewDismiss() { form_.captchaViewDismiss(); }

int RegisterViewController::isLegalInput() const { return form_.isLegalInput(); }

void RegisterViewController::actionButtonCommitTouchUpInside(UIControl&) {
  switch (isLegalInput()) {
    case 1:
      return LoginForm::showErrorAlertView(RegisterInputRules::kBadPhone);
    case 2:
      return LoginForm::showErrorAlertView(RegisterInputRules::kBadCaptcha);
    case 3:
      return LoginForm::showErrorAlertView(RegisterInputRules::kBadPassword);
    default:
      break;
  }
  talletID_ = form_.fields().phone->text();
  password_ = DataDigest::md5(std::string_view(form_.fields().password->text()));
  auto service = UserService::getInstance();
  service->registerUserDelegate =
      std::static_pointer_cast<RegisterUserDelegate>(sharedFromThisAs<RegisterViewController>());
  registering_ = true;
  service->startRegisterUser(talletID_, form_.fields().code->text(), password_);
  auto loading = KXLoadingView::initWithTitle("请稍等一下下");
  loading->show();
  loadingView_ = loading;
}

void RegisterViewController::didRegisterSuccess(const std::string&, const std::string& talletId, const std::string&) {
  registering_ = false;
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
  UserService::getInstance()->registerUserDelegate.reset();
  talletID_ = talletId;
  LoginRecords::saveLogin(talletID_, password_);
  labelComplete_->setText(completeText(talletID_));
  // The completion view takes the form's place for good.
  auto form = view();
  auto parent = form->superview();
  viewCompleted_->setFrame(form->frame());
  setView(viewCompleted_);
  if (parent) {
    parent->insertSubviewAbove(viewCompleted_, form);
    form->removeFromSuperview();
  }
}

void RegisterViewController::didRegisterFail(const UserServiceResult& result, const std::string&) {
  registering_ = false;
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
  UserService::getInstance()->registerUserDelegate.reset();
  LoginForm::showResultAlert(result);
}

void RegisterViewController::actionButtonCompleted(UIControl&) {
  std::weak_ptr<RegisterViewController> weak = sharedFromThisAs<RegisterViewController>();
  LoginForm::loginWithDigest(talletID_, password_, weak, [weak] {
    if (auto self = weak.lock()) LoginForm::closeFlow(*self);
  });
}

void RegisterViewController::actionTextFieldDidEndOnExit(UIControl& sender) { form_.moveOn(sender); }

void RegisterViewController::tapCancelKeyboard() { dismissKeyboard(); }

void RegisterViewController::dismissKeyboard() { form_.dismissKeyboard(); }

bool RegisterViewController::textField(UITextField&, NSRange, const std::string& replacement) {
  return !LoginForm::refusesReplacement(replacement, false);
}

}  // namespace kelvo
