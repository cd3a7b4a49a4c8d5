#include "settings/screen/password/FindPasswordViewController.h"

#include <utility>

#include "account/manager/LoginRecords.h"
#include "account/user/UserService.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/data/DataDigest.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/InputFormatVerifyUtil.h"
#include "kit/modal/KXLoadingView.h"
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

constexpr SMSCodeButton::Skin kFindPasswordCodeSkin{"button_register_captcha_disable",
                                                     "button_register_captcha_normal"};

std::shared_ptr<KXNaviView> findPasswordNavi(const std::shared_ptr<FindPasswordViewController>& screen) {
  auto navi = LoginForm::makeNavi(FindPasswordViewController::kTitle);
  if (!navi) return nullptr;
  std::weak_ptr<FindPasswordViewController> weak = screen;
  navi->setHander([weak](std::int64_t, UIControl&) {
    if (auto self = weak.lock()) self->pushBackView();
  });
  return navi;
}

}  // namespace

struct FindPasswordInterfaceBuilder {
  static NibObjects build(const std::shared_ptr<KVCObject>& owner) {
    auto [view, main] = LoginForm::makeScreenViews();
    const CGRect bounds = view->bounds();
    const CGFloat width = bounds.size.width;
    auto fields =
        PhoneCodeForm::build(*main, width, "绑定的手机号", "新密码（6-16位字母和数字）", kFindPasswordCodeSkin);
    auto commit = LoginForm::makeButton(CGRectMake(20, 196, width - 40, 44), "提交");
    main->addSubview(commit);

    auto completed = UIView::create(bounds);
    completed->setBackgroundColor(LoginForm::background());
    auto done = LoginForm::makeLabel(CGRectMake(20, 104, width - 40, 30), "密码设置成功！", 18);
    done->setTextAlignment(NSTextAlignment::Center);
    completed->addSubview(done);
    auto hint = LoginForm::makeLabel(CGRectMake(20, 138, width - 40, 24), "以后可以用手机号和新密码登录", 14);
    hint->setTextAlignment(NSTextAlignment::Center);
    hint->setTextColor(UIColor::grayColor());
    completed->addSubview(hint);
    auto login = LoginForm::makeButton(CGRectMake(20, 186, width - 40, 44), "立即登录");
    completed->addSubview(login);

    auto screen = std::dynamic_pointer_cast<FindPasswordViewController>(owner);
    if (!screen) return {view};
    screen->setView(view);
    if (auto navi = findPasswordNavi(screen)) {
      view->addSubview(navi);
      screen->naviView_ = navi;
    }
    if (auto navi = findPasswordNavi(screen)) completed->addSubview(navi);
    screen->mainView_ = main;
    screen->form_.setFields(fields);
    screen->buttonCommit_ = commit;
    screen->viewCompleted_ = completed;
    screen->buttonCompleted_ = login;
    PhoneCodeForm::connect(fields, screen);
    addScreenAction(*commit, screen, &FindPasswordViewController::actionButtonCommitTouchUpInside,
                      UIControlEventTouchUpInside);
    addScreenAction(*login, screen, &FindPasswordViewController::actionCompleted, UIControlEventTouchUpInside);
    return {view};
  }
};

FindPasswordViewController::FindPasswordViewController() : BaseViewController(kName), form_(kFindPasswordCodeSkin) {}

FindPasswordViewController::~FindPasswordViewController() {
  // A late reply must reach no released screen. The services hold their
  // delegates weakly, so only the requests of this screen are stopped (the
  // form stops its own).
  if (findingPassword_) UserService::getInstance()->cancelFindPasswordByPhone();
}

void FindPasswordViewController::registerClass() {
  UINib::registerBuilder(kName, &FindPasswordInterfaceBuilder::build);
  ScreenTable::define<FindPasswordViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("tapCancelKeyboard:", &FindPasswordViewController::tapCancelKeyboard),
                    screenAction("actionButtonCommitTouchUpInside:", &FindPasswordViewController::actionButtonCommitTouchUpInside),
                    screenAction("actionButtonSMSCaptchaTouchUpInside:", &FindPasswordViewController::actionButtonSMSCaptchaTouchUpInside),
                    screenAction("actionCompleted:", &FindPasswordViewController::actionCompleted),
                    screenAction("actionTextFieldDidEndOnExit:", &FindPasswordViewController::actionTextFieldDidEndOnExit));
}

void FindPasswordViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedFromThisAs<FindPasswordViewController>();
  keyboardTap_ = KeyboardFoldTap::create({view()}, self, &FindPasswordViewController::tapCancelKeyboard);
  keyboardTap_->startObserving();
  form_.loadCaptchaView(std::static_pointer_cast<CaptchaViewDelegate>(self), keyboardTap_);
  KXUMSAgent::getInstance()->logEvent(kEventId, kEventId);
}

void FindPasswordViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  setSwipingReturnEnabled(false);
}

void FindPasswordViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  dismissKeyboard();
}

void FindPasswordViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  setSwipingReturnEnabled(true);
  form_.stopWait();
}

void FindPasswordViewController::actionButtonSMSCaptchaTouchUpInside(UIControl&) {
  if (!InputFormatVerifyUtil::isLegalPhoneNumber(form_.fields().phone->text())) {
    LoginForm::showErrorAlertView(kBadPhone);
    return;
  }
  form_.requestSendingSMS(
      std::static_pointer_cast<SendSMSCaptchaDelegate>(sharedFromThisAs<FindPasswordViewController>()));
}

void FindPasswordViewController::didSendSMSCaptchaSuccess(const std::string&) { form_.didSendSMSCaptchaSuccess(); }

void FindPasswordViewController::didSendSMSCaptchaFail(const std::shared_ptr<ServiceResultObject>& result,
                                                       const std::string&) {
  form_.didSendSMSCaptchaFail(result, *this);
}

void FindPasswordViewController::captchaViewDidInputCaptcha(const std::string& captcha) {
  form_.captchaViewDidInputCaptcha(
      captcha, std::static_pointer_cast<SendSMSCaptchaDelegate>(sharedFromThisAs<FindPasswordViewController>()));
}

void FindPasswordViewController::captchaViewCanceled() { form_.captchaViewCanceled(); }

void FindPasswordViewController::captchaViewDismiss() { form_.captchaViewDismiss(); }

int FindPasswordViewController::isLegalInput() const { return form_.isLegalInput(); }

void FindPasswordViewController::actionButtonCommitTouchUpInside(UIControl&) {
  dismissKeyboard();
  switch (isLegalInput()) {
    case 1:
      return LoginForm::showErrorAlertView(kBadPhone);
    case 2:
      return LoginForm::showErrorAlertView(kBadCaptcha);
    case 3:
      return LoginForm::showErrorAlertView(kBadPassword);
    default:
      break;
  }
  talletID_ = form_.fields().phone->text();
  password_ = DataDigest::md5(std::string_view(form_.fields().password->text()));
  auto service = UserService::getInstance();
  service->findPasswordByPhoneDelegate =
      std::static_pointer_cast<FindPasswordByPhoneDelegate>(sharedFromThisAs<FindPasswordViewController>());
  findingPassword_ = true;
  service->startFindPasswordByPhone(talletID_, password_, form_.fields().code->text());
  auto loading = KXLoadingView::initWithTitle("请稍等一下下");
  loading->show();
  loadingView_ = loading;
}

void FindPasswordViewController::didFindPasswordByPhoneSuccess() {
  findingPassword_ = false;
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
  LoginRecords::saveFoundPassword(talletID_, password_);
  showCompleted();
  UserService::getInstance()->findPasswordByPhoneDelegate.reset();
}

void FindPasswordViewController::didFindPasswordByPhoneFail(const UserServiceResult& result) {
  findingPassword_ = false;
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
  LoginForm::showResultAlert(result);
  UserService::getInstance()->findPasswordByPhoneDelegate.reset();
}

void FindPasswordViewController::showCompleted() {
  viewCompleted_->setFrame(view()->bounds());
  view()->addSubview(viewCompleted_);
}

void FindPasswordViewController::actionCompleted(UIControl&) {
  std::weak_ptr<FindPasswordViewController> weak = sharedFromThisAs<FindPasswordViewController>();
  LoginForm::loginWithDigest(talletID_, password_, weak, [weak] {
    if (auto self = weak.lock()) LoginForm::closeFlow(*self);
  });
}

void FindPasswordViewController::actionTextFieldDidEndOnExit(UIControl& sender) { form_.moveOn(sender); }

void FindPasswordViewController::tapCancelKeyboard() { dismissKeyboard(); }

void FindPasswordViewController::dismissKeyboard() { form_.dismissKeyboard(); }

bool FindPasswordViewController::textField(UITextField&, NSRange, const std::string& replacement) {
  return !LoginForm::refusesReplacement(replacement, false);
}

}  // namespace kelvo
